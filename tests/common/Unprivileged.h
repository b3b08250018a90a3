#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Permission bits stop nothing for root. These run a check as an ordinary user: as root, in a
// child process that has dropped to the unprivileged user; otherwise in this process.
namespace Unprivileged {

// The user the checks run as when the tests run as root ("nobody").
inline constexpr unsigned Uid = 65534;
inline constexpr unsigned Gid = 65534;

bool IsRoot();
// Hands a path (and, for a directory, everything in it) to the unprivileged user when root.
bool GiveAway(const QString& path);
// Takes a right away from an address book for as long as it lives, after handing the book's
// directory to the unprivileged user; puts the rights back when it goes.
class Restriction {
public:
    enum class Kind { ReadOnlyFile, UnreadableFile, ReadOnlyDirectory };
    Restriction(const QString& dir, const QString& file, Kind kind);
    ~Restriction();
    Restriction(const Restriction&) = delete;
    Restriction& operator=(const Restriction&) = delete;
    bool IsValid() const { return valid_; }

private:
    QByteArray dir_;
    QByteArray file_;
    bool valid_ = false;
};

// Runs fn and returns what it returned (0..255); -1 when the child could not be run.
int Run(const std::function<int()>& fn);

} // namespace Unprivileged
