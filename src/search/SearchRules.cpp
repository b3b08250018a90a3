#include "search/SearchRules.h"

#include "app/AppFrame.h"
#include "data/TextRules.h"
#include "main/frmMain.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace zuk {

QString MatchSql(const QString& field, const QString& pattern, QVariantList* params) {
    QString sql;
    if (const char32_t first = TextPattern(pattern).LeadingAsciiLiteral()) {
        // A match begins with that character in either case, or with a character outside
        // ASCII (which may fold to it): the field's index finds those rows, and only they are
        // compared.
        sql = QStringLiteral("(%1 COLLATE NOCASE >= ? AND %1 COLLATE NOCASE < ? OR "
                             "%1 COLLATE NOCASE >= ?) AND ")
                  .arg(field);
        *params << QString(QChar(first)) << QString(QChar(first + 1)) << QString(QChar(0x80));
    }
    *params << pattern;
    return sql + QStringLiteral("zuk_matches(%1, ?)").arg(field);
}

QString OrderSql(const QString& clause) {
    const qsizetype blank = clause.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        return NameOrderSql(clause);
    }
    return NameOrderSql(clause.left(blank)) + clause.mid(blank);
}

bool BringOntoMain(frmMain& main, bool person, qint32 id) {
    QLineEdit* box = person ? main.txtID : main.txtBusinessID;
    const QString before = box->text();
    main.RetrieveRecord = true;
    box->setText(QString::number(id));
    main.RetrieveRecord = false;
    const AppFrame& app = main.App();
    const std::vector<qint32>& ids = person ? app.PersonIds : app.BusinessIds;
    const qint32 position = person ? main.PersonIndex : main.BusinessIndex;
    if (position >= 0 && size_t(position) < ids.size() && ids[size_t(position)] == id) {
        return true;
    }
    box->setText(before); // RetrieveRecord is off: only the text goes back
    return false;
}

QString DependentMarker() {
    return QCoreApplication::translate("SearchRules", "(Dependent)");
}

QString DependentMessage(const QString& dependentFirst, const QString& dependentLast,
                         const frmMain& main) {
    return QCoreApplication::translate("SearchRules", "%1 %2 is a dependent of %3 %4.")
        .arg(dependentFirst, dependentLast, main.txtFirstName->text(), main.txtLastName->text());
}

} // namespace zuk
