#pragma once

#include "data/BookLock.h"
#include "data/Error.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zuk {

class Recordset;

// Reads the file at path without changing it and tells whether it is an address book this
// program may open: a regular, readable, non-empty SQLite file that holds the book's tables,
// made by this version or an older one. Every way of opening a book goes through it first, so
// a file that is refused is left byte for byte as it was.
bool CheckBookFile(const QString& path, Error* error);

// One open address-book file. Opening never creates a file; a file that could only be
// opened read-only, or that is not a database, is refused with a numbered error.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Milliseconds a statement waits for another process's lock before it gives up.
    static constexpr int DefaultBusyTimeoutMs = 5000;

    // Opens a book for changes: the checks of CheckBookFile, then the book's lock (held until
    // Close), then the file read-write; an older book is brought up to date.
    bool Open(const QString& path, Error* error);
    // Opens a book read-only, as export and the report engine read it: the same checks, no
    // lock, and a book in a folder that cannot be written is read as it lies.
    bool OpenForReading(const QString& path, Error* error);
    // Opens the empty file that the new-book command has just made, to write its schema.
    bool OpenNew(const QString& path, Error* error);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    QString Path() const { return path_; }

    // Runs one statement that returns no rows, with bound values.
    bool Execute(const QString& sql, const QVariantList& params, Error* error);
    bool Execute(const QString& sql, Error* error) { return Execute(sql, {}, error); }
    // Several statements without values, as the schema script.
    bool ExecuteScript(const QString& sql, Error* error);
    // The first column of the first row, or a null QVariant.
    QVariant Scalar(const QString& sql, const QVariantList& params, Error* error);
    // The first column of every row as whole numbers (Null reads as 0), in the rows' order.
    bool IntegerColumn(const QString& sql, const QVariantList& params, std::vector<qint64>* out,
                       Error* error);

    bool BeginTransaction(Error* error);
    bool Commit(Error* error);
    bool Rollback(Error* error);
    bool InTransaction() const;

    void SetBusyTimeout(int ms);

    // The SQLite VFS every later open goes through; nullptr for the default. Tests only.
    static void SetVfsForTests(const char* vfsName);

    sqlite3* Handle() const { return db_; }
    // The error of the handle's last failing call, in our numbering.
    Error LastError(int resultCode) const;

    // A prepared statement with its values bound (the caller finalizes it), or nullptr.
    sqlite3_stmt* Prepare(const QString& sql, const QVariantList& params, Error* error);
    // Binds values to a prepared statement, from its first parameter on (to reuse it after a
    // reset).
    static bool Bind(sqlite3_stmt* stmt, const QVariantList& params, Error* error);
    static QVariant ColumnValue(sqlite3_stmt* stmt, int column);
    // A name for SQL text: in double quotes, a double quote in it doubled.
    static QString QuoteIdentifier(const QString& name);
    // As Prepare, but the statement is kept for the next use of the same text: hand it back
    // with Release instead of finalizing it.
    sqlite3_stmt* PrepareCached(const QString& sql, const QVariantList& params, Error* error);
    void Release(sqlite3_stmt* stmt);

private:
    // Closes what is open, runs check on the file, takes the book's lock and opens the
    // read-write connection; the lock is kept only when the connection is open.
    bool OpenLocked(const QString& path, bool (*check)(const QString&, Error*), Error* error);
    // The read-write connection itself, once the file is checked and locked.
    bool OpenHandle(const QString& path, Error* error);

    struct CachedStatement {
        QString sql;
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    void ClearStatementCache();

    sqlite3* db_ = nullptr;
    std::vector<CachedStatement> statements_;
    QString path_;
    BookLock lock_;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) {}
    ~Transaction();
    bool Begin(Error* error);
    bool Commit(Error* error);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool active_ = false;
};

// Maps an SQLite result code to a numbered error with a readable description.
Error SqliteError(int resultCode, const QString& detail);

} // namespace zuk
