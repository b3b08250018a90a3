#include "search/SearchRules.h"

#include "app/AppFrame.h"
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

QString DependentMessage(const QString& dependentFirst, const QString& dependentLast,
                         const frmMain& main) {
    return dependentFirst + QLatin1Char(' ') + dependentLast +
           QStringLiteral(" is a dependent of ") + main.txtFirstName->text() + QLatin1Char(' ') +
           main.txtLastName->text() + QLatin1Char('.');
}

} // namespace zuk
