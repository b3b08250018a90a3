/*
 * Synchronizes the book with a CardDAV address book in both directions and words the outcome.
 * SyncRun compares three things: the records of the book in locals_, the hash and ETag stored per
 * href at the last sync in state_, and the cards of the server. Run connects, scans the book and
 * then goes through rounds of Pull, AttachPending and Push. Pull passes cards through Fetch to
 * Resolve and vanished hrefs to Removed; the answers to Push's requests arrive in Uploaded and
 * Deleted. What these cannot settle they leave in refetch_, listNext_ or again_ for the next
 * round.
 */
#include "sync/Sync.h"

#include "data/Database.h"
#include "data/Progress.h"
#include "sync/CardMapping.h"
#include "sync/SyncRecords.h"
#include "sync/SyncState.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <optional>

namespace zuk::sync {

namespace {

// Commits at most this many changes at once while cards come and go.
constexpr int CommitEvery = 200;
// Bounds the rounds, so that a server whose cards keep changing under the run cannot hold it
// forever.
constexpr int MaxRounds = 3;

QString NewUid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A UID for a card that has none: the same for the same href from sync to sync.
QString UidOfHref(const QString& href) {
    // This namespace must stay as it is: another value would give every card without a UID a new
    // one, and its stored item would no longer lead to its record.
    static const QUuid space = QUuid::fromString(u"2f0b8f0e-4c53-4d8a-9a52-0f6c2b1d7e41");
    return QUuid::createUuidV5(space, href).toString(QUuid::WithoutBraces);
}

// One record of the book as this run knows it.
struct Local {
    BookEntry entry;
    // Records are marked and not erased, because localOfUid_ and the requests under way refer to
    // them by their position in locals_.
    bool removed = false;
    bool held = false; // changed on both sides, and not resolvable now: left as it is
};

} // namespace

// A UID of 1 to 100 plain characters that does not begin with a dot or hyphen serves as the name
// itself: "ab-1" gives "ab-1.vcf". Something like "a/b" would break the path, so it is replaced by
// the 40 hex digits of its SHA-1. The same UID thus gets the same name each time.
QString CardFileName(const QString& uid) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]{0,99}$"));
    if (plain.match(uid).hasMatch()) {
        return uid + QStringLiteral(".vcf");
    }
    return QString::fromLatin1(
               QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".vcf");
}

QString SyncSummary::Text() const {
    QStringList lines;
    // An error outranks a cancellation. The counts follow in either case, because work that was
    // committed before the stop is kept.
    if (!error.isEmpty()) {
        lines << error;
    } else if (cancelled) {
        lines << tr("The sync was cancelled; what was done up to there is kept, and "
                    "the next sync goes on from there.");
    } else {
        lines << tr("The book is synchronized with %1.").arg(collection);
    }
    lines << tr("Uploaded: %1").arg(QLocale().toString(uploaded))
          << tr("Downloaded: %1").arg(QLocale().toString(downloaded))
          << tr("Updated: %1").arg(QLocale().toString(updated))
          << tr("Deleted: %1 (%2 here, %3 on the server)")
                 .arg(QLocale().toString(deletedHere + deletedThere),
                      QLocale().toString(deletedHere), QLocale().toString(deletedThere))
          << tr("Conflicts: %1").arg(QLocale().toString(conflicts.size()));
    if (!conflicts.isEmpty()) {
        lines << QString()
              << tr("Changed here and on the server: %1. Both versions are kept: the "
                    "server's in the record, this book's in a copy beside it, marked "
                    "in its memo.")
                     .arg(conflicts.join(QStringLiteral(", ")));
    }
    if (shortened > 0) {
        lines << QString()
              << (shortened == 1
                      ? tr("%1 record from the server has values longer than the book's entry "
                           "limits: the book holds them shortened, the server keeps them whole.")
                      : tr("%1 records from the server have values longer than the book's entry "
                           "limits: the book holds them shortened, the server keeps them whole."))
                     .arg(QLocale().toString(shortened));
    }
    if (!notes.isEmpty()) {
        lines << QString() << notes;
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

// Serves a single run, as failed_ is never set back. The database, options and summary are held by
// reference and must outlive the object.
class SyncRun {
    Q_DECLARE_TR_FUNCTIONS(Sync)

public:
    // Members are initialized in the order of their declaration: options_ has to stand before
    // client_, whose options are built from it. Without a progress from the caller, the run's own
    // quiet_ takes its place, so progress_ is never null.
    SyncRun(Database& db, const SyncOptions& options, Progress* progress, SyncSummary* summary)
        : db_(db), options_(options), progress_(progress ? progress : &quiet_), summary_(*summary),
          records_(db), state_(db), client_(ClientOptions()) {}

    bool Run();

private:
    DavClient::Options ClientOptions() {
        DavClient::Options o;
        o.server = options_.server;
        o.user = options_.user;
        o.password = options_.password;
        o.trustedCertificate = options_.trustedCertificate;
        o.timeoutMs = options_.timeoutMs;
        o.collectionTimeoutMs = options_.collectionTimeoutMs;
        // The callback holds this, so the object must stay at its address for as long as client_
        // lives.
        o.tick = [this] { Tick(); };
        return o;
    }

    // progress
    void Tick() {
        // Step returning false means the user cancelled. The second test keeps Cancel from being
        // called again on each later tick.
        if (!progress_->Step(done_) && !client_.IsCancelled()) {
            client_.Cancel();
        }
    }
    // The loops ask this between two steps, so that a failure noted in a request's callback ends
    // them just as a cancellation does.
    bool Stopped() const { return failed_ || progress_->IsCancelled(); }
    void Phase(const QString& label, qint64 total) {
        done_ = 0;
        progress_->Begin(label, total);
    }
    bool Advance(qint64 n = 1) {
        done_ += n;
        return progress_->Step(done_);
    }

    // Keeps the first failure, since later ones are mostly its consequences. It always returns
    // false, so callers can write "return Fail(...)" or "x || Fail(e)".
    bool Fail(const QString& text, const HttpResult& failure = HttpResult()) {
        if (!failed_) {
            failed_ = true;
            summary_.error = text;
            summary_.failure = failure;
        }
        return false;
    }
    bool Fail(const Error& error) {
        return Fail(tr("The book could not be written: %1").arg(error.Description));
    }
    bool Network(const HttpResult& result, const QString& what) {
        // A cancelled request is no error: false ends the run, but summary_.error stays empty, and
        // from that Run tells a cancellation from a failure.
        if (result.cancelled || progress_->IsCancelled()) {
            return false;
        }
        return Fail(DavClient::Describe(result, what), result);
    }

    // transactions: changes go in groups, each group with its sync state
    bool Begin() {
        // May be called before each change: it joins a transaction that is already open, so
        // changes from several methods end up in one group.
        if (db_.InTransaction()) {
            return true;
        }
        Error e;
        return db_.BeginTransaction(&e) || Fail(e);
    }
    bool Commit() {
        // The count starts anew with each group. Having no open transaction is a success, which
        // lets callers commit without asking first.
        pending_ = 0;
        if (!db_.InTransaction()) {
            return true;
        }
        Error e;
        if (!db_.Commit(&e)) {
            Error ignored;
            // Leaves no transaction open after a failed commit, so a later Begin does not join a
            // broken one.
            db_.Rollback(&ignored);
            return Fail(e);
        }
        return true;
    }
    // Call it after each change: the first 199 calls only count, the 200th commits and sets the
    // count back to 0.
    bool Counted() { return ++pending_ < CommitEvery || Commit(); }

    bool Connect();
    bool Pull(bool first, bool fullListing);
    bool Fetch(const QStringList& hrefs);
    bool Resolve(const QString& href, const QByteArray& etag, const QByteArray& data);
    bool Removed(const QString& href);
    bool AttachPending();
    bool Push();
    void Uploaded(const QString& href, size_t index, const QByteArray& hash, const QByteArray& card,
                  const HttpResult& result, bool created);
    void Deleted(const QString& href, const HttpResult& result);

    bool Scan();
    // The pointer leads into locals_ and is void after AddLocal, which may move the vector.
    // Records marked as removed are taken out of the index and are not found here.
    Local* LocalOf(const QString& uid) {
        const auto it = localOfUid_.constFind(uid);
        return it == localOfUid_.constEnd() ? nullptr : &locals_[*it];
    }
    // For records added during the run. The hash is taken from the record as it was written, so
    // Push does not see it as changed unless its stored item differs.
    size_t AddLocal(const BookRecord& record) {
        locals_.push_back(
            {{record.kind, record.id, record.personId, record.Uid(), ContentHash(record), false},
             false,
             false});
        localOfUid_.insert(record.Uid(), locals_.size() - 1);
        return locals_.size() - 1;
    }
    // locals_ holds just the key data and hash of each record; the full content is read from the
    // database when it is needed.
    bool ReadLocal(const Local& local, BookRecord* record) {
        Error e;
        return records_.Read(local.entry.kind, local.entry.id, record, &e) || Fail(e);
    }
    // Records that the book and the server now agree on this card. The hash stored here is what
    // the next comparison measures local changes against, so call it only after the book holds the
    // record.
    bool PutItem(const QString& href, const BookRecord& record, const QByteArray& etag,
                 const QByteArray& card) {
        SyncItem item;
        item.href = href;
        item.uid = record.Uid();
        item.kind = KindName(record.kind);
        item.etag = etag;
        item.hash = ContentHash(record);
        Error e;
        return state_.Put(item, &card, &e) || Fail(e);
    }
    QUrl UrlOf(const QString& href) const { return client_.UrlOf(collection_, href); }

    Database& db_;
    const SyncOptions& options_;
    Progress quiet_;
    Progress* progress_;
    SyncSummary& summary_;
    SyncRecords records_;
    SyncState state_;
    DavClient client_;
    QUrl collection_;
    // Filled by Connect and not renewed afterwards; its sync token is therefore only good for the
    // first round.
    CollectionInfo info_;

    // Entries are only appended after Scan, so a position stays valid for the whole run while a
    // pointer does not.
    std::vector<Local> locals_;
    // Leads from a UID to a position in locals_. Scan sees to it that no two records share a UID.
    QHash<QString, size_t> localOfUid_;
    QStringList refetch_;    // hrefs to read again in the next round
    bool listNext_ = false;  // the next round lists every card
    bool again_ = false;     // another round is needed
    bool firstSync_ = false; // nothing is known yet of the address book
    bool failed_ = false;
    // Changes counted since the last commit.
    int pending_ = 0;
    qint64 done_ = 0;
};

bool SyncRun::Scan() {
    std::vector<BookEntry> entries;
    Error e;
    if (!records_.Scan(&entries, &e)) {
        return Fail(e);
    }
    // The index and the vector are rebuilt together, as each position in the one refers to the
    // other.
    locals_.clear();
    localOfUid_.clear();
    locals_.reserve(entries.size());
    // a placeholder person with dependents is one the user made
    QSet<qint64> parents;
    // Gathered in a pass of its own, because a dependent may come before or after its person in
    // the list.
    for (const BookEntry& entry : entries) {
        if (entry.kind == Kind::Dependent) {
            parents.insert(entry.personId);
        }
    }
    for (BookEntry& entry : entries) {
        if (entry.kind == Kind::Person && parents.contains(entry.id)) {
            entry.placeholder = false;
        }
        // This also catches a UID met a second time: the first record keeps it, and the later one
        // gets a new one. Otherwise two records would claim the same card.
        if (entry.uid.isEmpty() || localOfUid_.contains(entry.uid)) {
            // a record without a UID of its own: it gets one
            BookRecord record;
            if (!records_.Read(entry.kind, entry.id, &record, &e)) {
                return Fail(e);
            }
            record.SetUid(NewUid());
            if (!Begin() || !records_.Change(record, &e)) {
                return failed_ || Fail(e);
            }
            entry.uid = record.Uid();
        }
        localOfUid_.insert(entry.uid, locals_.size());
        locals_.push_back({std::move(entry), false, false});
    }
    return Commit();
}

bool SyncRun::Connect() {
    // The user info is taken out so that no password gets into the stored state, and so that
    // another user name in the URL does not look like another server.
    const QString server = options_.server.toString(QUrl::RemoveUserInfo);
    HttpResult failure;
    bool known = false;
    // The address book of the last sync is tried first, which spares the discovery, but only if
    // the server's URL is still the same.
    if (state_.server == server && !state_.collection.isEmpty()) {
        if (client_.Describe(QUrl(state_.collection), &info_, &failure)) {
            // The URL may still answer without being an address book any more; then the discovery
            // runs too.
            known = info_.isAddressBook;
        } else if (failure.status == 0 || failure.status == 401 || failure.status >= 500 ||
                   failure.cancelled) {
            return Network(failure, tr("The server's address book could not be read"));
        }
        // else gone or moved: looked for again from the server's URL
    }
    if (!known && !client_.Discover(options_.bookName, &info_, &failure)) {
        return Network(failure, tr("No address book was found on the server"));
    }
    collection_ = info_.url;
    summary_.collection = collection_.toDisplayString(QUrl::RemoveUserInfo);
    const QString url = collection_.toString(QUrl::RemoveUserInfo);
    if (state_.collection != url) {
        // another address book than the last sync's: every card is new to it
        if (!Begin()) {
            return false;
        }
        Error e;
        // The stored hrefs and ETags belong to the old address book. If they were kept, its cards
        // would all seem deleted on the new server, and the records here would follow them.
        if (!state_.collection.isEmpty() && !state_.Reset(&e)) {
            return Fail(e);
        }
        // A sync token means something only to the collection that issued it.
        state_.token.clear();
        state_.collection = url;
        state_.server = server;
        if (!state_.SaveCollection(&e)) {
            return Fail(e);
        }
        return Commit();
    }
    // The same address book was reached through another server URL: the items stay valid and only
    // the URL is renewed.
    if (state_.server != server) {
        state_.server = server;
        Error e;
        if (!Begin() || !state_.SaveCollection(&e)) {
            return failed_ || Fail(e);
        }
        return Commit();
    }
    return true;
}

bool SyncRun::Run() {
    progress_->Begin(tr("Synchronizing with %1").arg(options_.server.host()), 0);
    Error e;
    if (!state_.Load(&e)) {
        Fail(e);
        progress_->End();
        return false;
    }
    bool ok = Connect() && Scan();
    // Read after Connect, which clears the token when the address book is a new one.
    firstSync_ = state_.token.isEmpty() && state_.items.isEmpty();
    for (int round = 0; ok && round < MaxRounds; ++round) {
        // The counters grow over all rounds, so this round's own sendings show only as a
        // difference.
        const int changesBefore = summary_.uploaded + summary_.deletedThere;
        again_ = false;
        // The order matters: Pull must bring in the server's versions before Push decides what to
        // send, and AttachPending comes between them so that dependents join persons who have just
        // arrived.
        ok = Pull(round == 0, listNext_) && AttachPending() && Push();
        const bool pushed = summary_.uploaded + summary_.deletedThere > changesBefore;
        // With no token kept the next sync reads every card's ETag anyway: it sees what
        // another client changed or deleted meanwhile, and knows our own cards by theirs.
        if (refetch_.isEmpty() && !listNext_ && !again_ && (!pushed || state_.token.isEmpty())) {
            break;
        }
    }
    if (db_.InTransaction()) {
        if (ok) {
            ok = Commit();
        } else {
            Commit(); // what was done stays
        }
    }
    // A failure takes precedence, so at most one of error and cancelled is set.
    summary_.cancelled = progress_->IsCancelled() && summary_.error.isEmpty();
    progress_->End();
    return ok && !summary_.cancelled;
}

// The server's changes since the last sync: by the sync token where the server has one,
// else by comparing every card's ETag with the stored one.
bool SyncRun::Pull(bool first, bool fullListing) {
    // The caller's value has already arrived in fullListing, so the flag can be set anew by this
    // round's Push.
    listNext_ = false;
    std::vector<RemoteItem> changed;
    QStringList removed;
    QString token = state_.token;
    bool listed = fullListing || !info_.supportsSyncCollection;
    if (!listed) {
        // The token in info_ was read by Connect. In a later round it would be older than our own
        // uploads, so the shortcut holds for the first round only.
        if (first && !token.isEmpty() && token == info_.syncToken) {
            // nothing changed since the last sync
        } else {
            // Remembered before the loop, since token takes a new value with each part of the
            // report.
            const bool whole = token.isEmpty();
            for (;;) {
                SyncReport report;
                HttpResult failure;
                if (!client_.SyncCollection(collection_, token, &report, &failure)) {
                    // Without a token there is nothing the server could have forgotten; such a
                    // failure ends the run.
                    if (!token.isEmpty() && failure.error.isEmpty() && failure.status >= 500) {
                        listed = true; // some servers fail on a token they no longer know
                        break;
                    }
                    return Network(failure, tr("The server's changes could not be "
                                               "read"));
                }
                if (report.tokenRefused) {
                    listed = true;
                    break;
                }
                for (RemoteItem& item : report.changed) {
                    changed.push_back(std::move(item));
                }
                removed += report.removed;
                token = report.token;
                // A truncated report is one part of several: the next request goes on from the
                // token this part came with.
                if (!report.truncated || Stopped()) {
                    break;
                }
            }
            if (whole && !listed) {
                // from no token the report names every card: what it lacks is gone
                QSet<QString> present;
                for (const RemoteItem& item : changed) {
                    present.insert(item.href);
                }
                for (auto it = state_.items.cbegin(); it != state_.items.cend(); ++it) {
                    if (!present.contains(it.key())) {
                        removed << it.key();
                    }
                }
            }
        }
    }
    if (listed) {
        // What the parts of a report brought before it broke off is dropped, as the listing covers
        // all of it again.
        changed.clear();
        removed.clear();
        // the token first: what changes while the listing runs comes again next time
        token.clear();
        if (info_.supportsSyncCollection) {
            CollectionInfo now;
            HttpResult ignored;
            // If this fails, the token stays empty and the stored one is left as it was.
            if (client_.Describe(collection_, &now, &ignored)) {
                token = now.syncToken;
            }
        }
        std::vector<RemoteItem> all;
        HttpResult failure;
        if (!client_.List(collection_, &all, &failure)) {
            return Network(failure, tr("The server's cards could not be listed"));
        }
        QSet<QString> present;
        for (RemoteItem& item : all) {
            present.insert(item.href);
            changed.push_back(std::move(item));
        }
        // A listing holds only what exists, so a stored href that is not in it was deleted on the
        // server.
        for (auto it = state_.items.cbegin(); it != state_.items.cend(); ++it) {
            if (!present.contains(it.key())) {
                removed << it.key();
            }
        }
    }
    // what we have already (our own uploads among them) needs no reading
    QStringList wanted;
    // An href may be reported more than once; its first mention decides. The set also tells the
    // removals below which hrefs still exist.
    QSet<QString> seen;
    for (const RemoteItem& item : changed) {
        if (seen.contains(item.href)) {
            continue;
        }
        seen.insert(item.href);
        const auto known = state_.items.constFind(item.href);
        // An empty ETag on either side proves nothing and counts as changed. With "a1" stored, a
        // listed "a1" is passed over, while "a2" is read.
        if (known == state_.items.constEnd() || known->etag.isEmpty() || item.etag.isEmpty() ||
            known->etag != item.etag) {
            wanted << item.href;
        }
    }
    // These were set aside by an earlier Push and have to be read even when the report does not
    // name them.
    for (const QString& href : std::as_const(refetch_)) {
        if (!seen.contains(href)) {
            seen.insert(href);
            wanted << href;
        }
    }
    refetch_.clear();
    if (!Fetch(wanted)) {
        return false;
    }
    // Removals come after the reading. When a card has moved to another href, Resolve finds its
    // old item by the UID; were the old href handled first, the record would be deleted and then
    // added again as a new one.
    for (const QString& href : std::as_const(removed)) {
        if (Stopped()) {
            return false;
        }
        if (!seen.contains(href) && (!Begin() || !Removed(href) || !Counted())) {
            return false;
        }
    }
    // The token is saved last. If the run stops before this, the next sync starts from the old
    // token and gets the same changes once more, which does no harm, while a token saved too early
    // would skip them.
    if (!Stopped() && token != state_.token && !token.isEmpty()) {
        Error e;
        state_.token = token;
        if (!Begin() || !state_.SaveCollection(&e)) {
            return failed_ || Fail(e);
        }
    }
    return Commit() && !Stopped();
}

// Reads the cards in batches, each batch applied in one transaction.
bool SyncRun::Fetch(const QStringList& hrefs) {
    if (hrefs.isEmpty()) {
        return true;
    }
    Phase(tr("Reading the server's changes"), hrefs.size());
    bool multiget = true;
    // With 120 hrefs and a batch of 50 the groups hold 50, 50 and 20. options_.batch has to be
    // above zero, or start would not move on.
    for (qsizetype start = 0; start < hrefs.size(); start += options_.batch) {
        if (Stopped()) {
            return false;
        }
        const QStringList batch = hrefs.mid(start, options_.batch);
        std::vector<RemoteCard> cards;
        QStringList missing;
        HttpResult failure;
        if (multiget && !client_.Multiget(collection_, batch, &cards, &missing, &failure)) {
            // These statuses mean that the request as such is refused. Once switched off, multiget
            // stays off for the remaining batches, and this batch is read again card by card.
            if (failure.error.isEmpty() && (failure.status == 400 || failure.status == 403 ||
                                            failure.status == 405 || failure.status == 501)) {
                multiget = false; // a server without multiget: one card at a time
            } else {
                return Network(failure, tr("The server's cards could not be read"));
            }
        }
        if (!multiget) {
            cards.clear();
            missing.clear();
            for (const QString& href : batch) {
                HttpResult got = client_.Request("GET", UrlOf(href));
                // The card vanished between the listing and this request, so it is treated like
                // any other removal.
                if (got.status == 404 || got.status == 410) {
                    missing << href;
                } else if (got.Ok()) {
                    cards.push_back({href, got.etag, got.body});
                } else {
                    return Network(got, tr("A card could not be read"));
                }
            }
        }
        // Opened only after the batch has arrived, so the database is not kept in a transaction
        // while the network is waited for.
        if (!Begin()) {
            return false;
        }
        for (const RemoteCard& card : cards) {
            if (!Resolve(card.href, card.etag, card.data)) {
                return false;
            }
        }
        for (const QString& href : std::as_const(missing)) {
            if (!Removed(href)) {
                return false;
            }
        }
        if (!Commit() || !Advance(batch.size())) {
            return false;
        }
    }
    return true;
}

// One card of the server, new or changed there, against the book's record of its UID.
bool SyncRun::Resolve(const QString& href, const QByteArray& etag, const QByteArray& data) {
    summary_.bookChanged = true;
    CardRead read = ReadCard(data);
    SyncItem* item = nullptr;
    if (auto it = state_.items.find(href); it != state_.items.end()) {
        item = &*it;
    }
    if (!read.ok) {
        // kept as it is on the server; noted once
        if (!item || item->kind != PendingKind) {
            summary_.notes << tr("The card %1 is not one the book can hold (%2); it "
                                 "stays on the server.")
                                  .arg(href, read.why);
        }
        // The ETag is stored so that the card is not read again until it changes. It is put in
        // with an empty card, as there is nothing AttachPending could attach.
        SyncItem pending{href, UidOfHref(href), PendingKind, etag, {}, false};
        Error e;
        const QByteArray none;
        return state_.Put(pending, &none, &e) || Fail(e);
    }
    BookRecord remote = std::move(read.record);
    if (remote.Uid().isEmpty()) {
        remote.SetUid(UidOfHref(href));
    }
    const QString uid = remote.Uid();
    // the card's old place, when the server moved it
    if (!item) {
        // The UID is still known under another href. That item is used for the comparison, so a
        // move alone is not taken for a new card.
        if (const auto old = state_.hrefOfUid.constFind(uid); old != state_.hrefOfUid.constEnd()) {
            item = &state_.items[*old];
        }
    }
    // Done before hashing: the hash must describe what the book can hold. Otherwise a shortened
    // record would look changed here, and the next Push would send the shortened values to the
    // server.
    if (ApplyLimits(remote)) {
        ++summary_.shortened;
    }
    // The original is kept only if it has content the book has no place for; Push later merges the
    // record into it so that this content is not lost.
    const QByteArray stored = HoldsMore(data) ? data : QByteArray();
    const QByteArray remoteHash = ContentHash(remote);

    Local* local = LocalOf(uid);
    if (local && local->entry.kind != remote.kind) {
        // the card changed its kind: the record here goes on as a card of its own
        BookRecord mine;
        if (!ReadLocal(*local, &mine)) {
            return false;
        }
        mine.SetUid(NewUid());
        Error e;
        if (!records_.Change(mine, &e)) {
            return Fail(e);
        }
        localOfUid_.remove(uid);
        local->entry.uid = mine.Uid();
        // The record keeps its position and is only indexed under the new UID. Having no item
        // under it, it is sent by Push as a new card, while the server's card is taken in below as
        // a new record.
        localOfUid_.insert(mine.Uid(), size_t(local - locals_.data()));
        local = nullptr;
    }
    if (remote.kind == Kind::Dependent && records_.PersonIdOf(remote.personUid) == 0) {
        // its person is not here (yet): the card waits
        SyncItem pending{href, uid, PendingKind, etag, remoteHash, false};
        Error e;
        return state_.Put(pending, &data, &e) || Fail(e);
    }
    // A waiting card was never a record here. Its item must not take part in the comparison, or
    // the missing record would be read as a deletion by the user.
    if (item && item->kind == PendingKind) {
        item = nullptr;
    }
    Error e;
    if (!local) {
        // With hash H1 stored and H1 from the server, nothing but the deletion here is left. The
        // item stays with the new ETag; Push finds no live record for its UID and sends the
        // deletion. If the server sent H2, the record would be added again below.
        if (item && item->hash == remoteHash) {
            // deleted here, not changed there: the deletion goes to the server
            SyncItem same = *item;
            same.href = href;
            same.etag = etag;
            return state_.Put(same, nullptr, &e) || Fail(e);
        }
        bool full = false;
        if (!records_.Add(&remote, &full, &e)) {
            // Having no free ID is not a failure of the database: the card is kept as waiting and
            // the run goes on.
            if (!full) {
                return Fail(e);
            }
            const QString name = remote.Name();
            summary_.notes << (remote.kind == Kind::Person
                                   ? tr("No free ID is left for person \"%1\": the card stays on "
                                        "the server until there is room.")
                               : remote.kind == Kind::Business
                                   ? tr("No free ID is left for business \"%1\": the card stays "
                                        "on the server until there is room.")
                                   : tr("No free ID is left for dependent \"%1\": the card stays "
                                        "on the server until there is room."))
                                  .arg(name);
            SyncItem pending{href, uid, PendingKind, etag, remoteHash, false};
            return state_.Put(pending, &data, &e) || Fail(e);
        }
        if (item) {
            summary_.notes << tr("\"%1\" was deleted here and changed on the server: "
                                 "it is back.")
                                  .arg(remote.Name());
        }
        ++summary_.downloaded;
        AddLocal(remote);
        return PutItem(href, remote, etag, stored);
    }
    // Without an item there is no common starting point, so the record counts as changed here.
    const bool changedHere = !item || local->entry.hash != item->hash;
    // Stored A, here A, server B: the server's version is taken over. Stored A, here B, server B:
    // both made the same change, and only the item is renewed. Stored A, here B, server C: a
    // conflict, handled below.
    if (!changedHere || local->entry.hash == remoteHash) {
        if (local->entry.hash != remoteHash) {
            // The card knows only UIDs; the IDs of this database are filled in so that Change hits
            // the existing record.
            remote.id = local->entry.id;
            remote.personId = records_.PersonIdOf(remote.personUid);
            if (!records_.Change(remote, &e)) {
                return Fail(e);
            }
            ++summary_.updated;
            local->entry.hash = remoteHash;
            local->entry.personId = remote.personId;
        }
        local->held = false;
        return PutItem(href, remote, etag, stored);
    }
    // changed on both sides: the server's version goes into the record, this book's into a
    // copy beside it
    BookRecord mine;
    if (!ReadLocal(*local, &mine)) {
        return false;
    }
    BookRecord copy = mine;
    // Without an ID and with a UID of its own the copy becomes a separate record and cannot be
    // mistaken for the server's card.
    copy.id = 0;
    copy.SetUid(NewUid());
    const QString mark =
        tr("[Sync conflict %1] Local copy: this record was changed here and on the "
           "server; the server's version is the other record of this name.")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    // The mark goes in front, and the memo's own text follows on a new line.
    copy.Memo() = copy.Memo().isEmpty() ? mark : mark + QStringLiteral("\r\n") + copy.Memo();
    bool full = false;
    if (!records_.Add(&copy, &full, &e)) {
        if (!full) {
            return Fail(e);
        }
        summary_.notes << tr("\"%1\" was changed here and on the server, and no free "
                             "ID is left for a copy: it stays as it is here until "
                             "there is room.")
                              .arg(mine.Name());
        // No item is written, so the state still shows the old version, and held keeps Push from
        // sending this record over the server's.
        local->held = true;
        return true;
    }
    // The position is taken before AddLocal, since the vector may move and leave local dangling.
    const size_t at = size_t(local - locals_.data());
    // The copy has no item yet, so Push sends it to the server as a new card.
    AddLocal(copy); // moves the records known
    local = &locals_[at];
    remote.id = local->entry.id;
    remote.personId = records_.PersonIdOf(remote.personUid);
    if (!records_.Change(remote, &e)) {
        return Fail(e);
    }
    local->entry.hash = remoteHash;
    local->held = false;
    summary_.conflicts << mine.Name();
    return PutItem(href, remote, etag, stored);
}

// A card the server no longer has.
bool SyncRun::Removed(const QString& href) {
    const auto it = state_.items.constFind(href);
    if (it == state_.items.constEnd()) {
        return true;
    }
    // A copy, because dropping the item would take the data the iterator points to.
    const SyncItem item = *it;
    Error e;
    // A waiting card has no record, and a record already gone needs no deletion; in both cases
    // only the item is dropped.
    Local* local = item.kind == PendingKind ? nullptr : LocalOf(item.uid);
    if (!local || local->removed) {
        return state_.Drop(href, &e) || Fail(e);
    }
    summary_.bookChanged = true;
    // A hash that differs from the stored one means a change since the last sync, which must not
    // be lost to the deletion.
    bool keep = local->entry.hash != item.hash;
    if (!keep && local->entry.kind == Kind::Person) {
        // a person whose dependent was changed here stays, for that dependent's sake
        for (const Local& other : locals_) {
            if (!other.removed && other.entry.kind == Kind::Dependent &&
                other.entry.personId == local->entry.id) {
                const auto dep = state_.hrefOfUid.constFind(other.entry.uid);
                // A dependent without an item was made here and never sent, so it counts as
                // changed too.
                if (dep == state_.hrefOfUid.constEnd() ||
                    state_.items.value(*dep).hash != other.entry.hash) {
                    keep = true;
                    break;
                }
            }
        }
    }
    if (keep) {
        BookRecord mine;
        if (!ReadLocal(*local, &mine)) {
            return false;
        }
        summary_.notes << tr("\"%1\" was deleted on the server and changed here: it "
                             "goes back to the server.")
                              .arg(mine.Name());
        // With its item gone the record looks new, and Push uploads it again.
        return state_.Drop(href, &e) || Fail(e);
    }
    if (local->entry.kind == Kind::Person) {
        // its dependents leave the book with it; their cards stay on the server, waiting for
        // the person to come back
        for (Local& other : locals_) {
            if (other.removed || other.entry.kind != Kind::Dependent ||
                other.entry.personId != local->entry.id) {
                continue;
            }
            const auto dep = state_.hrefOfUid.constFind(other.entry.uid);
            if (dep != state_.hrefOfUid.constEnd()) {
                BookRecord record;
                if (!ReadLocal(other, &record)) {
                    return false;
                }
                SyncItem waiting = state_.items.value(*dep);
                // Without this kind Push would find an item whose record is missing, take it for a
                // deletion by the user and delete the dependent's card on the server.
                waiting.kind = PendingKind;
                // AttachPending needs a full card to bring the dependent back. If none was stored,
                // it is written from the record while that still exists.
                const QByteArray card =
                    state_.items.value(*dep).hasCard ? state_.Card(*dep, &e) : WriteCard(record);
                if (!state_.Put(waiting, &card, &e)) {
                    return Fail(e);
                }
            }
            // Marked here because the dependents go with the person; Push must not try to read or
            // send them afterwards.
            other.removed = true;
            localOfUid_.remove(other.entry.uid);
        }
    }
    if (!records_.Remove(local->entry.kind, local->entry.id, &e)) {
        return Fail(e);
    }
    local->removed = true;
    localOfUid_.remove(local->entry.uid);
    ++summary_.deletedHere;
    return state_.Drop(href, &e) || Fail(e);
}

// Cards of dependents that waited for their person: taken in once the person is here.
bool SyncRun::AttachPending() {
    // The hrefs are gathered first, since Resolve changes state_.items and would upset a running
    // iteration.
    QStringList waiting;
    for (auto it = state_.items.cbegin(); it != state_.items.cend(); ++it) {
        if (it->kind == PendingKind && it->hasCard) {
            waiting << it.key();
        }
    }
    for (const QString& href : std::as_const(waiting)) {
        Error e;
        const QByteArray card = state_.Card(href, &e);
        const CardRead read = ReadCard(card);
        // Persons and businesses wait only for a free ID, so they are tried each time; a dependent
        // is tried only once its person is in the book.
        if (!read.ok || (read.record.kind == Kind::Dependent &&
                         records_.PersonIdOf(read.record.personUid) == 0)) {
            continue; // still waiting
        }
        // A copy of the stored ETag: the card comes from the state and not from the server, so its
        // version is still the one noted then.
        const QByteArray etag = state_.items.value(href).etag;
        if (!Begin() || !Resolve(href, etag, card) || !Counted()) {
            return false;
        }
    }
    return Commit();
}

// Runs when the answer to a PUT arrives. The record is named by its position because locals_ may
// have moved since the request began. On success the hash from the time of sending is stored, so
// the item describes exactly what the server received.
void SyncRun::Uploaded(const QString& href, size_t index, const QByteArray& hash,
                       const QByteArray& card, const HttpResult& result, bool created) {
    // Counted whatever the outcome, so that the progress reaches its total.
    ++done_;
    if (failed_ || result.cancelled) {
        return;
    }
    Local& local = locals_[index];
    if (result.Ok()) {
        SyncItem item{href, local.entry.uid, KindName(local.entry.kind), result.etag, hash, false};
        Error e;
        if (!Begin() || !state_.Put(item, &card, &e)) {
            Fail(e);
            return;
        }
        ++summary_.uploaded;
        if (result.etag.isEmpty()) {
            refetch_ << href; // its ETag comes with the next reading
        }
        Counted();
        return;
    }
    if (result.error.isEmpty() && result.status == 412) {
        // someone else wrote it meanwhile: read it, and decide again
        refetch_ << href;
        return;
    }
    if (result.error.isEmpty() && result.status == 404 && !created) {
        // deleted on the server meanwhile: it goes back as a new card
        Error e;
        // Once the item is dropped, the record has no card any more, and the round asked for by
        // again_ creates one.
        if (Begin() && !state_.Drop(href, &e)) {
            Fail(e);
        }
        again_ = true;
        return;
    }
    if (result.error.isEmpty() && result.status == 409) {
        // the server holds a card of this UID under another name: find it
        listNext_ = true;
        return;
    }
    // The server refuses this one card. It is noted and the others go on; as no item is written,
    // the next sync tries it again. A 401 concerns the login and would meet every card, so it ends
    // the run below.
    if (result.error.isEmpty() && result.status >= 400 && result.status < 500 &&
        result.status != 401) {
        summary_.notes << DavClient::Describe(result, tr("A card could not be sent "
                                                         "(%1)")
                                                          .arg(href));
        return;
    }
    Network(result, tr("The book's changes could not be sent"));
}

void SyncRun::Deleted(const QString& href, const HttpResult& result) {
    ++done_;
    if (failed_ || result.cancelled) {
        return;
    }
    // A card that is already gone is as good as deleted, so 404 and 410 count as success.
    if (result.Ok() || (result.error.isEmpty() && (result.status == 404 || result.status == 410))) {
        Error e;
        if (!Begin() || !state_.Drop(href, &e)) {
            Fail(e);
            return;
        }
        ++summary_.deletedThere;
        Counted();
        return;
    }
    if (result.error.isEmpty() && result.status == 412) {
        // The item stays, and the next Pull reads the card. If only the ETag is new, Resolve
        // stores it and the deletion is sent again; if the content changed, the record returns.
        refetch_ << href; // changed there since: it comes back
        return;
    }
    Network(result, tr("A deletion could not be sent"));
}

// The book's changes since the last sync go to the server: new cards where none is, changed
// cards over the version last seen, deletions of the version last seen.
bool SyncRun::Push() {
    // Plans everything first and sends afterwards, because the answers change state_ while
    // requests are still being started.
    if (Stopped()) {
        return false;
    }
    struct Send {
        size_t index;
        QString href;
        bool create;
    };
    std::vector<Send> sends;
    QStringList deletions;
    QSet<QString> live;
    for (size_t i = 0; i < locals_.size(); ++i) {
        const Local& local = locals_[i];
        if (local.removed) {
            continue;
        }
        // Entered before the tests below, so that held and waiting records count as present and
        // their cards are not deleted on the server.
        live.insert(local.entry.uid);
        if (local.held) {
            continue;
        }
        const auto href = state_.hrefOfUid.constFind(local.entry.uid);
        const SyncItem* item =
            href == state_.hrefOfUid.constEnd() ? nullptr : &*state_.items.constFind(*href);
        // The card under this UID is only kept for later and was never matched with this record,
        // so nothing is sent over it.
        if (item && item->kind == PendingKind) {
            continue;
        }
        if (!item) {
            if (local.entry.placeholder) {
                continue; // the program's own "NewPerson" is no contact
            }
            QString path = DavClient::HrefOf(collection_);
            // A collection "/books/ann" and the UID "ab-1" give "/books/ann/ab-1.vcf"; without the
            // added slash the name would run into the folder's.
            if (!path.endsWith(QLatin1Char('/'))) {
                path += QLatin1Char('/');
            }
            sends.push_back({i,
                             path + QString::fromLatin1(QUrl::toPercentEncoding(
                                        CardFileName(local.entry.uid), "@")),
                             true});
        } else if (item->hash != local.entry.hash) {
            // Without an ETag there is nothing to put into If-Match, and a plain PUT could
            // overwrite a change made on the server meanwhile.
            if (item->etag.isEmpty()) {
                refetch_ << item->href; // its version is not known: read it first
                continue;
            }
            sends.push_back({i, item->href, false});
        }
    }
    for (auto it = state_.items.cbegin(); it != state_.items.cend(); ++it) {
        // An item whose UID no longer belongs to a record means that the user deleted it here.
        // Waiting cards have no record by nature and are left out.
        if (it->kind != PendingKind && !live.contains(it->uid)) {
            deletions << it.key();
        }
    }
    if (sends.empty() && deletions.isEmpty()) {
        return true;
    }
    if (firstSync_ && !state_.token.isEmpty()) {
        // the first sending of the book: the token goes, so the next sync reads every card's
        // ETag, and no report of our own cards is asked for now (a server may leave out of a
        // report since a token a card made and deleted after it)
        state_.token.clear();
        Error e;
        if (!Begin() || !state_.SaveCollection(&e)) {
            return failed_ || Fail(e);
        }
        if (!Commit()) {
            return false;
        }
    }
    Phase(tr("Sending the book's changes"), qint64(sends.size() + deletions.size()));
    for (const Send& send : sends) {
        if (Stopped()) {
            break;
        }
        BookRecord record;
        if (!ReadLocal(locals_[send.index], &record)) {
            break;
        }
        QByteArray card;
        QByteArray keep; // the card to merge into next time
        // The record is merged into the stored card, so properties the book does not know go back
        // to the server unharmed.
        if (!send.create && state_.items.value(send.href).hasCard) {
            Error e;
            card = MergeCard(state_.Card(send.href, &e), record);
            // Stored only if the card still holds more than the book; otherwise a later change can
            // write it from the record alone.
            keep = HoldsMore(card) ? card : QByteArray();
        } else {
            card = WriteCard(record);
        }
        const QByteArray hash = locals_[send.index].entry.hash;
        Headers headers{{"Content-Type", "text/vcard; charset=utf-8"}};
        // A new card must not replace one that already has this name: with "*" the server answers
        // 412 instead, and Uploaded has it read first.
        if (send.create) {
            headers.emplace_back("If-None-Match", "*");
        } else {
            // The server accepts the change only if its card is still the version last seen;
            // otherwise it answers 412 as well.
            headers.emplace_back("If-Match", state_.items.value(send.href).etag);
        }
        const QString href = send.href;
        const size_t index = send.index;
        const bool create = send.create;
        // Start does not give the result back; it comes to the callback, which therefore holds its
        // own copies of all it needs from this pass of the loop.
        client_.Start("PUT", UrlOf(href), card, headers,
                      [this, href, index, hash, keep, create](HttpResult result) {
                          Uploaded(href, index, hash, keep, result, create);
                          progress_->Step(done_);
                      });
    }
    for (const QString& href : std::as_const(deletions)) {
        if (Stopped()) {
            break;
        }
        Headers headers;
        const QByteArray etag = state_.items.value(href).etag;
        // With an ETag only the version last seen is deleted, so a newer change on the server
        // survives.
        if (!etag.isEmpty()) {
            headers.emplace_back("If-Match", etag);
        }
        client_.Start("DELETE", UrlOf(href), {}, headers, [this, href](HttpResult result) {
            Deleted(href, result);
            progress_->Step(done_);
        });
    }
    // Reached after an early break too: requests already started still refer to this object, and
    // what the server did has to get into the state before the commit.
    client_.WaitForAll();
    return Commit() && !Stopped();
}

} // namespace

// Returns true only for a complete run. On false the summary tells a failure, with its error text,
// from a cancellation. progress may be null.
bool Synchronize(Database& db, const SyncOptions& options, Progress* progress,
                 SyncSummary* summary) {
    *summary = SyncSummary();
    SyncRun run(db, options, progress, summary);
    return run.Run();
}

} // namespace zuk::sync
