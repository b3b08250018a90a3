#pragma once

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
// Runs fn and returns what it returned (0..255); -1 when the child could not be run.
int Run(const std::function<int()>& fn);

} // namespace Unprivileged
