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

// The statements that take a book of the present schema back to a book from before UIDs
// (version 2): the UID columns with their indexes, triggers and view dropped. The version
// number is left to the caller.
inline QString BeforeUidsSql() {
    return QStringLiteral(
        "DROP TRIGGER trgPersonUidNew; DROP TRIGGER trgPersonUidKept;"
        "DROP TRIGGER trgBusinessUidNew; DROP TRIGGER trgBusinessUidKept;"
        "DROP TRIGGER trgDependentUidNew; DROP TRIGGER trgDependentUidKept;"
        "DROP VIEW NewUid; DROP INDEX idxPersonUid; DROP INDEX idxBusinessUid;"
        "DROP INDEX idxDependentUid; ALTER TABLE Person DROP COLUMN Uid;"
        "ALTER TABLE Business DROP COLUMN Uid; ALTER TABLE Dependent DROP COLUMN Uid;");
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
