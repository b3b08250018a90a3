#pragma once

#include <QCoreApplication>
#include <QString>

namespace zuk {

// Opens the help file at a topic in the user's browser. Context 0 is the contents page.
class HelpOpener {
public:
    virtual ~HelpOpener() = default;
    // false with a reason in *error when the help could not be opened
    virtual bool Open(const QString& helpFile, int context, QString* error) = 0;
};

// The anchor of a context number inside the help file ("topic7", "contents").
QString HelpAnchor(int context);

class BrowserHelpOpener : public HelpOpener {
    Q_DECLARE_TR_FUNCTIONS(BrowserHelpOpener)

public:
    bool Open(const QString& helpFile, int context, QString* error) override;
};

} // namespace zuk
