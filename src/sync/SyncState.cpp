/*
 * Keeps the sync's bookkeeping both in the tables SyncCollection and SyncItem and in hashes that
 * mirror SyncItem. Load fills the members from the tables; after that Reset, Put and Drop run
 * their SQL first and touch the hashes once it has succeeded. items is keyed by href and hrefOfUid
 * leads from a UID back to its href, so the two must change together. Card bodies are not held in
 * memory: an item carries just hasCard, and Card reads the bytes on demand. A rollback by the
 * caller does not undo the hashes; Load brings them back in line.
 */
#include "sync/SyncState.h"

#include "data/Database.h"

#include <sqlite3.h>

namespace zuk::sync {

namespace {

QString TextAt(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // sqlite3_column_bytes comes after sqlite3_column_text, so that it counts the bytes of the
    // UTF-8 form. NULL becomes a null string.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

QByteArray BytesAt(sqlite3_stmt* stmt, int column) {
    const void* blob = sqlite3_column_blob(stmt, column);
    // SQLite returns a null pointer for NULL and for a zero-length blob, so both read as empty.
    // The bytes are copied because the pointer dies with the next step.
    return blob ? QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(stmt, column))
                : QByteArray();
}

// Empty bytes are stored as NULL, which lets Load tell from "Card IS NOT NULL" whether there is a
// card.
QVariant Blob(const QByteArray& bytes) {
    return bytes.isEmpty() ? QVariant() : QVariant(bytes);
}

} // namespace

bool SyncState::Load(Error* error) {
    server.clear();
    collection.clear();
    token.clear();
    items.clear();
    hrefOfUid.clear();
    sqlite3_stmt* stmt = db_.Prepare(
        QStringLiteral("SELECT Server, Url, SyncToken FROM SyncCollection WHERE ID = 1"), {},
        error);
    if (!stmt) {
        return false;
    }
    // A book without this row has never saved a collection: the three strings stay empty and
    // loading goes on.
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        server = TextAt(stmt, 0);
        collection = TextAt(stmt, 1);
        token = TextAt(stmt, 2);
    }
    sqlite3_finalize(stmt);
    stmt = db_.Prepare(QStringLiteral("SELECT Href, Uid, Kind, ETag, Hash, Card IS NOT NULL "
                                      "FROM SyncItem"),
                       {}, error);
    if (!stmt) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        SyncItem item;
        item.href = TextAt(stmt, 0);
        item.uid = TextAt(stmt, 1);
        item.kind = TextAt(stmt, 2);
        item.etag = TextAt(stmt, 3).toUtf8();
        item.hash = BytesAt(stmt, 4);
        item.hasCard = sqlite3_column_int(stmt, 5) != 0;
        // Filled before the item is given to std::move, after which its fields may not be relied
        // on.
        hrefOfUid.insert(item.uid, item.href);
        items.insert(item.href, std::move(item));
    }
    sqlite3_finalize(stmt);
    // The loop ends on any code but a row; SQLITE_DONE alone means that the whole table was read.
    if (rc != SQLITE_DONE) {
        *error = db_.LastError(rc);
        return false;
    }
    return true;
}

bool SyncState::SaveCollection(Error* error) {
    // The fixed ID 1 keeps the table at one row, replaced at each save.
    return db_.Execute(QStringLiteral("INSERT OR REPLACE INTO SyncCollection (ID, Server, Url, "
                                      "SyncToken) VALUES (1, ?, ?, ?)"),
                       {server, collection, token.isEmpty() ? QVariant() : QVariant(token)}, error);
}

// server and collection stay as they are. The token is cleared in memory; its column changes with
// the next SaveCollection.
bool SyncState::Reset(Error* error) {
    if (!db_.Execute(QStringLiteral("DELETE FROM SyncItem"), error)) {
        return false;
    }
    items.clear();
    hrefOfUid.clear();
    token.clear();
    return true;
}

bool SyncState::Put(const SyncItem& item, const QByteArray* card, Error* error) {
    // an older item of the same UID under another href is this card's old place
    const auto old = hrefOfUid.constFind(item.uid);
    // Keeps one href per UID: if u1 is known at a.vcf and now comes at b.vcf, the row of a.vcf
    // goes before b.vcf is stored.
    if (old != hrefOfUid.constEnd() && *old != item.href && !Drop(*old, error)) {
        return false;
    }
    QVariantList values{item.href, item.uid, item.kind,
                        item.etag.isEmpty() ? QVariant() : QVariant(QString::fromUtf8(item.etag)),
                        Blob(item.hash)};
    bool ok;
    SyncItem stored = item;
    // With a card the whole row is replaced. Without one the upsert leaves the Card column out, so
    // the stored bytes survive; INSERT OR REPLACE would delete the row and the card with it.
    if (card) {
        values << Blob(*card);
        ok = db_.Execute(QStringLiteral("INSERT OR REPLACE INTO SyncItem (Href, Uid, Kind, ETag, "
                                        "Hash, Card) VALUES (?, ?, ?, ?, ?, ?)"),
                         values, error);
        stored.hasCard = !card->isEmpty();
    } else {
        const auto previous = items.constFind(item.href);
        // The row keeps its card here, so the flag comes from the known item and not from the
        // caller's.
        stored.hasCard = previous != items.constEnd() && previous->hasCard;
        ok = db_.Execute(QStringLiteral("INSERT INTO SyncItem (Href, Uid, Kind, ETag, Hash) "
                                        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (Href) DO UPDATE SET "
                                        "Uid = excluded.Uid, Kind = excluded.Kind, "
                                        "ETag = excluded.ETag, Hash = excluded.Hash"),
                         values, error);
    }
    if (!ok) {
        return false;
    }
    const auto previous = items.constFind(item.href);
    // The href now belongs to another UID, so the former UID must no longer lead to it.
    if (previous != items.constEnd() && previous->uid != item.uid) {
        hrefOfUid.remove(previous->uid);
    }
    hrefOfUid.insert(item.uid, item.href);
    items.insert(item.href, stored);
    return true;
}

// An unknown href is no error: the DELETE matches nothing and the hashes stay unchanged.
bool SyncState::Drop(const QString& href, Error* error) {
    if (!db_.Execute(QStringLiteral("DELETE FROM SyncItem WHERE Href = ?"), {href}, error)) {
        return false;
    }
    const auto it = items.find(href);
    if (it != items.end()) {
        // The UID may already lead to another href; that entry must survive the removal of this
        // one.
        if (hrefOfUid.value(it->uid) == href) {
            hrefOfUid.remove(it->uid);
        }
        items.erase(it);
    }
    return true;
}

// Empty also when the href is unknown or the statement could not be prepared.
QByteArray SyncState::Card(const QString& href, Error* error) {
    sqlite3_stmt* stmt = db_.PrepareCached(
        QStringLiteral("SELECT Card FROM SyncItem WHERE Href = ?"), {href}, error);
    if (!stmt) {
        return {};
    }
    QByteArray card;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        card = BytesAt(stmt, 0);
    }
    // A statement from PrepareCached goes back through Release, not sqlite3_finalize, as it is
    // kept for the next call.
    db_.Release(stmt);
    return card;
}

} // namespace zuk::sync
