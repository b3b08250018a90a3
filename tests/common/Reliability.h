#pragma once

#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// One row of the reliability table that tools/reliability-report.sh gathers: a fault, where it
// was injected, the runs in which it was, the runs that lost rows, the runs after which the
// integrity check failed, and the test.
struct ReliabilityRow {
    QString fault;
    QString where;
    qint64 runs = 0;
    qint64 lost = 0;
    qint64 integrity = 0;
    QString test;
};

// Writes the rows, tab-separated, one line each, into $ZUK_RELIABILITY_DIR/<file>, replacing
// an earlier file of that name. Nothing is written when the variable is unset; false when the
// file could not be written.
inline bool WriteReliability(const QString& file, const QList<ReliabilityRow>& rows) {
    const QString dir = qEnvironmentVariable("ZUK_RELIABILITY_DIR");
    if (dir.isEmpty()) {
        return true;
    }
    auto field = [](QString text) {
        return text.replace(QLatin1Char('\t'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    QDir().mkpath(dir);
    QFile out(QDir(dir).filePath(file));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return false;
    }
    for (const ReliabilityRow& row : rows) {
        const QString line = QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                                 .arg(field(row.fault), field(row.where))
                                 .arg(row.runs)
                                 .arg(row.lost)
                                 .arg(row.integrity)
                                 .arg(field(row.test));
        if (out.write(line.toUtf8()) < 0) {
            return false;
        }
    }
    return out.flush();
}

// 0 when PRAGMA integrity_check on a fresh read-only connection to the book says "ok", else 1
// (with what it said as a warning).
inline int IntegrityFailures(const QString& dbPath) {
    zuk::Database db;
    zuk::Error error;
    const QString said =
        db.OpenForReading(dbPath, &error)
            ? db.Scalar(QStringLiteral("PRAGMA integrity_check"), {}, &error).toString()
            : error.Description;
    if (said == QLatin1String("ok")) {
        return 0;
    }
    qWarning("integrity check of %s: %s", qPrintable(dbPath), qPrintable(said));
    return 1;
}
