#pragma once

#include <QString>

namespace zuk {

// A numbered error as the error box shows it: "Error " + Message + ": " + Description.
struct Error {
    int Number = 0;
    QString Message;     // short text; the number as text unless set otherwise
    QString Description; // what went wrong, in words a user understands

    Error() = default;
    Error(int number, QString description, QString message = {})
        : Number(number), Message(message.isEmpty() ? QString::number(number) : std::move(message)),
          Description(std::move(description)) {}

    bool IsSet() const { return Number != 0; }
    void Clear() { *this = Error(); }
};

// Error numbers of the database layer.
namespace ErrorNumber {
inline constexpr int Generic = 3000;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int DiskError = 3043;
inline constexpr int DiskFull = 3026;
inline constexpr int ReadOnly = 3027;
inline constexpr int RuleViolation = 3317;
inline constexpr int InvalidPath = 3044;
inline constexpr int CannotOpen = 3051;
inline constexpr int SyntaxError = 3075;
inline constexpr int RecordDeleted = 3167;
inline constexpr int Locked = 3218;
inline constexpr int ItemNotFound = 3265;
inline constexpr int Corrupt = 3343;
inline constexpr int NotUpdatable = 3326;
inline constexpr int NewerSchema = 3344;
inline constexpr int NotABook = 3049;     // empty, or a database of another program
inline constexpr int BookInUse = 3045;    // another program holds the book's lock
inline constexpr int FileTooLarge = 3048; // beyond the file-size limit
inline constexpr int InvalidOperation = 3219;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int TypeMismatch = 13;
inline constexpr int HelpFailed = 32001;
inline constexpr int SettingsNotSaved = 32002;
inline constexpr int SettingsUnreadable = 32003;
} // namespace ErrorNumber

} // namespace zuk
