// Saves person records in a loop through the record-set layer, the way the main screen's Save
// writes one record, and prints each save that returned: "saved <n> <id>", flushed.
#include "data/Database.h"
#include "data/Recordset.h"

#include <QCoreApplication>
#include <cstdio>

using namespace zuk;

// Opens the book and saves rows in a loop with no end, so the program stops only on an error or
// when it is killed. The order matters to whoever reads the output: "open" comes once the book is
// open, and a "saved" line only after Update returned.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: crash_saver BOOK FIRST ROWS\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const qint64 first = QByteArray(argv[2]).toLongLong();
    const int rows = QByteArray(argv[3]).toInt();
    Database db;
    Error error;
    if (!db.Open(path, &error)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(error.Description));
        return 1;
    }
    std::printf("open\n");
    std::fflush(stdout);
    for (qint64 n = first;; ++n) {
        // Save 15 of 16 rows goes to ID 16 and save 16 to ID 1 again. The IDs must exist already,
        // as an empty set ends the program.
        const int id = int(n % rows) + 1;
        Recordset rs;
        if (!rs.Open(db, QStringLiteral("Select * from Person where ID = ?"), {id},
                     Recordset::Mode::Dynaset, &error) ||
            rs.IsEOF()) {
            std::fprintf(stderr, "open row %d: %s\n", id, qPrintable(error.Description));
            return 1;
        }
        const QString tag = QString::number(n);
        bool ok = rs.Edit(&error);
        // The same tag goes into every field set here, so a row saved in part shows as fields that
        // differ.
        for (const char* field : {"FirstName", "LastName", "AddressOne", "City", "ZipCode"}) {
            ok = ok && rs.SetValue(QString::fromLatin1(field), tag, &error);
        }
        for (int i = 1; i <= 6; ++i) {
            ok = ok && rs.SetValue(QStringLiteral("PhoneNumber%1").arg(i), tag, &error);
        }
        ok = ok && rs.Update(&error);
        if (!ok) {
            std::fprintf(stderr, "save %lld: %s\n", n, qPrintable(error.Description));
            return 1;
        }
        std::printf("saved %lld %d\n", n, id);
        std::fflush(stdout);
    }
}
