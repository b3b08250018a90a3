#pragma once

#include "data/Database.h"
#include "exchange/BookExchange.h"

#include <QtGlobal>

// Every record of the book file dbPath, as export reads it; empty (and a warning) when the
// book cannot be read.
inline zuk::exchange::AddressBook StoredBook(const QString& dbPath) {
    zuk::Database db;
    zuk::Error error;
    zuk::exchange::AddressBook book;
    if (!db.OpenForReading(dbPath, &error) || !zuk::exchange::ReadBook(db, &book, &error)) {
        qWarning("%s", qPrintable(error.Description));
    }
    return book;
}
