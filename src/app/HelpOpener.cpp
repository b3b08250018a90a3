/*
 * Shows a help topic in the browser by way of a small forwarding page. Open checks that the help
 * file exists, builds its address with the topic's anchor and writes the page to the user's cache
 * folder. If the page cannot be written or opened, the address is tried directly, and an error is
 * reported only when that fails too.
 */
#include "app/HelpOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace zuk {

QString HelpAnchor(int context) {
    return context == 0 ? QStringLiteral("contents") : QStringLiteral("topic%1").arg(context);
}

// Desktop openers often drop the fragment of a local file, so the browser is handed a small
// page that forwards to the topic.
bool BrowserHelpOpener::Open(const QString& helpFile, int context, QString* error) {
    const QFileInfo info(helpFile);
    if (!info.isFile()) {
        if (error) {
            *error = tr("the help file '%1' was not found").arg(QDir::toNativeSeparators(helpFile));
        }
        return false;
    }
    QUrl target = QUrl::fromLocalFile(info.absoluteFilePath());
    target.setFragment(HelpAnchor(context));

    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    folder += QStringLiteral("/quorvane/help");
    QDir().mkpath(folder);
    // One page per topic, written over on each use: context 7 gives topic7.html.
    const QString forward = folder + QStringLiteral("/%1.html").arg(HelpAnchor(context));
    const QString href = target.toString(QUrl::FullyEncoded).toHtmlEscaped();
    QSaveFile page(forward);
    if (page.open(QIODevice::WriteOnly)) {
        page.write(
            QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                           "<meta http-equiv=\"refresh\" content=\"0; url=%1\">"
                           "<title>%2</title></head><body><p><a href=\"%1\">%3</a></p>"
                           "</body></html>\n")
                .arg(href, tr("Help").toHtmlEscaped(), tr("Open the help topic").toHtmlEscaped())
                .toUtf8());
        // QSaveFile puts the page in place only on commit, so the browser is not started on a
        // half-written one.
        if (page.commit() && QDesktopServices::openUrl(QUrl::fromLocalFile(forward))) {
            return true;
        }
    }
    if (QDesktopServices::openUrl(target)) {
        return true;
    }
    if (error) {
        *error = tr("no web browser could be started to show '%1'")
                     .arg(QDir::toNativeSeparators(helpFile));
    }
    return false;
}

} // namespace zuk
