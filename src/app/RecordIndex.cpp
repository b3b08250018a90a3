// The shared query procedure and the record index.
#include "app/AppFrame.h"

#include <QListWidget>
#include <algorithm>

namespace zuk {

namespace {

struct KindTable {
    QString table;
    QString idField;
    QString nameField;
    QString placeholder;
};

// The placeholder row of a kind that must never be empty; nullptr for every other kind.
const KindTable* PlaceholderKind(const QString& kind) {
    static const KindTable person{QStringLiteral("Person"), QStringLiteral("ID"),
                                  QStringLiteral("FirstName"), QStringLiteral("NewPerson")};
    static const KindTable business{QStringLiteral("Business"), QStringLiteral("BusinessID"),
                                    QStringLiteral("BusinessName"), QStringLiteral("NewBusiness")};
    if (kind == person.table) {
        return &person;
    }
    if (kind == business.table) {
        return &business;
    }
    return nullptr;
}

} // namespace

bool AppFrame::OpenRecordSet(Recordset& rs, const QString& sql, const QVariantList& params,
                             const QString& mode, const QString& kind) {
    Error error;
    const auto recordsetMode =
        mode == QLatin1String("Snapshot") ? Recordset::Mode::Snapshot : Recordset::Mode::Dynaset;
    if (!rs.Open(Db, sql, params, recordsetMode, &error)) {
        ShowError(error);
        return false;
    }
    if (!(rs.IsBOF() && rs.IsEOF())) {
        return true;
    }
    const KindTable* placeholder = PlaceholderKind(kind);
    if (!placeholder) {
        return true;
    }
    // Only an empty table takes the placeholder; a query that matched no row of a table that
    // has rows is an empty result for the caller.
    const QVariant any = Db.Scalar(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(placeholder->table), {}, &error);
    if (error.IsSet()) {
        rs.Close();
        ShowError(error);
        return false;
    }
    if (any.toInt() != 0) {
        return true;
    }
    if (!rs.AddNew(&error) || !rs.SetValue(placeholder->idField, 1, &error) ||
        !rs.SetValue(placeholder->nameField, placeholder->placeholder, &error) ||
        !rs.Update(&error)) {
        rs.Close();
        ShowError(error);
        return false;
    }
    return true;
}

bool AppFrame::LoadIdList(const QString& table, const QVariant& personId) {
    Recordset rs;
    if (table == QLatin1String("Dependent")) {
        bool isNumber = false;
        const qint64 person = personId.toString().trimmed().toLongLong(&isNumber);
        if (!isNumber) {
            ShowError(Error(
                ErrorNumber::TypeMismatch,
                QStringLiteral("The person ID '%1' is not a number.").arg(personId.toString()),
                QStringLiteral("Type mismatch")));
            return false;
        }
        if (!OpenRecordSet(rs,
                           QStringLiteral("Select * from Dependent Where PersonID = ? ORDER BY "
                                          "DependentID"),
                           {person}, QStringLiteral("Snapshot"), table)) {
            return false;
        }
        std::vector<qint32> ids;
        QStringList names;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            ids.push_back(rs.Value(QStringLiteral("DependentID")).toInt());
            names.append(rs.Text(QStringLiteral("FirstName")) + QLatin1Char(' ') +
                         rs.Text(QStringLiteral("LastName")));
        }
        DependentIdMax = ids.empty() ? 0 : qint32(ids.size()) - 1;
        if (ids.empty()) {
            ids.push_back(0);
        }
        DependentIds = std::move(ids);
        if (DependentList) {
            DependentList->clear();
            DependentList->addItems(names);
        }
        return true;
    }

    const KindTable* kind = PlaceholderKind(table);
    if (!kind) {
        ShowError(Error(ErrorNumber::InvalidOperation,
                        QStringLiteral("There is no record index for '%1'.").arg(table)));
        return false;
    }
    // The IDs are read straight from the table; only an empty table goes through the shared
    // query procedure, which writes its placeholder row.
    const QString sql =
        QStringLiteral("Select %1 from %2 ORDER BY %1").arg(kind->idField, kind->table);
    std::vector<qint64> read;
    Error error;
    if (!Db.IntegerColumn(sql, {}, &read, &error)) {
        ShowError(error);
        return false;
    }
    if (read.empty()) {
        if (!OpenRecordSet(rs,
                           QStringLiteral("Select %1, %2 from %3 ORDER BY %1")
                               .arg(kind->idField, kind->nameField, kind->table),
                           QStringLiteral("Dynaset"), table)) {
            return false;
        }
        if (!Db.IntegerColumn(sql, {}, &read, &error)) {
            ShowError(error);
            return false;
        }
    }
    std::vector<qint32> ids(read.begin(), read.end());
    if (ids.empty()) {
        ids.push_back(0); // never reached: the placeholder row is written above
    }
    auto& list = table == QLatin1String("Person") ? PersonIds : BusinessIds;
    auto& max = table == QLatin1String("Person") ? PersonIdMax : BusinessIdMax;
    list = std::move(ids);
    max = qint32(list.size()) - 1;
    return true;
}

qint32 AppFrame::IndexOfId(const QString& table, qint32 id) {
    const std::vector<qint32>* list = nullptr;
    qint32 max = 0;
    if (table == QLatin1String("Person")) {
        list = &PersonIds;
        max = PersonIdMax;
    } else if (table == QLatin1String("Business")) {
        list = &BusinessIds;
        max = BusinessIdMax;
    } else if (table == QLatin1String("Dependent")) {
        list = &DependentIds;
        max = DependentIdMax;
    } else {
        return 0;
    }
    if (list->empty() || max >= qint32(list->size())) {
        ShowError(Error(ErrorNumber::SubscriptOutOfRange,
                        QStringLiteral("The %1 list has not been loaded.").arg(table),
                        QStringLiteral("Subscript out of range")));
        return 0;
    }
    // The list is ascending, so the first equal position is the lower bound.
    const auto end = list->begin() + max + 1;
    const auto it = std::lower_bound(list->begin(), end, id);
    if (it != end && *it == id) {
        return qint32(it - list->begin());
    }
    return max + 1;
}

void AppFrame::DeleteAllRecords(Recordset& rs) {
    if (rs.RecordCount() <= 0) {
        return;
    }
    rs.MoveLast();
    rs.MoveFirst();
    const int count = rs.RecordCount();
    for (int i = 0; i < count; ++i) {
        Error error;
        if (!rs.Delete(&error)) {
            ShowError(error);
            BusyCursor();
        }
        rs.MoveNext();
    }
}

} // namespace zuk
