// The shared query procedure and the record index.
#include "app/AppFrame.h"

#include "data/ForeignIds.h"

#include <QCryptographicHash>
#include <QListWidget>
#include <algorithm>
#include <limits>

namespace zuk {

namespace {

// Describes one table by its ID and name columns and by the name that its first row gets.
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

// On false the error has already been shown to the user, so callers just return. On true the
// recordset is open but may still have no rows.
bool AppFrame::OpenRecordSet(Recordset& rs, const QString& sql, const QVariantList& params,
                             const QString& mode, const QString& kind) {
    Error error;
    // Any mode other than the exact text "Snapshot" opens a dynaset.
    const auto recordsetMode =
        mode == QLatin1String("Snapshot") ? Recordset::Mode::Snapshot : Recordset::Mode::Dynaset;
    if (!rs.Open(Db, sql, params, recordsetMode, &error)) {
        ShowError(error);
        return false;
    }
    // Being before the first and after the last row at once is how a recordset shows that it has
    // no rows.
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
    // The query's failure is told by error alone. Without this test a failed query could pass for
    // an empty table, and a placeholder row would be written.
    if (error.IsSet()) {
        rs.Close();
        ShowError(error);
        return false;
    }
    if (any.toInt() != 0) {
        return true;
    }
    // The chain stops at the first step that fails, so error describes that step. An empty Person
    // table gets the row ID 1, FirstName "NewPerson"; an empty Business table gets BusinessID 1,
    // "NewBusiness".
    if (!rs.AddNew(&error) || !rs.SetValue(placeholder->idField, 1, &error) ||
        !rs.SetValue(placeholder->nameField, placeholder->placeholder, &error) ||
        !rs.Update(&error)) {
        rs.Close();
        ShowError(error);
        return false;
    }
    return true;
}

// Fills the ID list of one table, which IndexOfId searches later. The new list is built in local
// variables and moved into the members only after every query has succeeded, so a failure leaves
// the previous list usable. Only "Dependent" looks at personId.
bool AppFrame::LoadIdList(const QString& table, const QVariant& personId) {
    Recordset rs;
    if (table == QLatin1String("Dependent")) {
        bool isNumber = false;
        // Going through text lets one test refuse null, empty and non-numeric values; " 12 " is
        // read as 12.
        const qint64 person = personId.toString().trimmed().toLongLong(&isNumber);
        if (!isNumber) {
            ShowError(Error(ErrorNumber::TypeMismatch,
                            tr("The person ID '%1' is not a number.").arg(personId.toString()),
                            tr("Type mismatch")));
            return false;
        }
        if (!OpenRecordSet(rs,
                           QStringLiteral("Select * from Dependent Where PersonID = ? ORDER BY "
                                          "DependentID"),
                           {person}, QStringLiteral("Snapshot"), table)) {
            return false;
        }
        // Both lists grow together and skip the same rows, so row n of the list widget belongs to
        // DependentIds[n].
        std::vector<qint32> ids;
        QStringList names;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            bool fits = false;
            const qint32 id = rs.Value(QStringLiteral("DependentID")).toString().toInt(&fits);
            if (!fits) {
                continue; // beyond 32 bits, or no number: named by FindForeignIds
            }
            ids.push_back(id);
            names.append(rs.Text(QStringLiteral("FirstName")) + QLatin1Char(' ') +
                         rs.Text(QStringLiteral("LastName")));
        }
        // Three dependents give a maximum of 2. With none, the maximum is 0 and a single ID 0 is
        // put in, so that the pair still passes the range test in IndexOfId.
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
                        tr("There is no record index for '%1'.").arg(table)));
        return false;
    }
    // The IDs are read straight from the table; only an empty table goes through the shared
    // query procedure, which writes its placeholder row.
    const QString sql =
        QStringLiteral("Select %1 from %2 ORDER BY %1").arg(kind->idField, kind->table);
    // Read as 64-bit values first, so that an ID too large for the index can be left out below
    // instead of being cut down to a wrong one.
    std::vector<qint64> read;
    Error error;
    if (!Db.IntegerColumn(sql, {}, &read, &error)) {
        ShowError(error);
        return false;
    }
    if (read.empty()) {
        // This recordset is opened only for its side effect, the placeholder row; the IDs
        // themselves come from the second read below.
        if (!OpenRecordSet(rs,
                           QStringLiteral("Select %1, %2 from %3 ORDER BY %1")
                               .arg(kind->idField, kind->nameField, kind->table),
                           QStringLiteral("Dynaset"), table)) {
            return false;
        }
        // After the placeholder is written this read finds ID 1, which gives a list of one entry
        // and a maximum of 0.
        if (!Db.IntegerColumn(sql, {}, &read, &error)) {
            ShowError(error);
            return false;
        }
    }
    // An ID beyond 32 bits cannot be held (FindForeignIds names it to the user instead).
    std::vector<qint32> ids;
    ids.reserve(read.size());
    for (const qint64 id : read) {
        if (id >= std::numeric_limits<qint32>::min() && id <= std::numeric_limits<qint32>::max()) {
            ids.push_back(qint32(id));
        }
    }
    if (ids.empty()) {
        ids.push_back(0); // never reached: the placeholder row is written above
    }
    // The list and its maximum must be chosen by the same test and replaced together, since
    // IndexOfId relies on the maximum being the last valid position.
    auto& list = table == QLatin1String("Person") ? PersonIds : BusinessIds;
    auto& max = table == QLatin1String("Person") ? PersonIdMax : BusinessIdMax;
    list = std::move(ids);
    max = qint32(list.size()) - 1;
    return true;
}

// Turns an ID into its position in the list loaded by LoadIdList. With PersonIds 1, 4, 9 and a
// maximum of 2, ID 4 gives 1, while the missing ID 5 gives 3, one past the last position. An
// unknown table gives 0 without a message.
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
    // This has to come before the end iterator is formed, which would otherwise point beyond the
    // vector.
    if (list->empty() || max >= qint32(list->size())) {
        ShowError(Error(ErrorNumber::SubscriptOutOfRange,
                        tr("The %1 list has not been loaded.").arg(table),
                        tr("Subscript out of range")));
        return 0;
    }
    // The list is ascending, so the first equal position is the lower bound.
    const auto end = list->begin() + max + 1;
    const auto it = std::lower_bound(list->begin(), end, id);
    // The lower bound is only the first ID not less than the one sought: for 5 in 1, 4, 9 it
    // stands at 9, so equality must be tested too.
    if (it != end && *it == id) {
        return qint32(it - list->begin());
    }
    return max + 1;
}

void AppFrame::TellForeignIds() {
    QList<ForeignId> found;
    Error error;
    if (!FindForeignIds(Db, &found, &error)) {
        ShowError(error);
        return;
    }
    const QStringList lines = DescribeForeignIds(found);
    // Told once for each set of such records, not at every start.
    const QString seen = QString::fromLatin1(
        QCryptographicHash::hash(lines.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
    const QString key = QStringLiteral("Foreign IDs Told");
    const QString told = Settings.GetSetting(AppName, QStringLiteral("Defaults"), key);
    // When no such records are left, the stored fingerprint stays. If the same set comes back
    // later, it counts as already told.
    if (found.isEmpty() || told == seen) {
        return;
    }
    QString text = QStringLiteral("Some records of this address book have IDs that this program "
                                  "does not give out (persons and businesses 1 to 32,767), so "
                                  "another program wrote them. They are kept as they are:") +
                   CrLf + CrLf + lines.join(CrLf);
    if (std::any_of(found.begin(), found.end(), [](const ForeignId& f) { return f.beyondIndex; })) {
        text += CrLf + CrLf +
                QStringLiteral("* This ID is too large for the main screen to show the record; "
                               "it stays in the book, and export writes it.");
    }
    NormalCursor();
    Prompts.Ask(text, ShownAppName(), Buttons::Ok, Icon::Information);
    // Saved only after the message has been answered, so a program that ends while it is open
    // tells it again next time.
    Settings.SaveSetting(AppName, QStringLiteral("Defaults"), key, seen);
}

// Deletes row by row through the recordset, so it removes what the caller's query selected and not
// necessarily the whole table.
void AppFrame::DeleteAllRecords(Recordset& rs) {
    if (rs.RecordCount() <= 0) {
        return;
    }
    rs.MoveLast();
    rs.MoveFirst();
    // The count is fixed before the loop, so the number of passes does not depend on how
    // RecordCount changes while rows are deleted.
    const int count = rs.RecordCount();
    for (int i = 0; i < count; ++i) {
        Error error;
        if (!rs.Delete(&error)) {
            // A row that cannot be deleted is reported and passed over, and the rows after it are
            // still tried. The busy cursor is set again after the message because the work goes
            // on.
            ShowError(error);
            BusyCursor();
        }
        rs.MoveNext();
    }
}

} // namespace zuk
