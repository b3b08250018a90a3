#include "reports/WorkTableWriter.h"

#include "data/Database.h"

#include <sqlite3.h>

namespace zuk {

namespace {

QString QuoteIdentifier(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

RowWriter::RowWriter(Database& db, const QString& table, const QStringList& fields)
    : db_(db), table_(table), fields_(fields) {}

RowWriter::~RowWriter() {
    sqlite3_finalize(stmt_);
}

bool RowWriter::Prepare(Error* error) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    QStringList names;
    QStringList marks;
    for (const QString& field : fields_) {
        names.append(QuoteIdentifier(field));
        marks.append(QStringLiteral("?"));
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QuoteIdentifier(table_), names.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")));
    stmt_ = db_.Prepare(sql, {}, error);
    return stmt_ != nullptr;
}

bool RowWriter::Insert(const QVariantList& values, Error* error) {
    if (!stmt_) {
        if (error) {
            *error = Error(ErrorNumber::InvalidOperation,
                           QStringLiteral("The rows of %1 cannot be written.").arg(table_));
        }
        return false;
    }
    if (values.size() != fields_.size()) {
        if (error) {
            *error = Error(ErrorNumber::InvalidOperation,
                           QStringLiteral("A row of %1 has %2 values for %3 fields.")
                               .arg(table_)
                               .arg(values.size())
                               .arg(fields_.size()));
        }
        return false;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    if (!Database::Bind(stmt_, values, error)) {
        return false;
    }
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_DONE) {
        if (error) {
            *error = db_.LastError(rc);
        }
        sqlite3_reset(stmt_);
        return false;
    }
    return true;
}

namespace {
const QString SavepointName = QStringLiteral("zuk_fill");
} // namespace

FillScope::~FillScope() {
    if (state_ == State::OwnTransaction && db_.InTransaction()) {
        db_.Rollback(nullptr);
    } else if (state_ == State::Savepoint && db_.InTransaction()) {
        db_.Execute(QStringLiteral("ROLLBACK TO ") + SavepointName, nullptr);
        db_.Execute(QStringLiteral("RELEASE ") + SavepointName, nullptr);
    }
}

bool FillScope::Begin(Error* error) {
    if (db_.InTransaction()) {
        if (!db_.Execute(QStringLiteral("SAVEPOINT ") + SavepointName, error)) {
            return false;
        }
        state_ = State::Savepoint;
        return true;
    }
    if (!db_.BeginTransaction(error)) {
        return false;
    }
    state_ = State::OwnTransaction;
    return true;
}

bool FillScope::Commit(Error* error) {
    const QString sql = state_ == State::OwnTransaction ? QStringLiteral("COMMIT")
                        : state_ == State::Savepoint    ? QStringLiteral("RELEASE ") + SavepointName
                                                        : QString();
    if (sql.isEmpty()) {
        if (error) {
            *error =
                Error(ErrorNumber::InvalidOperation, QStringLiteral("No transaction is open."));
        }
        return false;
    }
    if (!db_.Execute(sql, error)) {
        return false; // the destructor undoes the writes
    }
    state_ = State::Idle;
    return true;
}

bool EmptyWorkTable(Database& db, const QString& table, Error* error) {
    return db.Execute(QStringLiteral("DELETE FROM %1").arg(QuoteIdentifier(table)), error);
}

} // namespace zuk
