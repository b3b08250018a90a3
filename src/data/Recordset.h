#pragma once

#include "data/Error.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace zuk {

class Database;

// A record set over one query. Snapshot: the result rows copied at open, read-only.
// Dynaset: the rows and their rowids; Edit/AddNew ... Update and Delete write through at once.
class Recordset {
public:
    enum class Mode { Snapshot, Dynaset };

    Recordset() = default;

    bool Open(Database& db, const QString& sql, const QVariantList& params, Mode mode,
              Error* error);
    bool Open(Database& db, const QString& sql, Mode mode, Error* error) {
        return Open(db, sql, {}, mode, error);
    }
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    Mode GetMode() const { return mode_; }

    bool IsBOF() const { return rows_.empty() || pos_ < 0; }
    bool IsEOF() const { return rows_.empty() || pos_ >= static_cast<int>(rows_.size()); }
    int RecordCount() const { return static_cast<int>(rows_.size()); }

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    // The first row whose field equals the value (text without regard to case).
    bool FindFirst(const QString& field, const QVariant& value, Error* error = nullptr);
    bool NoMatch() const { return noMatch_; }

    QStringList FieldNames() const { return columns_; }
    bool HasField(const QString& field) const;
    // The current row's value; a null QVariant is Null.
    QVariant Value(const QString& field, Error* error = nullptr) const;
    // The value as text; Null reads as an empty text.
    QString Text(const QString& field, Error* error = nullptr) const;
    // Sets a field between Edit/AddNew and Update.
    bool SetValue(const QString& field, const QVariant& value, Error* error = nullptr);

    // The fields set since Edit whose values differ from the row's (a Null field and an empty
    // text count as the same), as the table names them: what Update would change.
    QVariantMap Changes() const;

    bool Edit(Error* error = nullptr);
    bool AddNew(Error* error = nullptr);
    bool Update(Error* error = nullptr);
    void CancelUpdate();
    // Deletes the current row; the next MoveNext reaches the row after it.
    bool Delete(Error* error = nullptr);

private:
    enum class EditMode { None, Edit, Add };
    struct Row {
        qint64 rowid = 0;
        QVariantList values;
    };

    int ColumnIndex(const QString& field) const;
    bool CheckCurrent(Error* error) const;
    bool CheckUpdatable(Error* error) const;
    bool ReadRow(qint64 rowid, Row* row, Error* error);

    Database* db_ = nullptr;
    Mode mode_ = Mode::Snapshot;
    QString table_;
    QStringList columns_;
    QStringList origins_;             // the table column behind each field, empty for an expression
    QHash<QString, int> columnIndex_; // lower-case name -> index
    std::vector<Row> rows_;
    int pos_ = 0;
    bool currentDeleted_ = false;
    bool noMatch_ = false;
    EditMode editMode_ = EditMode::None;
    QVariantMap pending_; // field (as the table names it) -> value
};

} // namespace zuk
