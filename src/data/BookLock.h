#pragma once

#include "data/Error.h"

#include <QString>

namespace zuk {

// The one writer of an address book: an exclusive lock on a small file beside the book
// ("ZUK.mdb-lock") that the operating system drops when the process ends, however it ends, so
// no lock outlives its program and none is ever deleted by hand. Within one process the lock
// is shared: every holder keeps it until it releases it, and the last release drops it.
// Another process is refused, and told which program holds the book.
class BookLock {
public:
    BookLock() = default;
    ~BookLock();
    BookLock(BookLock&& other) noexcept;
    BookLock& operator=(BookLock&& other) noexcept;
    BookLock(const BookLock&) = delete;
    BookLock& operator=(const BookLock&) = delete;

    // Takes the lock of the book file bookPath. False with ErrorNumber::BookInUse and a text
    // that names the program holding it, or with the reason the lock could not be taken.
    bool Acquire(const QString& bookPath, Error* error);
    void Release();
    bool IsHeld() const { return !key_.isEmpty(); }

    // How this process names itself to another that finds the book locked, such as
    // "the Quorvane Address Manager window"; the program's file name until set.
    static void SetHolderName(const QString& name);
    static QString HolderName();
    // The file beside the book that carries the lock.
    static QString LockFilePath(const QString& bookPath);
    // Whether this process holds the book's lock.
    static bool HeldHere(const QString& bookPath);

private:
    QString key_;
};

} // namespace zuk
