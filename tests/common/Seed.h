#pragma once

#include "common/BookFixture.h"
#include "data/Database.h"

#include <QList>
#include <QStringList>
#include <QTest>

// Runs statements on the fixture's file before the program opens it.
inline void Seed(const BookFixture& book, const QStringList& statements) {
    zuk::Database db;
    zuk::Error error;
    QVERIFY2(db.Open(book.DbPath(), &error), qPrintable(error.Description));
    for (const QString& sql : statements) {
        QVERIFY2(db.Execute(sql, &error),
                 qPrintable(sql + QStringLiteral(": ") + error.Description));
    }
}

// Persons with these IDs, named PersonN LastN.
inline QString Persons(const QList<int>& ids) {
    QStringList rows;
    for (int id : ids) {
        rows << QStringLiteral("(%1, 'Person%1', 'Last%1')").arg(id);
    }
    return QStringLiteral("INSERT INTO Person (ID, FirstName, LastName) VALUES ") +
           rows.join(QStringLiteral(", "));
}
