/*
 * Lets permission tests work under root by giving the files to an ordinary user and running the
 * check as that user. Restriction calls GiveAway before it takes a right away, and Run then
 * executes the check in a forked child. Without root, both work directly as the current user.
 */
#include "common/Unprivileged.h"

#include <QDirIterator>
#include <QFile>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Unprivileged {

bool IsRoot() {
    return ::geteuid() == 0;
}

bool GiveAway(const QString& path) {
    if (!IsRoot()) {
        return true;
    }
    bool ok = ::chown(QFile::encodeName(path).constData(), Uid, Gid) == 0;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // chown stands before "&& ok" so that it still runs for the remaining entries after one
        // has failed.
        ok = ::chown(QFile::encodeName(it.next()).constData(), Uid, Gid) == 0 && ok;
    }
    return ok;
}

Restriction::Restriction(const QString& dir, const QString& file, Kind kind)
    : dir_(QFile::encodeName(dir)), file_(QFile::encodeName(file)) {
    if (!GiveAway(dir)) {
        return;
    }
    switch (kind) {
    case Kind::ReadOnlyFile:
        valid_ = ::chmod(file_.constData(), 0444) == 0;
        break;
    case Kind::UnreadableFile:
        valid_ = ::chmod(file_.constData(), 0200) == 0;
        break;
    case Kind::ReadOnlyDirectory:
        valid_ = ::chmod(dir_.constData(), 0555) == 0;
        break;
    }
}

Restriction::~Restriction() {
    ::chmod(dir_.constData(), 0700);
    ::chmod(file_.constData(), 0600);
}

int Run(const std::function<int()>& fn) {
    if (!IsRoot()) {
        return fn();
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        // The user id goes last: once it is dropped, the process may no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(Gid) != 0 || ::setuid(Uid) != 0) {
            ::_exit(255);
        }
        ::_exit(fn() & 0xff);
    }
    int status = 0;
    // A child killed by a signal has no exit code and counts as not run.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace Unprivileged
