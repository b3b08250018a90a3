#include "reports/Labels.h"

#include "app/AppFrame.h"
#include "reports/LabelRows.h"
#include "reports/WorkTableWriter.h"

namespace zuk {

QString LabelSelectionSql(const QString& printTable, bool allGroups, const QString& group,
                          QVariantList* bounds) {
    const bool persons = printTable == QLatin1String("Person");
    QString sql =
        persons ? QStringLiteral("Select * from Person") : QStringLiteral("Select * from Business");
    const QString key = persons ? QStringLiteral("LastName") : QStringLiteral("BusinessName");
    const QString order = persons ? QStringLiteral(" ORDER BY LastName, FirstName")
                                  : QStringLiteral(" ORDER BY BusinessName");
    bounds->clear();
    if (allGroups) {
        return sql + QStringLiteral(" Where AddressList = 1") + order;
    }
    // The group's first character and its last followed by "ZZZZZ", as bound values.
    *bounds << group.left(1) << group.right(1) + QStringLiteral("ZZZZZ");
    return sql + QStringLiteral(" Where %1 > ? AND %1 < ? AND AddressList = 1").arg(key) + order;
}

bool WriteAllLabelRows(AppFrame& app, const QString& printTable, Recordset& selection,
                       const SpouseLookup& spouses) {
    const QString table = LabelTable(printTable);
    Error error;
    FillScope scope(app.Db);
    if (!scope.Begin(&error) || !EmptyWorkTable(app.Db, table, &error)) {
        app.ShowError(error);
        return false;
    }
    RowWriter writer(app.Db, table, LabelRowFields(printTable));
    if (!writer.Prepare(&error)) {
        app.ShowError(error);
        return false;
    }
    QVariantList values;
    for (selection.MoveFirst(); !selection.IsEOF(); selection.MoveNext()) {
        if (!LabelRowValues(selection, printTable, spouses, 1, &values, &error) ||
            !writer.Insert(values, &error)) {
            app.ShowError(error); // the table stays as it was
            return false;
        }
    }
    if (!scope.Commit(&error)) {
        app.ShowError(error);
        return false;
    }
    return true;
}

} // namespace zuk
