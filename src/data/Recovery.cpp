/*
 * Keeps unsaved edits as JSON in a file beside the book and can later put them into the book's
 * tables. Write stores the whole list at once, and Read accepts a file only after checking its
 * kind, size, format and version. Apply then updates the rows that still exist, in one
 * transaction, and reports the others by name. It does not delete the file, so Remove is a
 * separate step for the caller once the edits are no longer needed.
 */
#include "data/Recovery.h"

#include "data/AtomicFile.h"
#include "data/Database.h"
#include "data/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuk {

namespace {

const QString Format = QStringLiteral("quorvane unsaved edits");
// Read accepts exactly this number, so changing it makes it refuse files already written.
constexpr int FormatVersion = 1;
// 256 MiB, tested before the file is read into memory.
constexpr qint64 LargestFile = qint64(256) << 20;

// The ID field of each table the edits may name.
QString IdFieldOf(const QString& table) {
    if (table == QLatin1String("Person")) {
        return QStringLiteral("ID");
    }
    if (table == QLatin1String("Business")) {
        return QStringLiteral("BusinessID");
    }
    if (table == QLatin1String("Dependent")) {
        return QStringLiteral("DependentID");
    }
    // The empty result is how Apply knows to skip an edit. Table names go into its SQL unquoted,
    // so only the three spellings above may pass.
    return {};
}

// JSON has one number type, so whole numbers are turned back into integers: 5 becomes a qint64 and
// 2.5 stays a double. The bound lies just under 2^53, above which a double no longer holds each
// integer exactly.
QVariant FromJson(const QJsonValue& value) {
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 9.0e15) {
            return QVariant(qint64(d));
        }
        return QVariant(d);
    }
    if (value.isNull() || value.isUndefined()) {
        return {};
    }
    return value.toVariant();
}

} // namespace

// Makes a list for a message: Ann, Bob and Cy give "Ann, Bob and Cy". A name that occurs twice is
// listed once, and a blank one is replaced by table and number, such as "Person 12".
QString Recovery::Names() const {
    QStringList names;
    for (const RecoveredEdit& edit : edits) {
        const QString name = edit.name.trimmed().isEmpty()
                                 ? QStringLiteral("%1 %2").arg(edit.table).arg(edit.id)
                                 : edit.name.trimmed();
        if (!names.contains(name)) {
            names << name;
        }
    }
    if (names.size() <= 1) {
        // value(0) gives an empty text when there are no edits.
        return names.value(0);
    }
    const QString last = names.takeLast();
    return QCoreApplication::translate("Recovery", "%1 and %2")
        .arg(names.join(QStringLiteral(", ")), last);
}

// "/a/ZUK.mdb" gives "/a/ZUK.mdb-unsaved". Write, Read and Remove all go through here, so they
// agree on the file.
QString Recovery::FilePath(const QString& bookPath) {
    return QFileInfo(bookPath).absoluteFilePath() + QStringLiteral("-unsaved");
}

bool Recovery::Write(const QString& bookPath, Error* error) const {
    QJsonArray list;
    for (const RecoveredEdit& edit : edits) {
        QJsonObject fields;
        for (auto it = edit.fields.constBegin(); it != edit.fields.constEnd(); ++it) {
            // Null is written out, not left out, so that Apply can clear a field the user emptied.
            fields.insert(it.key(), it.value().isNull() ? QJsonValue(QJsonValue::Null)
                                                        : QJsonValue::fromVariant(it.value()));
        }
        list.append(QJsonObject{{QStringLiteral("table"), edit.table},
                                {QStringLiteral("id"), double(edit.id)},
                                {QStringLiteral("name"), edit.name},
                                {QStringLiteral("fields"), fields}});
    }
    const QJsonObject root{{QStringLiteral("format"), Format},
                           {QStringLiteral("version"), FormatVersion},
                           {QStringLiteral("saved"), saved.toUTC().toString(Qt::ISODateWithMs)},
                           {QStringLiteral("edits"), list}};
    // Not through a link put in its place: the edits go beside the book or nowhere.
    const QString path = FilePath(bookPath);
    struct stat st {};
    // A failed lstat, as when there is no such file yet, lets the write go on.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error) {
            *error = Error(ErrorNumber::CannotOpen,
                           QCoreApplication::translate(
                               "Recovery", "The unsaved edits cannot be kept in '%1': it is not "
                                           "a file.")
                               .arg(QDir::toNativeSeparators(path)));
        }
        return false;
    }
    // Mode 0600 lets only the owner read and write the kept personal data.
    return AtomicFile::WriteWhole(path, QJsonDocument(root).toJson(), error, 0600);
}

// A missing file returns false and leaves the error untouched, while a refused file also fills it;
// callers tell the two apart by the error.
bool Recovery::Read(const QString& bookPath, Error* error) {
    edits.clear();
    const QString path = FilePath(bookPath);
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        return false;
    }
    auto refuse = [&](const QString& why) {
        if (error) {
            *error = Error(ErrorNumber::CannotOpen,
                           QCoreApplication::translate(
                               "Recovery", "The unsaved edits kept in '%1' cannot be read: %2. "
                                           "The file was left as it is.")
                               .arg(QDir::toNativeSeparators(path), why));
        }
        return false;
    };
    if (!S_ISREG(st.st_mode)) {
        return refuse(QCoreApplication::translate("Recovery", "it is not a file"));
    }
    if (st.st_size > LargestFile) {
        return refuse(
            QCoreApplication::translate("Recovery", "it is larger than any such file can be"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refuse(file.errorString());
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    // Text that does not parse, or whose top level is not an object, gives an empty object here.
    const QJsonObject root = doc.object();
    if (parse.error != QJsonParseError::NoError ||
        root.value(QStringLiteral("format")).toString() != Format ||
        root.value(QStringLiteral("version")).toInt() != FormatVersion) {
        return refuse(QCoreApplication::translate(
            "Recovery", "it is not a file of kept edits of this program"));
    }
    // A missing or malformed time gives an invalid QDateTime and does not make the read fail.
    saved = QDateTime::fromString(root.value(QStringLiteral("saved")).toString(), Qt::ISODate);
    for (const QJsonValue& item : root.value(QStringLiteral("edits")).toArray()) {
        const QJsonObject o = item.toObject();
        RecoveredEdit edit;
        edit.table = o.value(QStringLiteral("table")).toString();
        edit.id = qint64(o.value(QStringLiteral("id")).toDouble());
        edit.name = o.value(QStringLiteral("name")).toString();
        const QJsonObject fields = o.value(QStringLiteral("fields")).toObject();
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
            edit.fields.insert(it.key(), FromJson(it.value()));
        }
        edits.append(edit);
    }
    return true;
}

void Recovery::Remove(const QString& bookPath) {
    QFile::remove(FilePath(bookPath));
}

// An error returns before Commit, so the edits are committed together or not at all. Names are
// appended to gone, which must not be null.
bool Recovery::Apply(Database& db, QStringList* gone, Error* error) const {
    Transaction tx(db);
    if (!tx.Begin(error)) {
        return false;
    }
    for (const RecoveredEdit& edit : edits) {
        const QString idField = IdFieldOf(edit.table);
        if (idField.isEmpty()) {
            continue; // not one of the book's tables: nothing of it is written
        }
        std::vector<qint64> present;
        if (!db.IntegerColumn(
                QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(edit.table, idField),
                {edit.id}, &present, error)) {
            return false;
        }
        // The row was deleted since the edit was kept. It is reported and not created anew, and
        // the other edits go on.
        if (present.empty() || present.front() == 0) {
            *gone << (edit.name.isEmpty() ? QStringLiteral("%1 %2").arg(edit.table).arg(edit.id)
                                          : edit.name);
            continue;
        }
        // Only the table's own columns, named as the table names them.
        QSet<QString> columns;
        Recordset info;
        if (!info.Open(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {edit.table},
                       Recordset::Mode::Snapshot, error)) {
            return false;
        }
        for (; !info.IsEOF(); info.MoveNext()) {
            columns.insert(info.Text(QStringLiteral("name")).toLower());
        }
        QStringList sets;
        QVariantList values;
        for (auto it = edit.fields.constBegin(); it != edit.fields.constEnd(); ++it) {
            // Fields the table does not have are dropped, as is the ID, which must go on naming
            // the same row.
            if (!columns.contains(it.key().toLower()) ||
                it.key().compare(idField, Qt::CaseInsensitive) == 0) {
                continue;
            }
            sets << Database::QuoteIdentifier(it.key()) + QStringLiteral(" = ?");
            values << it.value();
        }
        // An UPDATE with nothing after SET would be a syntax error and would stop the other edits.
        if (sets.isEmpty()) {
            continue;
        }
        values << edit.id;
        if (!db.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(edit.table, sets.join(QStringLiteral(", ")), idField),
                        values, error)) {
            return false;
        }
    }
    return tx.Commit(error);
}

} // namespace zuk
