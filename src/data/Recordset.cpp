/*
 * Runs a query once, copies its rows into memory and lets the caller walk, search and change them
 * there. For a dynaset, Open slips the rowid into the query, and the later UPDATE, DELETE and
 * re-read statements use it to reach the row. Edit or AddNew starts a change, SetValue gathers
 * values in pending_ without touching the database, and Update writes them and refreshes the copy,
 * while CancelUpdate drops them. The current row follows from pos_ together with currentDeleted_,
 * which marks the gap a deletion leaves.
 */
#include "data/Recordset.h"

#include "data/Database.h"
#include "data/TextRules.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <sqlite3.h>

namespace zuk {

namespace {

// The alias of the column that Open puts first in a dynaset's query. It is left out of columns_,
// so callers do not see it as a field.
const QString RowidColumn = QStringLiteral("__zuk_rowid");

void SetError(Error* error, const Error& e) {
    if (error) {
        *error = e;
    }
}

// Null matches nothing, not even another Null. When at least one side is not text and both read as
// numbers, they compare as numbers, so 5 equals "5.0"; two texts compare as texts, so "5" and
// "5.0" differ.
bool SameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) {
        return false;
    }
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (!aText || !bText) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB) {
            return x == y;
        }
    }
    return SameTextIgnoringCase(a.toString(), b.toString());
}

Error ItemNotFound(const QString& field) {
    return Error(ErrorNumber::ItemNotFound,
                 QCoreApplication::translate("Recordset", "Item not found in this collection: %1.")
                     .arg(field));
}

} // namespace

// Closes the old set first, so after a failure the set is closed and empty, not still on its
// former query. The Database is kept by pointer and must outlive the open set.
bool Recordset::Open(Database& db, const QString& sql, const QVariantList& params, Mode mode,
                     Error* error) {
    Close();
    if (error) {
        error->Clear();
    }
    if (!db.IsOpen()) {
        SetError(error,
                 Error(ErrorNumber::InvalidOperation,
                       QCoreApplication::translate("Recordset", "No address book is open.")));
        return false;
    }

    QString text = sql;
    if (mode == Mode::Dynaset) {
        // An updatable set carries each row's rowid, so it can write its rows back.
        static const QRegularExpression select(QStringLiteral("^\\s*select\\s+"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = select.match(sql);
        if (!m.hasMatch()) {
            SetError(error,
                     Error(ErrorNumber::NotUpdatable,
                           QCoreApplication::translate(
                               "Recordset", "Only a query that selects rows of one table can "
                                            "be opened for updating.")));
            return false;
        }
        // "SELECT Name FROM Person" becomes "SELECT rowid AS __zuk_rowid, Name FROM Person". The
        // rest of the query stays as given.
        text = sql.left(m.capturedEnd()) + QStringLiteral("rowid AS ") + RowidColumn +
               QStringLiteral(", ") + sql.mid(m.capturedEnd());
    }

    sqlite3_stmt* stmt = db.PrepareCached(text, params, error);
    if (!stmt) {
        return false;
    }
    // Checked before the first step, so a statement that would write is turned down without having
    // run.
    if (!sqlite3_stmt_readonly(stmt)) {
        db.Release(stmt);
        SetError(error, Error(ErrorNumber::InvalidOperation,
                              QCoreApplication::translate(
                                  "Recordset", "A record set can only be opened on a query.")));
        return false;
    }

    // In a dynaset column 0 is the added rowid, so the fields start at 1 and values.at(0) belongs
    // to statement column 1.
    const int first = mode == Mode::Dynaset ? 1 : 0;
    const int count = sqlite3_column_count(stmt);
    for (int c = first; c < count; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt, c));
        // Lower-case keys make field lookup ignore case. When two columns share a name, the later
        // one replaces the earlier in the index.
        columnIndex_.insert(name.toLower(), int(columns_.size()));
        columns_.append(name);
        // SQLite gives no origin for an expression. The empty text kept for it is what makes
        // SetValue refuse the field.
        const char* origin = sqlite3_column_origin_name(stmt, c);
        origins_.append(origin ? QString::fromUtf8(origin) : QString());
        // The first field that comes from a table decides which table Update and Delete write to.
        if (mode == Mode::Dynaset && table_.isEmpty()) {
            const char* table = sqlite3_column_table_name(stmt, c);
            if (table) {
                table_ = QString::fromUtf8(table);
            }
        }
    }
    // When the fields are all expressions, the table can still be learned from the rowid column.
    if (mode == Mode::Dynaset && table_.isEmpty()) {
        const char* table = sqlite3_column_table_name(stmt, 0);
        table_ = table ? QString::fromUtf8(table) : QString();
    }

    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        if (mode == Mode::Dynaset) {
            row.rowid = sqlite3_column_int64(stmt, 0);
        }
        row.values.reserve(count - first);
        for (int c = first; c < count; ++c) {
            row.values.append(Database::ColumnValue(stmt, c));
        }
        rows_.push_back(std::move(row));
    }
    // The error is taken before the statement is released, since later calls on the same
    // connection may replace it.
    const Error e = rc == SQLITE_DONE ? Error() : db.LastError(rc);
    db.Release(stmt);
    // Rows read before the failure are dropped, so a caller does not take a partial result for a
    // whole one.
    if (rc != SQLITE_DONE) {
        Close();
        SetError(error, e);
        return false;
    }

    // Set last, because a non-null db_ is what IsOpen and the checks take as a fully loaded set.
    db_ = &db;
    mode_ = mode;
    pos_ = 0;
    return true;
}

void Recordset::Close() {
    db_ = nullptr;
    table_.clear();
    columns_.clear();
    origins_.clear();
    columnIndex_.clear();
    rows_.clear();
    pos_ = 0;
    currentDeleted_ = false;
    noMatch_ = false;
    editMode_ = EditMode::None;
    pending_.clear();
}

void Recordset::MoveFirst() {
    currentDeleted_ = false;
    pos_ = 0;
}

void Recordset::MoveLast() {
    currentDeleted_ = false;
    // An empty set keeps position 0, where IsBOF and IsEOF are both true.
    pos_ = rows_.empty() ? 0 : int(rows_.size()) - 1;
}

void Recordset::MoveNext() {
    // Delete has already closed the gap. With rows A, B, C and B deleted at position 1, C now
    // stands at 1, and a further step would skip it.
    if (currentDeleted_) {
        currentDeleted_ = false; // already on the row after the deleted one
        return;
    }
    if (pos_ < int(rows_.size())) {
        ++pos_;
    }
}

// After a deletion the step back reaches the row before the deleted one, since pos_ holds the row
// after it. The position goes no lower than -1, which is the state before the first row.
void Recordset::MovePrevious() {
    currentDeleted_ = false;
    if (pos_ >= 0) {
        --pos_;
    }
}

int Recordset::ColumnIndex(const QString& field) const {
    return columnIndex_.value(field.toLower(), -1);
}

bool Recordset::HasField(const QString& field) const {
    return ColumnIndex(field) >= 0;
}

// Searches from the first row, wherever the set stands, and leaves the position alone when nothing
// matches. An unknown field also sets NoMatch, but only that case fills the error.
bool Recordset::FindFirst(const QString& field, const QVariant& value, Error* error) {
    const int c = ColumnIndex(field);
    if (c < 0) {
        noMatch_ = true;
        SetError(error, ItemNotFound(field));
        return false;
    }
    for (int i = 0; i < int(rows_.size()); ++i) {
        if (SameValue(rows_[size_t(i)].values.at(c), value)) {
            pos_ = i;
            currentDeleted_ = false;
            noMatch_ = false;
            return true;
        }
    }
    noMatch_ = true;
    return false;
}

bool Recordset::CheckCurrent(Error* error) const {
    if (!db_) {
        SetError(error,
                 Error(ErrorNumber::InvalidOperation,
                       QCoreApplication::translate("Recordset", "The record set is not open.")));
        return false;
    }
    // Tested before the bounds: deleting the last row leaves pos_ past the end, and the caller
    // should hear that the record was deleted, not that there is none.
    if (currentDeleted_) {
        SetError(error, Error(ErrorNumber::RecordDeleted,
                              QCoreApplication::translate("Recordset", "Record is deleted.")));
        return false;
    }
    if (IsBOF() || IsEOF()) {
        SetError(error, Error(ErrorNumber::NoCurrentRecord,
                              QCoreApplication::translate("Recordset", "No current record.")));
        return false;
    }
    return true;
}

// A value set since Edit or AddNew comes before the stored one, so the caller reads its own
// changes before Update.
QVariant Recordset::Value(const QString& field, Error* error) const {
    const int c = ColumnIndex(field);
    if (c < 0) {
        SetError(error, ItemNotFound(field));
        return {};
    }
    if (editMode_ != EditMode::None) {
        const auto it = pending_.constFind(columns_.at(c));
        if (it != pending_.constEnd()) {
            return it.value();
        }
        // A new record has no stored row behind it. Without this return, an unset field would show
        // the value of the row the set happens to stand on.
        if (editMode_ == EditMode::Add) {
            return {};
        }
    }
    if (!CheckCurrent(error)) {
        return {};
    }
    return rows_[size_t(pos_)].values.at(c);
}

QString Recordset::Text(const QString& field, Error* error) const {
    const QVariant v = Value(field, error);
    return v.isNull() ? QString() : v.toString();
}

bool Recordset::CheckUpdatable(Error* error) const {
    if (!db_) {
        SetError(error,
                 Error(ErrorNumber::InvalidOperation,
                       QCoreApplication::translate("Recordset", "The record set is not open.")));
        return false;
    }
    if (mode_ != Mode::Dynaset || table_.isEmpty()) {
        SetError(error, Error(ErrorNumber::NotUpdatable,
                              QCoreApplication::translate(
                                  "Recordset", "Cannot update. Database or object is read-only.")));
        return false;
    }
    return true;
}

// Values are compared as text, so a stored 5 and an edited "5" count as equal. Outside Edit, and
// for AddNew, the result is empty.
QVariantMap Recordset::Changes() const {
    QVariantMap changes;
    if (editMode_ != EditMode::Edit || pos_ < 0 || pos_ >= int(rows_.size())) {
        return changes;
    }
    for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it) {
        const int c = ColumnIndex(it.key());
        const QVariant stored = c >= 0 ? rows_[size_t(pos_)].values.at(c) : QVariant();
        const bool storedEmpty = stored.isNull() || stored.toString().isEmpty();
        const bool editedEmpty = it.value().isNull() || it.value().toString().isEmpty();
        // With an empty side, only emptiness counts: Null against "" is no change, while "Ann"
        // against "" is one.
        const bool differs = storedEmpty || editedEmpty
                                 ? storedEmpty != editedEmpty
                                 : stored.toString() != it.value().toString();
        if (differs) {
            changes.insert(origins_.value(c, it.key()), it.value());
        }
    }
    return changes;
}

bool Recordset::SetValue(const QString& field, const QVariant& value, Error* error) {
    if (editMode_ == EditMode::None) {
        SetError(error, Error(ErrorNumber::UpdateWithoutEdit,
                              QCoreApplication::translate(
                                  "Recordset", "Update or CancelUpdate without AddNew or Edit.")));
        return false;
    }
    const int c = ColumnIndex(field);
    if (c < 0) {
        SetError(error, ItemNotFound(field));
        return false;
    }
    if (origins_.at(c).isEmpty()) {
        SetError(error,
                 Error(ErrorNumber::NotUpdatable,
                       QCoreApplication::translate("Recordset", "Field '%1' cannot be updated.")
                           .arg(field)));
        return false;
    }
    // The key is the query's spelling of the name, so setting "name" and then "NAME" leaves one
    // entry with the later value.
    pending_.insert(columns_.at(c), value);
    return true;
}

// Needs a current row and writes nothing yet. Calling it again during an edit throws away the
// values set so far.
bool Recordset::Edit(Error* error) {
    if (!CheckUpdatable(error) || !CheckCurrent(error)) {
        return false;
    }
    editMode_ = EditMode::Edit;
    pending_.clear();
    return true;
}

// Needs no current row, so it also works on an empty set. The position is kept, so cancelling
// leaves the set where it was.
bool Recordset::AddNew(Error* error) {
    if (!CheckUpdatable(error)) {
        return false;
    }
    editMode_ = EditMode::Add;
    pending_.clear();
    return true;
}

void Recordset::CancelUpdate() {
    editMode_ = EditMode::None;
    pending_.clear();
}

bool Recordset::ReadRow(qint64 rowid, Row* row, Error* error) {
    QStringList select;
    for (const QString& origin : origins_) {
        // An expression has no column to read back; NULL holds its place so that the values stay
        // in line with columns_.
        select.append(origin.isEmpty() ? QStringLiteral("NULL")
                                       : Database::QuoteIdentifier(origin));
    }
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
            .arg(select.join(QStringLiteral(", ")), Database::QuoteIdentifier(table_));
    sqlite3_stmt* stmt = db_->Prepare(sql, {rowid}, error);
    if (!stmt) {
        return false;
    }
    int rc = sqlite3_step(stmt);
    row->rowid = rowid;
    row->values.clear();
    if (rc == SQLITE_ROW) {
        for (int c = 0; c < int(origins_.size()); ++c) {
            row->values.append(Database::ColumnValue(stmt, c));
        }
        rc = SQLITE_DONE;
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        SetError(error, db_->LastError(rc));
    }
    // Finalized here, not released, because it came from Prepare and not from PrepareCached.
    sqlite3_finalize(stmt);
    return ok;
}

bool Recordset::Update(Error* error) {
    if (editMode_ == EditMode::None) {
        SetError(error, Error(ErrorNumber::UpdateWithoutEdit,
                              QCoreApplication::translate(
                                  "Recordset", "Update or CancelUpdate without AddNew or Edit.")));
        return false;
    }
    if (!CheckUpdatable(error)) {
        return false;
    }
    // Names and values are filled in one pass, so each placeholder built below meets its own
    // value.
    QStringList names;
    QVariantList values;
    for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it) {
        names.append(Database::QuoteIdentifier(origins_.at(ColumnIndex(it.key()))));
        values.append(it.value());
    }

    if (editMode_ == EditMode::Edit) {
        if (!CheckCurrent(error)) {
            return false;
        }
        Row& row = rows_[size_t(pos_)];
        // An edit with nothing set runs no UPDATE, but the row is still read again below.
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names) {
                sets.append(n + QStringLiteral(" = ?"));
            }
            // Appended last, since the placeholder in WHERE comes after those in SET.
            values.append(row.rowid);
            const QString sql =
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                    .arg(Database::QuoteIdentifier(table_), sets.join(QStringLiteral(", ")));
            if (!db_->Execute(sql, values, error)) {
                return false; // the edit stays pending, as the caller may try again
            }
            // An UPDATE that matches no row is no error to SQLite; a count of zero is the only
            // sign that the row is gone.
            if (sqlite3_changes(db_->Handle()) == 0) {
                SetError(error, Error(ErrorNumber::RecordDeleted,
                                      QCoreApplication::translate(
                                          "Recordset", "The record was deleted by another program "
                                                       "before it could be saved.")));
                return false;
            }
        }
        // The row is read back because the database may store something other than what was sent,
        // for example after type conversion or a trigger. The old copy is replaced only when the
        // read succeeds.
        Row fresh;
        if (ReadRow(row.rowid, &fresh, error)) {
            row = std::move(fresh);
        }
    } else {
        QString sql;
        // SQLite does not accept an empty column list, so a record with no field set needs this
        // form.
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES")
                      .arg(Database::QuoteIdentifier(table_));
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i) {
                marks.append(QStringLiteral("?"));
            }
            // Two fields set give "INSERT INTO t (a, b) VALUES (?, ?)".
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Database::QuoteIdentifier(table_), names.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
        }
        if (!db_->Execute(sql, values, error)) {
            return false;
        }
        const bool wasEmpty = rows_.empty();
        Row added;
        added.rowid = sqlite3_last_insert_rowid(db_->Handle());
        ReadRow(added.rowid, &added, nullptr);
        rows_.push_back(std::move(added));
        // Left at 0, pos_ would now name the new row. At 1, the new size, IsEOF stays true until
        // the caller moves.
        if (wasEmpty) {
            pos_ = int(rows_.size()); // the new row is reached by moving, not made current
        }
    }
    editMode_ = EditMode::None;
    pending_.clear();
    return true;
}

// The row leaves the database first and the copy second, so a failed DELETE changes nothing here.
// An edit in progress is dropped on success.
bool Recordset::Delete(Error* error) {
    if (!CheckUpdatable(error) || !CheckCurrent(error)) {
        return false;
    }
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Database::QuoteIdentifier(table_));
    if (!db_->Execute(sql, {rows_[size_t(pos_)].rowid}, error)) {
        return false;
    }
    rows_.erase(rows_.begin() + pos_);
    // pos_ now holds the following row. The flag stops that row from being read or deleted as if
    // it were current until the caller moves.
    currentDeleted_ = true;
    editMode_ = EditMode::None;
    pending_.clear();
    return true;
}

} // namespace zuk
