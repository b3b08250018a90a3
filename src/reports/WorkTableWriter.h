#pragma once

#include "data/Error.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3_stmt;

namespace zuk {

class Database;

// One INSERT into a work table, prepared once and run for each row with its values bound.
class RowWriter {
public:
    RowWriter(Database& db, const QString& table, const QStringList& fields);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    bool Prepare(Error* error);
    // The values in the order of the fields.
    bool Insert(const QVariantList& values, Error* error);

private:
    Database& db_;
    QString table_;
    QStringList fields_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Deletes every row of a work table.
bool EmptyWorkTable(Database& db, const QString& table, Error* error);

// Everything a fill writes, as one unit: its own transaction, or a savepoint inside the
// caller's. Undone unless committed.
class FillScope {
public:
    explicit FillScope(Database& db) : db_(db) {}
    ~FillScope();
    FillScope(const FillScope&) = delete;
    FillScope& operator=(const FillScope&) = delete;

    bool Begin(Error* error);
    bool Commit(Error* error);

private:
    enum class State { Idle, OwnTransaction, Savepoint };
    Database& db_;
    State state_ = State::Idle;
};

} // namespace zuk
