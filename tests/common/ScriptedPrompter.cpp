/*
 * Stands in for the user and the help viewer: each request is recorded in calls, then answered
 * from what the test set up beforehand. Message boxes and input boxes have separate queues, each
 * used in the order it was filled. A box that nobody prepared for fails the test but still gets an
 * answer, so the program can go on.
 */
#include "common/ScriptedPrompter.h"

#include <QTest>

zuk::Answer ScriptedPrompter::Ask(const QString& text, const QString& title, zuk::Buttons buttons,
                                  zuk::Icon icon) {
    calls.append({PromptCall::Kind::Ask, text, title, buttons, icon});
    // A queued answer goes to the next message box of whatever kind, so an Ok-only box uses one up
    // too.
    if (!answers_.empty()) {
        const zuk::Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    if (buttons == zuk::Buttons::Ok && !StrictOk) {
        return zuk::Answer::Ok;
    }
    // qFail only records the failure and returns, hence the Cancel after it.
    QTest::qFail(qPrintable(QStringLiteral("unexpected message box \"%1\": %2").arg(title, text)),
                 __FILE__, __LINE__);
    return zuk::Answer::Cancel;
}

std::optional<QString> ScriptedPrompter::Input(const QString& prompt, const QString& title,
                                               const QString&) {
    calls.append({PromptCall::Kind::Input, prompt, title, zuk::Buttons::OkCancel, zuk::Icon::None});
    if (!inputs_.empty()) {
        const InputAnswer a = inputs_.front();
        inputs_.pop_front();
        if (a.cancel) {
            return std::nullopt;
        }
        return a.text;
    }
    QTest::qFail(qPrintable(QStringLiteral("unexpected input box \"%1\": %2").arg(title, prompt)),
                 __FILE__, __LINE__);
    return std::nullopt;
}

void ScriptedPrompter::Beep() {
    ++beeps;
    calls.append({PromptCall::Kind::Beep, {}, {}, zuk::Buttons::Ok, zuk::Icon::None});
}

// StrictOk is a setting, not a record, and keeps its value.
void ScriptedPrompter::Reset() {
    calls.clear();
    beeps = 0;
    answers_.clear();
    inputs_.clear();
}

QList<PromptCall> ScriptedPrompter::Boxes() const {
    QList<PromptCall> boxes;
    for (const PromptCall& c : calls) {
        if (c.kind != PromptCall::Kind::Beep) {
            boxes.append(c);
        }
    }
    return boxes;
}

bool RecordingHelpOpener::Open(const QString& helpFile, int context, QString* error) {
    calls.append({helpFile, context});
    // The caller may pass no error; it is written only on failure.
    if (!Result && error) {
        *error = QStringLiteral("no web browser could be started");
    }
    return Result;
}

QList<int> RecordingHelpOpener::Contexts() const {
    QList<int> list;
    for (const Call& c : calls) {
        list.append(c.context);
    }
    return list;
}
