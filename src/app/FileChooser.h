#pragma once

#include <QString>

class QWidget;

namespace zuk {

// Every file dialog goes through one chooser, so tests can answer it. An empty name is a
// cancelled dialog.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QString OpenFileName(QWidget* parent, const QString& caption,
                                 const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter) = 0;
};

// The platform's file dialogs.
class DialogFileChooser : public FileChooser {
public:
    QString OpenFileName(QWidget* parent, const QString& caption, const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
    static DialogFileChooser& Instance();
};

} // namespace zuk
