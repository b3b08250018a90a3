#pragma once

#include "sync/DavClient.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace zuk {
class Database;
class Progress;
} // namespace zuk

namespace zuk::sync {

struct SyncOptions {
    QUrl server; // the URL the user gave: the server, or its address book
    QString user;
    QString password;
    QByteArray trustedCertificate; // SHA-256 in hexadecimal, or empty
    QString bookName;              // the name of an address book made on the server
    int timeoutMs = 120000;
    int collectionTimeoutMs = 15 * 60 * 1000; // for an answer that names every card
    int batch = 250;                          // cards asked for in one request
};

// What a sync did.
struct SyncSummary {
    QString collection; // the address book synced with
    int uploaded = 0;   // cards sent: new or changed here
    int downloaded = 0; // records added from the server
    int updated = 0;    // records changed from the server
    int deletedHere = 0;
    int deletedThere = 0;
    QStringList conflicts; // the records changed on both sides, by name
    QStringList notes;     // what else the user should know, a line each
    int shortened = 0;     // records from the server with values beyond the entry limits
    bool cancelled = false;
    QString error;      // why the sync stopped before its end; empty when it ended
    HttpResult failure; // the exchange that stopped it, when one did
    bool bookChanged = false;

    // The summary for the user: the counts, the conflicts, the notes.
    QString Text() const;

    Q_DECLARE_TR_FUNCTIONS(Sync)
};

// One two-way sync of the open book with its address book on the server. The caller holds
// the book's lock. Every change is written in one transaction with the sync state that
// describes it, so a sync ended at any point (even by kill -9) is finished by the next one
// with nothing lost and nothing twice. False when it stopped early (error or cancel); what
// was done up to there is kept.
bool Synchronize(Database& db, const SyncOptions& options, Progress* progress,
                 SyncSummary* summary);

// The file name of a new card on the server for a UID.
QString CardFileName(const QString& uid);

} // namespace zuk::sync
