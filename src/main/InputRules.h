#pragma once

#include <QString>
#include <optional>

namespace zuk {

// The record boxes of the main screen that share the text-field rules.
enum class TextField {
    FirstName,
    MiddleName,
    LastName,
    BusinessName,
    ContactPerson,
    AccountNumber,
    AddressOne,
    AddressTwo,
    City,
    State,
    ZipCode,
    Country
};

// What a rule made of a change: the text to show, and whether it replaced what was typed
// (the caret then goes to the end of the text). Every change the user makes is marked,
// also one that was refused.
struct RuleResult {
    QString text;
    bool replaced = false;
    bool operator==(const RuleResult&) const = default;
};

// True when the whole text reads as a number: 7, -12, 3.5, 1E3, 1,000, &H1F. Not "", "3rd".
bool IsNumeric(const QString& text);

// The length limit of a field.
int FieldLimit(TextField field);

// A change of a text field from `last` (its last accepted text) to `typed`.
RuleResult ApplyTextRules(TextField field, const QString& last, const QString& typed,
                          bool american);

// A change of a phone box.
inline constexpr int PhoneLimit = 14;
RuleResult ApplyPhoneRules(const QString& last, const QString& typed, bool american);

// Backspace pressed in a phone box holding `current`: the text that replaces it when the key
// removes inserted punctuation (the key itself then deletes nothing), or nullopt when the key
// works as usual.
std::optional<QString> PhoneBackspace(const QString& current, const QString& last, bool american);

} // namespace zuk
