#pragma once

#include "common/ProgramRun.h"
#include "data/Database.h"
#include "sync/DavServer.h"
#include "sync/Sync.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QVariantMap>

// A new address book in a temporary folder, open, with helpers to fill it, look into it and
// sync it with an address book of a DavServer.
class TestBook {
public:
    TestBook();
    bool IsValid() const { return valid_; }
    QString Dir() const { return dir_.path(); }
    QString DbPath() const;

    zuk::Database db;
    // The book's lock goes with its connection: closed, another program may sync the book.
    void Close() { db.Close(); }
    bool Reopen();

    // Rows written as the screens write them; the book gives each its UID.
    qint64 AddPerson(const QString& first, const QString& last, const QVariantMap& fields = {});
    qint64 AddDependent(qint64 personId, const QString& first, const QString& last,
                        const QVariantMap& fields = {});
    qint64 AddBusiness(const QString& name, const QVariantMap& fields = {});
    void Set(const QString& table, qint64 id, const QString& field, const QVariant& value);
    void Delete(const QString& table, qint64 id);

    QVariant Value(const QString& sql, const QVariantList& params = {});
    int Count(const QString& sql, const QVariantList& params = {});
    QString Uid(const QString& table, qint64 id);
    // The sorted "First Last" of every person.
    QStringList PersonNames();

    zuk::sync::SyncOptions Options(const DavServer& server, const QUrl& book) const;
    zuk::sync::SyncSummary Sync(const DavServer& server, const QUrl& book, bool* ok = nullptr);

private:
    qint64 Insert(const QString& table, const QString& key, QVariantMap fields);
    QTemporaryDir dir_;
    bool valid_ = false;
};

// The program itself, on a book, with its own settings file; the environment without a
// session bus, so the password goes to the file beside the settings (with $ZUK_TEST_KEYRING
// set, the test's own session bus and keyring stay).
ProgramRun RunProgram(const QStringList& args, const QString& settingsPath,
                      const QByteArray& input = {}, int timeoutMs = 300000);
QProcessEnvironment ProgramEnvironment(const QString& settingsPath);
