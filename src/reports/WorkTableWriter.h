#pragma once

#include "data/Error.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3_stmt;

namespace zuk {

class Database;
class RowReader;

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

    // A row bound field by field (fields by their position), then written by InsertBound; a
    // field left unbound is written as Null. BindCopy takes a column of the reader's current
    // row as a record set would read it and write it back.
    void BindCopy(int field, const RowReader& source, int column);
    void BindText(int field, const QString& text);
    bool InsertBound(Error* error);

    // True while every text bound field by field reads back as the same text: it is UTF-8
    // and none begins with a byte-order mark.
    bool TextReadsBackUnchanged() const { return readsBack_; }

private:
    bool CheckPrepared(Error* error) const;
    void NoteBindResult(int rc);

    Database& db_;
    QString table_;
    QStringList fields_;
    sqlite3_stmt* stmt_ = nullptr;
    int bindResult_ = 0; // the first failed bind of the row being bound
    bool readsBack_ = true;
};

// The rows of one query, read where they lie: one row at a time, without a copy of the rows.
class RowReader {
public:
    explicit RowReader(Database& db) : db_(db) {}
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    bool Open(const QString& sql, const QVariantList& params, Error* error);
    // Runs the open query again from its first row, with other values.
    bool Rerun(const QVariantList& params, Error* error);
    // Steps to the next row; false at the end or on a failure, which Done tells apart.
    bool Next();
    // True when the rows ran out without a failure; otherwise the error.
    bool Done(Error* error) const;
    void Close();
    bool IsOpen() const { return stmt_ != nullptr; }

    // The column of a field, without regard to case; -1 and the record sets' error when the
    // query has no such field.
    int Column(const QString& field, Error* error) const;

    // The current row's values, as a record set gives them: Null as a null QVariant, and as
    // an empty text.
    bool IsNull(int column) const;
    QVariant Value(int column) const;
    QString Text(int column) const;
    // The storage class (SQLITE_TEXT ...) and, for text and blobs, the stored bytes.
    int Type(int column) const;
    QByteArrayView Bytes(int column) const;

private:
    friend class RowWriter;

    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = 0;
};

// Deletes every row of a work table.
bool EmptyWorkTable(Database& db, const QString& table, Error* error);

// Everything a fill writes, as one unit: its own transaction, or a savepoint inside the
// caller's. Undone unless committed. While it is open the page cache holds a whole fill, so
// its rows and its sorts stay in memory until the commit.
class FillScope {
public:
    explicit FillScope(Database& db) : db_(db) {}
    ~FillScope();
    FillScope(const FillScope&) = delete;
    FillScope& operator=(const FillScope&) = delete;

    bool Begin(Error* error);
    bool Commit(Error* error);

    // The page cache of an open fill, in KiB.
    static constexpr int CacheKiB = 16 * 1024;

private:
    enum class State { Idle, OwnTransaction, Savepoint };
    void RaiseCache();
    void RestoreCache();

    Database& db_;
    State state_ = State::Idle;
    QVariant cacheBefore_; // the cache_size to go back to; null while it is unchanged
};

// While it lives, commits on the book's connection wait for no disk sync (SQLite's
// synchronous NORMAL, which in WAL mode keeps the file sound): for scratch work such as the
// pages of a batch, which commits for every page. Before it ends, the next checkpoint syncs.
class ScratchCommits {
public:
    explicit ScratchCommits(Database& db);
    ~ScratchCommits();
    ScratchCommits(const ScratchCommits&) = delete;
    ScratchCommits& operator=(const ScratchCommits&) = delete;

private:
    Database& db_;
    QVariant before_;
};

} // namespace zuk
