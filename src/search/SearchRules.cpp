#include "search/SearchRules.h"

#include "main/frmMain.h"

#include <QLineEdit>

namespace zuk {

QString LikePattern(const QString& pattern) {
    QString like;
    like.reserve(pattern.size() + 8);
    for (const QChar c : pattern) {
        switch (c.unicode()) {
        case '*':
            like += QLatin1Char('%');
            break;
        case '?':
            like += QLatin1Char('_');
            break;
        case '%':
        case '_':
        case '\\':
            like += QLatin1Char('\\');
            like += c;
            break;
        default:
            like += c;
            break;
        }
    }
    return like;
}

void BringOntoMain(frmMain& main, bool person, qint32 id) {
    main.RetrieveRecord = true;
    (person ? main.txtID : main.txtBusinessID)->setText(QString::number(id));
    main.RetrieveRecord = false;
}

QString DependentMessage(const QString& dependentFirst, const QString& dependentLast,
                         const frmMain& main) {
    return dependentFirst + QLatin1Char(' ') + dependentLast +
           QStringLiteral(" is a dependent of ") + main.txtFirstName->text() + QLatin1Char(' ') +
           main.txtLastName->text() + QLatin1Char('.');
}

} // namespace zuk
