#pragma once

#include "data/Error.h"

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace zuk {

// A file written whole or not at all: the bytes go to a new file beside the target, which is
// synced and then renamed over it, so a reader sees the old file or the new one, never a part.
// A symbolic link is followed and its target replaced; the link itself stays. A target that
// exists but is not a regular file (a device, a FIFO, a folder) is refused before anything is
// written. Every failure says why in the user's words, naming the file as it was given.
class AtomicFile {
public:
    // How far Commit waits for the disk: the new file's content always; the folder's record of
    // the new name too, unless a lost rename (the old file whole after a power cut) is fine, as
    // for a file rewritten at every small change.
    enum class Sync { FileAndFolder, FileOnly };

    // mode: the permissions of a file made new; a replaced file keeps its own.
    explicit AtomicFile(QString path, mode_t mode = 0600, Sync sync = Sync::FileAndFolder);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(Error* error);
    bool Write(const char* data, qsizetype size, Error* error);
    bool Write(const QByteArray& data, Error* error) {
        return Write(data.constData(), data.size(), error);
    }
    // Syncs the new file and puts it in the target's place.
    bool Commit(Error* error);
    // Removes the new file; the target stays as it was.
    void Cancel();

    QString Path() const { return path_; }
    // The file that is replaced: the path with its links followed.
    QString Target() const { return target_; }

    // The whole of data as the file at path.
    static bool WriteWhole(const QString& path, const QByteArray& data, Error* error,
                           mode_t mode = 0600, Sync sync = Sync::FileAndFolder);
    // The path with every symbolic link followed (the last part need not exist); false with
    // the reason when the links go round in a circle or cannot be read.
    static bool ResolveLinks(const QString& path, QString* resolved, Error* error);

private:
    QString path_;
    QString target_;
    QString temp_;
    mode_t mode_;
    Sync sync_;
    int fd_ = -1;
};

} // namespace zuk
