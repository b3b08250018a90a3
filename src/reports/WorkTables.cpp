#include "reports/WorkTables.h"

#include "app/AppFrame.h"
#include "reports/Compositions.h"
#include "reports/WorkTableWriter.h"

#include <cmath>

namespace zuk {

namespace {

const QString PersonKind = QStringLiteral("Person");
const QString BusinessKind = QStringLiteral("Business");
const QString NoRecordsKind = QStringLiteral("NoRecords");
const QString SpouseSql = QStringLiteral("Select * from Dependent where Spouse = 1");
const QString LLetters = QStringLiteral("LLetters");
const QString RLetters = QStringLiteral("RLetters");
const QString PersonPage = QStringLiteral("TempDayPlannerPerson");
const QString BusinessPage = QStringLiteral("TempDayPlannerBusiness");
const QString NotesTable = QStringLiteral("TempDayPlannerNotes");

bool IsAddressKind(const QString& kind) {
    return kind == PersonKind || kind == BusinessKind;
}

Error UnknownKind(const QString& kind) {
    return Error(ErrorNumber::InvalidOperation,
                 QStringLiteral("There are no address pages for '%1'.").arg(kind));
}

// The fields of an address row, in the order AddressRowValues gives them; the side letters
// come after them.
QStringList AddressRowFields(const QString& kind) {
    QStringList fields;
    if (kind == PersonKind) {
        fields << QStringLiteral("FirstName") << QStringLiteral("SpouseName")
               << QStringLiteral("LastName") << QStringLiteral("Company") << QStringLiteral("SSN")
               << QStringLiteral("Internet");
    } else {
        fields << QStringLiteral("BusinessName") << QStringLiteral("AccountNumber")
               << QStringLiteral("ContactPerson");
    }
    fields << QStringLiteral("Email") << QStringLiteral("AddressOne")
           << QStringLiteral("AddressTwo") << QStringLiteral("CityStateZipCountry")
           << QStringLiteral("PlannerNotes");
    for (int n = 1; n <= 6; ++n) {
        fields << QStringLiteral("PhoneNumber%1").arg(n);
    }
    for (int n = 1; n <= 6; ++n) {
        fields << QStringLiteral("PhoneType%1").arg(n);
    }
    return fields;
}

// The address row of the source's current record. Copied fields keep their Null.
bool AddressRowValues(const Recordset& source, const QString& kind, const SpouseLookup& spouses,
                      QVariantList* values, Error* error) {
    Error e;
    auto copy = [&](const QString& field) { return source.Value(field, &e); };
    auto text = [&](const QString& field) { return source.Text(field, &e); };

    QVariantList row;
    if (kind == PersonKind) {
        const QVariant id = copy(QStringLiteral("ID"));
        const std::optional<QString> spouse =
            id.isNull() ? std::nullopt : spouses.Find(id.toLongLong());
        const AddressNames names = AddressRowNames(text(QStringLiteral("FirstName")),
                                                   text(QStringLiteral("LastName")), spouse);
        row << names.FirstName << names.SpouseName << names.LastName
            << copy(QStringLiteral("Company")) << copy(QStringLiteral("SSN"))
            << copy(QStringLiteral("Internet"));
    } else {
        row << copy(QStringLiteral("BusinessName")) << copy(QStringLiteral("AccountNumber"))
            << copy(QStringLiteral("ContactPerson"));
    }
    row << copy(QStringLiteral("Email")) << copy(QStringLiteral("AddressOne"))
        << copy(QStringLiteral("AddressTwo"))
        << CityStateZipCountry(text(QStringLiteral("City")), text(QStringLiteral("State")),
                               text(QStringLiteral("ZipCode")), text(QStringLiteral("Country")))
        << copy(QStringLiteral("PlannerNotes"));
    for (int n = 1; n <= 6; ++n) {
        row << copy(QStringLiteral("PhoneNumber%1").arg(n));
    }
    for (int n = 1; n <= 6; ++n) {
        row << PhoneTypeTag(text(QStringLiteral("PhoneType%1").arg(n)));
    }
    if (e.IsSet()) {
        if (error) {
            *error = e;
        }
        return false;
    }
    *values = std::move(row);
    return true;
}

// Shows the error box and answers false, so a writer can give up in one statement.
bool Fail(AppFrame& app, const Error& error) {
    app.ShowError(error);
    return false;
}

bool IsMemoGiven(const QVariant& memo) {
    return !memo.isNull() && !memo.toString().isEmpty();
}

} // namespace

bool LoadSpouses(AppFrame& app, const QString& recordKind, SpouseLookup* spouses) {
    Recordset rs;
    if (!app.OpenRecordSet(rs, SpouseSql, QStringLiteral("Snapshot"), recordKind)) {
        return false;
    }
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        // The same person as a find by "PersonID = " + ID would match; Null matches none.
        bool isNumber = false;
        const double personId = rs.Value(QStringLiteral("PersonID")).toDouble(&isNumber);
        if (isNumber && std::isfinite(personId) && personId == std::floor(personId)) {
            spouses->Add(qint64(personId), rs.Text(QStringLiteral("FirstName")));
        }
    }
    return true;
}

bool FillAddressData(AppFrame& app, const QString& group, const QString& printTable,
                     bool leftSide) {
    const LetterBounds bounds = LetterGroupBounds(group);
    QString sql;
    if (printTable == PersonKind) {
        sql = QStringLiteral("Select * from Person Where LastName > ? AND LastName < ? AND "
                             "AddressList = 1 ORDER BY LastName, FirstName, Company");
    } else if (printTable == BusinessKind) {
        sql = QStringLiteral("Select * from Business Where BusinessName > ? AND BusinessName < ? "
                             "AND AddressList = 1 ORDER BY BusinessName, ContactPerson");
    } else {
        return false;
    }

    Error error;
    FillScope scope(app.Db);
    if (!scope.Begin(&error)) {
        return Fail(app, error);
    }
    Recordset source;
    if (!app.OpenRecordSet(source, sql, {bounds.Lower, bounds.Upper}, QStringLiteral("Snapshot"),
                           QStringLiteral("Print"))) {
        return false;
    }
    if (!WriteAddressRows(app, source, printTable, group, leftSide)) {
        return false;
    }
    source.Close();
    if (!scope.Commit(&error)) {
        return Fail(app, error);
    }
    return true;
}

bool WriteAddressRows(AppFrame& app, Recordset& source, const QString& printTable,
                      const QString& letters, bool leftSide) {
    app.BusyCursor();
    if (!IsAddressKind(printTable)) {
        return Fail(app, UnknownKind(printTable));
    }
    const QString page = QStringLiteral("TempDayPlanner") + printTable;
    const SideLetters side = SideLettersFor(letters, leftSide);

    Error error;
    FillScope scope(app.Db);
    if (!scope.Begin(&error) || !EmptyWorkTable(app.Db, page, &error)) {
        return Fail(app, error);
    }

    if (source.RecordCount() == 0) {
        RowWriter lettersOnly(app.Db, page, {LLetters, RLetters});
        if (!lettersOnly.Prepare(&error) ||
            !lettersOnly.Insert({side.LLetters, side.RLetters}, &error) || !scope.Commit(&error)) {
            return Fail(app, error);
        }
        return true;
    }

    SpouseLookup spouses;
    if (printTable == PersonKind && !LoadSpouses(app, QStringLiteral("DayPlanner"), &spouses)) {
        return false;
    }
    QStringList fields = AddressRowFields(printTable);
    fields << LLetters << RLetters;
    RowWriter writer(app.Db, page, fields);
    if (!writer.Prepare(&error)) {
        return Fail(app, error);
    }
    QVariantList values;
    for (source.MoveFirst(); !source.IsEOF(); source.MoveNext()) {
        if (!AddressRowValues(source, printTable, spouses, &values, &error)) {
            return Fail(app, error);
        }
        values << side.LLetters << side.RLetters;
        if (!writer.Insert(values, &error)) {
            return Fail(app, error);
        }
    }
    if (!scope.Commit(&error)) {
        return Fail(app, error);
    }
    return true;
}

bool AddAddressPageRow(AppFrame& app, Recordset& source, Recordset& page, const QString& kind,
                       const QString& side, const QString& letters, const SpouseLookup* spouses) {
    const QString letterField = side == QLatin1String("Left") ? RLetters : LLetters;
    Error error;
    auto addRow = [&](const QStringList& fields, const QVariantList& values) {
        if (!page.AddNew(&error)) {
            return Fail(app, error);
        }
        for (int i = 0; i < fields.size(); ++i) {
            if (!page.SetValue(fields.at(i), values.at(i), &error)) {
                page.CancelUpdate();
                return Fail(app, error);
            }
        }
        if (!page.Update(&error)) {
            page.CancelUpdate();
            return Fail(app, error);
        }
        return true;
    };

    if (kind == NoRecordsKind) {
        return addRow({letterField}, {letters});
    }
    if (!IsAddressKind(kind)) {
        return Fail(app, UnknownKind(kind));
    }
    SpouseLookup ownSpouses;
    if (kind == PersonKind && !spouses) {
        if (!LoadSpouses(app, QStringLiteral("Print"), &ownSpouses)) {
            return false;
        }
        spouses = &ownSpouses;
    }
    QVariantList values;
    if (!AddressRowValues(source, kind, spouses ? *spouses : ownSpouses, &values, &error)) {
        return Fail(app, error);
    }
    QStringList fields = AddressRowFields(kind);
    fields << letterField;
    values << letters;
    return addRow(fields, values);
}

bool FillBirthdayData(AppFrame& app, const QString& month) {
    Error error;
    FillScope scope(app.Db);
    if (!scope.Begin(&error)) {
        return Fail(app, error);
    }
    Recordset persons;
    if (!app.OpenRecordSet(persons, QStringLiteral("Select * from Person Where BirthMonth = ?"),
                           {month}, QStringLiteral("Snapshot"), QStringLiteral("Print"))) {
        return false;
    }
    Recordset dependents;
    if (!app.OpenRecordSet(dependents,
                           QStringLiteral("Select * from Dependent Where BirthMonth = ?"), {month},
                           QStringLiteral("Snapshot"), QStringLiteral("Print"))) {
        return false;
    }
    if (!WriteBirthdayRows(app, persons, dependents, month)) {
        return false;
    }
    dependents.Close();
    persons.Close();
    if (!scope.Commit(&error)) {
        return Fail(app, error);
    }
    return true;
}

bool WriteBirthdayRows(AppFrame& app, Recordset& persons, Recordset& dependents,
                       const QString& month) {
    app.BusyCursor();
    Error error;
    FillScope scope(app.Db);
    if (!scope.Begin(&error) || !EmptyWorkTable(app.Db, PersonPage, &error)) {
        return Fail(app, error);
    }
    if (persons.RecordCount() == 0 && dependents.RecordCount() == 0) {
        RowWriter monthOnly(app.Db, PersonPage, {QStringLiteral("BirthMonth")});
        if (!monthOnly.Prepare(&error) || !monthOnly.Insert({month}, &error) ||
            !scope.Commit(&error)) {
            return Fail(app, error);
        }
        return true;
    }

    RowWriter writer(app.Db, PersonPage,
                     {QStringLiteral("ConcatenatedName"), QStringLiteral("BirthMonth"),
                      QStringLiteral("BirthDate"), QStringLiteral("BirthYear")});
    if (!writer.Prepare(&error)) {
        return Fail(app, error);
    }
    for (Recordset* source : {&persons, &dependents}) {
        for (source->MoveFirst(); !source->IsEOF(); source->MoveNext()) {
            const QVariantList values{SimpleName(source->Text(QStringLiteral("FirstName"), &error),
                                                 source->Text(QStringLiteral("LastName"), &error)),
                                      source->Value(QStringLiteral("BirthMonth"), &error),
                                      source->Value(QStringLiteral("BirthDate"), &error),
                                      source->Value(QStringLiteral("BirthYear"), &error)};
            if (error.IsSet() || !writer.Insert(values, &error)) {
                return Fail(app, error);
            }
        }
    }
    if (!scope.Commit(&error)) {
        return Fail(app, error);
    }
    return true;
}

bool FillMemoData(AppFrame& app) {
    Error error;
    FillScope scope(app.Db);
    if (!scope.Begin(&error)) {
        return Fail(app, error);
    }
    Recordset persons;
    Recordset businesses;
    Recordset dependents;
    const QString snapshot = QStringLiteral("Snapshot");
    const QString print = QStringLiteral("Print");
    if (!app.OpenRecordSet(persons, QStringLiteral("Select FirstName, LastName, Memo from Person"),
                           snapshot, print) ||
        !app.OpenRecordSet(businesses, QStringLiteral("Select BusinessName, Memo from Business"),
                           snapshot, print) ||
        !app.OpenRecordSet(dependents,
                           QStringLiteral("Select FirstName, LastName, Memo from Dependent"),
                           snapshot, print)) {
        return false;
    }
    if (!WriteMemoRows(app, persons, businesses, dependents)) {
        return false;
    }
    dependents.Close();
    businesses.Close();
    persons.Close();
    if (!scope.Commit(&error)) {
        return Fail(app, error);
    }
    return true;
}

bool WriteMemoRows(AppFrame& app, Recordset& persons, Recordset& businesses,
                   Recordset& dependents) {
    app.BusyCursor();
    Error error;
    FillScope scope(app.Db);
    if (!scope.Begin(&error) || !EmptyWorkTable(app.Db, BusinessPage, &error)) {
        return Fail(app, error);
    }

    RowWriter scratch(app.Db, BusinessPage,
                      {QStringLiteral("BusinessName"), QStringLiteral("Memo")});
    if (!scratch.Prepare(&error)) {
        return Fail(app, error);
    }
    const QString memoField = QStringLiteral("Memo");
    auto gather = [&](Recordset& source, bool isBusiness) {
        for (source.MoveFirst(); !source.IsEOF(); source.MoveNext()) {
            const QVariant memo = source.Value(memoField, &error);
            if (error.IsSet()) {
                return false;
            }
            if (!IsMemoGiven(memo)) {
                continue;
            }
            const QVariant name =
                isBusiness ? source.Value(QStringLiteral("BusinessName"), &error)
                           : QVariant(SortedName(source.Text(QStringLiteral("FirstName"), &error),
                                                 source.Text(QStringLiteral("LastName"), &error)));
            if (error.IsSet() || !scratch.Insert({name, memo}, &error)) {
                return false;
            }
        }
        return true;
    };
    if (!gather(persons, false) || !gather(businesses, true) || !gather(dependents, false)) {
        return Fail(app, error);
    }

    Recordset sorted;
    if (!app.OpenRecordSet(
            sorted,
            QStringLiteral(
                "Select BusinessName, Memo from TempDayPlannerBusiness ORDER BY BusinessName"),
            QStringLiteral("Snapshot"), QStringLiteral("DayPlanner"))) {
        return false;
    }
    if (!EmptyWorkTable(app.Db, NotesTable, &error)) {
        return Fail(app, error);
    }
    RowWriter notes(app.Db, NotesTable, {QStringLiteral("Name"), memoField});
    if (!notes.Prepare(&error)) {
        return Fail(app, error);
    }
    for (sorted.MoveFirst(); !sorted.IsEOF(); sorted.MoveNext()) {
        if (!notes.Insert({sorted.Value(QStringLiteral("BusinessName")), sorted.Value(memoField)},
                          &error)) {
            return Fail(app, error);
        }
    }
    if (!scope.Commit(&error)) {
        return Fail(app, error);
    }
    return true;
}

} // namespace zuk
