#pragma once

#include "data/Error.h"

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zuk {
class Database;
}

namespace zuk::sync {

// What the book knows of one card on the server since the last sync.
struct SyncItem {
    QString href;
    QString uid;
    QString kind;    // "Person", "Business", "Dependent", or "Pending"
    QByteArray etag; // empty when the server gave none
    QByteArray hash; // ContentHash of the record as it was synced
    bool hasCard = false;
};
inline const QString PendingKind = QStringLiteral("Pending");

// The sync state in the book (tables SyncCollection and SyncItem). Every write goes into the
// caller's transaction, with the records it describes.
class SyncState {
public:
    explicit SyncState(Database& db) : db_(db) {}

    bool Load(Error* error);

    QString server;                    // the URL the user gave
    QString collection;                // the address book's URL found from it
    QString token;                     // the sync-token of the last finished sync, or empty
    QHash<QString, SyncItem> items;    // by href
    QHash<QString, QString> hrefOfUid; // by UID

    bool SaveCollection(Error* error);
    // Forgets every card: the book is synced with another address book now.
    bool Reset(Error* error);
    // Stores the item; card: nullptr keeps the stored one, empty drops it.
    bool Put(const SyncItem& item, const QByteArray* card, Error* error);
    bool Drop(const QString& href, Error* error);
    // The stored card of an item, or empty.
    QByteArray Card(const QString& href, Error* error);

private:
    Database& db_;
};

} // namespace zuk::sync
