#pragma once

#include <QString>
#include <memory>
#include <optional>

class QMessageBox;
class QWidget;

namespace zuk {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Yes, No };

// Every message box, input box and beep goes through one prompter, so tests can script them.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) = 0;
    // nullopt when the user cancels the box
    virtual std::optional<QString> Input(const QString& prompt, const QString& title,
                                         const QString& defaultText = {}) = 0;
    virtual void Beep() = 0;
};

// The box MessageBoxPrompter::Ask shows, not shown yet; a long line of its text is not wrapped
// short of the width the screen allows.
std::unique_ptr<QMessageBox> MakeMessageBox(const QString& text, const QString& title,
                                            Buttons buttons, Icon icon, QWidget* parent);

// The real boxes: QMessageBox and QInputDialog over the active window.
class MessageBoxPrompter : public Prompter {
public:
    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) override;
    std::optional<QString> Input(const QString& prompt, const QString& title,
                                 const QString& defaultText = {}) override;
    void Beep() override;
};

} // namespace zuk
