/*
 * Asks for file names through Qt's own open and save dialogs and passes their answers on
 * unchanged; one chooser, built on first use, is shared by those who call Instance.
 */
#include "app/FileChooser.h"

#include <QFileDialog>

namespace zuk {

QString DialogFileChooser::OpenFileName(QWidget* parent, const QString& caption,
                                        const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString DialogFileChooser::SaveFileName(QWidget* parent, const QString& caption,
                                        const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

DialogFileChooser& DialogFileChooser::Instance() {
    static DialogFileChooser chooser;
    return chooser;
}

} // namespace zuk
