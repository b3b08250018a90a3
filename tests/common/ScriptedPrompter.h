#pragma once

#include "app/HelpOpener.h"
#include "app/Prompter.h"

#include <QList>
#include <QString>
#include <deque>
#include <optional>

// One message box, input box or beep as the program asked for it.
struct PromptCall {
    enum class Kind { Ask, Input, Beep };
    Kind kind = Kind::Ask;
    QString text;
    QString title;
    zuk::Buttons buttons = zuk::Buttons::Ok;
    zuk::Icon icon = zuk::Icon::None;
};

// Answers boxes from a queue and records every call. A box with no answer queued fails the
// running test (an Ok-only box is answered Ok unless StrictOk is set).
class ScriptedPrompter : public zuk::Prompter {
public:
    zuk::Answer Ask(const QString& text, const QString& title, zuk::Buttons buttons,
                    zuk::Icon icon) override;
    std::optional<QString> Input(const QString& prompt, const QString& title,
                                 const QString& defaultText = {}) override;
    void Beep() override;

    void QueueAnswer(zuk::Answer answer) { answers_.push_back(answer); }
    // nullopt answers as Cancel
    void QueueInput(const std::optional<QString>& text) {
        inputs_.push_back({!text.has_value(), text.value_or(QString())});
    }
    void Reset();

    // The boxes asked (message and input boxes, not beeps)
    QList<PromptCall> Boxes() const;
    QList<PromptCall> calls;
    int beeps = 0;
    bool StrictOk = false;
    bool AllAnswersUsed() const { return answers_.empty() && inputs_.empty(); }

private:
    std::deque<zuk::Answer> answers_;
    struct InputAnswer {
        bool cancel;
        QString text;
    };
    std::deque<InputAnswer> inputs_;
};

// Records the help topics opened; answers with Result.
class RecordingHelpOpener : public zuk::HelpOpener {
public:
    bool Open(const QString& helpFile, int context, QString* error) override;
    struct Call {
        QString file;
        int context;
    };
    QList<Call> calls;
    bool Result = true;
    QList<int> Contexts() const;
};
