/*
 * Runs the prepared SQLite statements behind the table fills. RowWriter repeats one INSERT with
 * fresh values, RowReader steps through one query, and a column of the reader's current row can be
 * bound straight into the writer. FillScope stands around the writes: they last once Commit
 * succeeds, and its destructor undoes them otherwise. A writer needs Prepare before its first row
 * and a reader needs Open before Next. Binding field by field reports nothing at once; a failed
 * bind is kept until InsertBound.
 */
#include "reports/WorkTableWriter.h"

#include "data/Database.h"

#include <QCoreApplication>
#include <sqlite3.h>

namespace zuk {

namespace {} // namespace

RowWriter::RowWriter(Database& db, const QString& table, const QStringList& fields)
    : db_(db), table_(table), fields_(fields) {}

RowWriter::~RowWriter() {
    sqlite3_finalize(stmt_);
}

// Builds one placeholder for each field, so two fields end in VALUES (?, ?). A second call
// replaces the earlier statement.
bool RowWriter::Prepare(Error* error) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    QStringList names;
    QStringList marks;
    for (const QString& field : fields_) {
        names.append(Database::QuoteIdentifier(field));
        marks.append(QStringLiteral("?"));
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(Database::QuoteIdentifier(table_), names.join(QStringLiteral(", ")),
                 marks.join(QStringLiteral(", ")));
    stmt_ = db_.Prepare(sql, {}, error);
    return stmt_ != nullptr;
}

bool RowWriter::CheckPrepared(Error* error) const {
    if (stmt_) {
        return true;
    }
    if (error) {
        *error = Error(
            ErrorNumber::InvalidOperation,
            QCoreApplication::translate("WorkTableWriter", "The rows of %1 cannot be written.")
                .arg(table_));
    }
    return false;
}

bool RowWriter::Insert(const QVariantList& values, Error* error) {
    if (!CheckPrepared(error)) {
        return false;
    }
    if (values.size() != fields_.size()) {
        if (error) {
            *error = Error(ErrorNumber::InvalidOperation,
                           QCoreApplication::translate("WorkTableWriter",
                                                       "A row of %1 has %2 values for %3 fields.")
                               .arg(table_)
                               .arg(values.size())
                               .arg(fields_.size()));
        }
        return false;
    }
    // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
    // comes first.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    bindResult_ = SQLITE_OK;
    // Nothing sets this back to true, so one row written through Insert settles
    // TextReadsBackUnchanged for the writer's whole life.
    readsBack_ = false; // not looked at
    if (!Database::Bind(stmt_, values, error)) {
        sqlite3_clear_bindings(stmt_);
        return false;
    }
    return InsertBound(error);
}

void RowWriter::NoteBindResult(int rc) {
    if (bindResult_ == SQLITE_OK) {
        bindResult_ = rc;
    }
}

void RowWriter::BindCopy(int field, const RowReader& source, int column) {
    if (!stmt_) {
        return;
    }
    if (source.Type(column) == SQLITE_TEXT) {
        // Text that would read back as other bytes (a leading byte-order mark, bytes that are
        // not UTF-8) is written as read.
        const QByteArrayView text = source.Bytes(column);
        // fromUtf8 drops one leading byte-order mark and replaces invalid bytes, so the stored
        // text becomes what a reader would have seen.
        if (text.startsWith("\xEF\xBB\xBF") || !text.isValidUtf8()) {
            BindText(field, QString::fromUtf8(text));
            return;
        }
    }
    // Binding the SQLite value itself keeps its storage class, Null included. Fields count from 0,
    // SQLite parameters from 1.
    NoteBindResult(
        sqlite3_bind_value(stmt_, field + 1, sqlite3_column_value(source.stmt_, column)));
}

void RowWriter::BindText(int field, const QString& text) {
    // The mark would be written as three bytes and dropped again by the next fromUtf8, so the text
    // would come back one character shorter.
    if (text.startsWith(QChar(0xFEFF))) {
        readsBack_ = false;
    }
    if (stmt_) {
        const QByteArray t = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since t is gone before the statement is
        // stepped. A null QString is stored as empty text, not as Null.
        NoteBindResult(
            sqlite3_bind_text(stmt_, field + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT));
    }
}

bool RowWriter::InsertBound(Error* error) {
    if (!CheckPrepared(error)) {
        return false;
    }
    auto ready = [this] {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        bindResult_ = SQLITE_OK;
    };
    // A field whose bind failed would be stored as Null, so the row is given up before the step.
    if (bindResult_ != SQLITE_OK) {
        if (error) {
            *error = Error(ErrorNumber::Generic, QString::fromUtf8(sqlite3_errstr(bindResult_)));
        }
        ready();
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_DONE) {
        // The error is read before ready() makes further SQLite calls on the statement.
        if (error) {
            *error = db_.LastError(rc);
        }
        ready();
        return false;
    }
    ready();
    return true;
}

RowReader::~RowReader() {
    Close();
}

bool RowReader::Open(const QString& sql, const QVariantList& params, Error* error) {
    Close();
    stmt_ = db_.Prepare(sql, params, error);
    return stmt_ != nullptr;
}

bool RowReader::Rerun(const QVariantList& params, Error* error) {
    if (!stmt_) {
        if (error) {
            *error =
                Error(ErrorNumber::InvalidOperation,
                      QCoreApplication::translate("WorkTableWriter", "The query is not open."));
        }
        return false;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    rc_ = SQLITE_OK;
    return Database::Bind(stmt_, params, error);
}

void RowReader::Close() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    rc_ = SQLITE_OK;
}

bool RowReader::Next() {
    if (!stmt_) {
        // Without an open query Done then reports a failure instead of an ordinary end of the
        // rows.
        rc_ = SQLITE_MISUSE;
        return false;
    }
    // SQLite restarts a finished statement when it is stepped again, so callers stop at the first
    // false.
    rc_ = sqlite3_step(stmt_);
    return rc_ == SQLITE_ROW;
}

// Tells something only after Next returned false: before the first step and on a row it is true as
// well. Close clears the code, so Done must be asked before it.
bool RowReader::Done(Error* error) const {
    if (rc_ == SQLITE_DONE || rc_ == SQLITE_ROW || rc_ == SQLITE_OK) {
        return true;
    }
    if (error) {
        *error = db_.LastError(rc_);
    }
    return false;
}

int RowReader::Column(const QString& field, Error* error) const {
    int found = -1;
    const QString wanted = field.toLower();
    const int count = stmt_ ? sqlite3_column_count(stmt_) : 0;
    for (int c = 0; c < count; ++c) {
        if (QString::fromUtf8(sqlite3_column_name(stmt_, c)).toLower() == wanted) {
            found = c; // the last of equal names, as a record set keeps it
        }
    }
    if (found < 0 && error) {
        *error = Error(
            ErrorNumber::ItemNotFound,
            QCoreApplication::translate("WorkTableWriter", "Item not found in this collection: %1.")
                .arg(field));
    }
    return found;
}

bool RowReader::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

QVariant RowReader::Value(int column) const {
    return Database::ColumnValue(stmt_, column);
}

QString RowReader::Text(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column));
    default:
        return Value(column).toString();
    }
}

int RowReader::Type(int column) const {
    return sqlite3_column_type(stmt_, column);
}

// The view points into SQLite's memory and ends with the next step, reset or Close. Numbers and
// Null give an empty view.
QByteArrayView RowReader::Bytes(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_TEXT:
        return {reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                sqlite3_column_bytes(stmt_, column)};
    case SQLITE_BLOB:
        return {static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                sqlite3_column_bytes(stmt_, column)};
    default:
        return {};
    }
}

namespace {
const QString SavepointName = QStringLiteral("zuk_fill");
} // namespace

FillScope::~FillScope() {
    // SQLite may have rolled back the whole transaction by itself after a serious error; then
    // nothing is left to undo.
    if (state_ == State::OwnTransaction && db_.InTransaction()) {
        db_.Rollback(nullptr);
    } else if (state_ == State::Savepoint && db_.InTransaction()) {
        // ROLLBACK TO undoes the writes but leaves the savepoint open, so RELEASE must follow.
        // With nested scopes both act on the innermost savepoint of this name.
        db_.Execute(QStringLiteral("ROLLBACK TO ") + SavepointName, nullptr);
        db_.Execute(QStringLiteral("RELEASE ") + SavepointName, nullptr);
    }
    RestoreCache();
}

void FillScope::RaiseCache() {
    // cache_size is pages when positive, KiB when negative.
    const QVariant size = db_.Scalar(QStringLiteral("PRAGMA cache_size"), {}, nullptr);
    bool isNumber = false;
    const qint64 value = size.toLongLong(&isNumber);
    if (!isNumber) {
        return;
    }
    // A setting of -2000 is 2000 KiB; 2000 pages of 4096 bytes are 8000 KiB. Both lie below 16384
    // and are raised, while a larger cache is left alone.
    qint64 kib = -value;
    if (value >= 0) {
        kib =
            value * db_.Scalar(QStringLiteral("PRAGMA page_size"), {}, nullptr).toLongLong() / 1024;
    }
    if (kib < CacheKiB &&
        db_.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(-CacheKiB), nullptr)) {
        // Kept with its sign, so the restore returns to the same unit, pages or KiB.
        cacheBefore_ = value;
    }
}

void FillScope::RestoreCache() {
    if (!cacheBefore_.isNull()) {
        db_.Execute(QStringLiteral("PRAGMA cache_size = %1").arg(cacheBefore_.toLongLong()),
                    nullptr);
        cacheBefore_.clear();
    }
}

// The state changes only once the transaction or savepoint is open, so after a failed Begin the
// destructor has nothing to roll back.
bool FillScope::Begin(Error* error) {
    if (db_.InTransaction()) {
        if (!db_.Execute(QStringLiteral("SAVEPOINT ") + SavepointName, error)) {
            return false;
        }
        state_ = State::Savepoint;
    } else {
        if (!db_.BeginTransaction(error)) {
            return false;
        }
        state_ = State::OwnTransaction;
    }
    RaiseCache();
    return true;
}

bool FillScope::Commit(Error* error) {
    const QString sql = state_ == State::OwnTransaction ? QStringLiteral("COMMIT")
                        : state_ == State::Savepoint    ? QStringLiteral("RELEASE ") + SavepointName
                                                        : QString();
    if (sql.isEmpty()) {
        if (error) {
            *error =
                Error(ErrorNumber::InvalidOperation,
                      QCoreApplication::translate("WorkTableWriter", "No transaction is open."));
        }
        return false;
    }
    if (!db_.Execute(sql, error)) {
        return false; // the destructor undoes the writes
    }
    state_ = State::Idle;
    RestoreCache();
    return true;
}

bool EmptyWorkTable(Database& db, const QString& table, Error* error) {
    return db.Execute(QStringLiteral("DELETE FROM %1").arg(Database::QuoteIdentifier(table)),
                      error);
}

ScratchCommits::ScratchCommits(Database& db) : db_(db) {
    before_ = db_.Scalar(QStringLiteral("PRAGMA synchronous"), {}, nullptr);
    // SQLite numbers the levels OFF 0, NORMAL 1, FULL 2 and EXTRA 3. Only the last two are
    // lowered; otherwise before_ is cleared and the destructor changes nothing.
    if (before_.isValid() && before_.toInt() > 1) {
        db_.Execute(QStringLiteral("PRAGMA synchronous = NORMAL"), nullptr);
    } else {
        before_.clear();
    }
}

ScratchCommits::~ScratchCommits() {
    if (before_.isValid()) {
        db_.Execute(QStringLiteral("PRAGMA synchronous = %1").arg(before_.toInt()), nullptr);
    }
}

} // namespace zuk
