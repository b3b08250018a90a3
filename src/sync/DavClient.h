#pragma once

#include "sync/DavXml.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>
#include <functional>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace zuk::sync {

// What one HTTP exchange gave.
struct HttpResult {
    int status = 0;  // the HTTP status; 0 when no answer came
    QByteArray body; // the answer's body
    QByteArray etag; // its ETag header, as sent (quotes included)
    QUrl location;   // its Location header, resolved against the request
    QString error;   // why no usable answer came, in words; empty when one came
    bool timedOut = false;
    bool cancelled = false;
    // The server's certificate when it was refused (not trusted by the system, nor by the
    // user), with the reasons.
    QSslCertificate refusedCertificate;
    QStringList certificateErrors;

    bool Ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};

using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

// An address book's collection as a PROPFIND on it describes it.
struct CollectionInfo {
    QUrl url;
    QString displayName;
    QString syncToken; // empty when the server offers no sync-collection report
    bool isAddressBook = false;
    bool supportsSyncCollection = false;
    bool made = false; // Discover made it, as none was there
};

// One card resource as a listing or a sync report names it.
struct RemoteItem {
    QString href; // the path, as the server writes it
    QByteArray etag;
};

// One card as a multiget or a GET gave it.
struct RemoteCard {
    QString href;
    QByteArray etag;
    QByteArray data;
};

// What a sync-collection report since a token gave.
struct SyncReport {
    std::vector<RemoteItem> changed; // new or changed since the token
    QStringList removed;             // removed since the token
    QString token;                   // the new token
    bool truncated = false;          // the server sent part of the changes: ask again
    bool tokenRefused = false;       // the token is no longer valid: list everything
};

// A WebDAV and CardDAV client of one server. Every call waits for its answer while the event
// loop runs; Start and WaitForAll keep several requests in flight at once.
class DavClient : public QObject {
    Q_OBJECT

public:
    struct Options {
        QUrl server;  // the URL the user gave
        QString user; // empty: no credentials are sent
        QString password;
        // The SHA-256 of a certificate the user chose to trust although the system does not,
        // as hexadecimal.
        QByteArray trustedCertificate;
        int timeoutMs = 120000; // without any data moving
        // The same for an answer that names every card of the address book (its listing, its
        // sync report), which a server may work out for minutes on a large address book before
        // it sends a byte.
        int collectionTimeoutMs = 15 * 60 * 1000;
        qint64 maxAnswerBytes = 256 * 1024 * 1024; // a larger answer is cut off as an error
        // Two keep the server busy while an answer travels; more only queue at a server
        // that writes one card at a time, and slow it down.
        int maxInFlight = 2;
        // Called about ten times a second while an answer is awaited (the window's events
        // run there; user input is held back otherwise).
        std::function<void()> tick;
    };

    explicit DavClient(Options options, QObject* parent = nullptr);
    ~DavClient() override;

    // Whether the URL may be used: https, or plain http to this machine only.
    static bool Allowed(const QUrl& url, QString* why);
    static bool IsLoopback(const QUrl& url);
    // The SHA-256 of the certificate, as the trust setting holds it.
    static QByteArray Fingerprint(const QSslCertificate& certificate);

    // timeoutMs: 0 for Options::timeoutMs
    HttpResult Request(const QByteArray& verb, const QUrl& url, const QByteArray& body = {},
                       const Headers& headers = {}, int timeoutMs = 0);
    // Sends without waiting; done runs when the answer is in. At most maxInFlight at once:
    // beyond that, Start waits for one to end first.
    void Start(const QByteArray& verb, const QUrl& url, const QByteArray& body,
               const Headers& headers, std::function<void(HttpResult)> done);
    void WaitForAll();
    // Ends every request in flight; their results say cancelled. Request and Start refuse
    // until ClearCancel.
    void Cancel();
    void ClearCancel() { cancelled_ = false; }
    bool IsCancelled() const { return cancelled_; }

    // The address book reached from the user's URL: the URL itself when it is one, else
    // through .well-known/carddav, the current user's principal and its addressbook-home-set.
    // With no address book in the home set, one named displayName is made (info->made).
    bool Discover(const QString& displayName, CollectionInfo* info, HttpResult* failure);
    // Waits as long as a listing: a server may work out the collection's token over every card.
    bool Describe(const QUrl& collection, CollectionInfo* info, HttpResult* failure);
    // Every card of the collection with its ETag.
    bool List(const QUrl& collection, std::vector<RemoteItem>* items, HttpResult* failure);
    bool SyncCollection(const QUrl& collection, const QString& token, SyncReport* report,
                        HttpResult* failure);
    // The cards of hrefs; those the server no longer has go to *missing.
    bool Multiget(const QUrl& collection, const QStringList& hrefs, std::vector<RemoteCard>* cards,
                  QStringList* missing, HttpResult* failure);

    // The URL of an href the server named.
    QUrl UrlOf(const QUrl& collection, const QString& href) const;
    // The href (path) of a URL, as the server's hrefs are compared.
    static QString HrefOf(const QUrl& url);
    // Whether href lies inside the collection (a server's answer naming anything else is not
    // followed).
    static bool Inside(const QUrl& collection, const QString& href);

    // A failed exchange in words for the user: the reason or the status.
    static QString Describe(const HttpResult& result, const QString& what);

private:
    struct Pending;
    QNetworkReply* Send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                        const Headers& headers, int timeoutMs);
    void Finish(QNetworkReply* reply, HttpResult* result);
    bool SameOrigin(const QUrl& url) const;
    // Runs the event loop until done() holds, ticking meanwhile.
    void WaitUntil(const std::function<bool()>& done);
    // Follows redirects (the same method again), within the allowed URLs.
    HttpResult RequestFollowing(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                                const Headers& headers, QUrl* finalUrl, int timeoutMs = 0);
    bool Propfind(const QUrl& url, int depth, const QByteArray& props, Multistatus* answer,
                  HttpResult* failure, QUrl* finalUrl = nullptr, int timeoutMs = 0);
    bool MakeAddressBook(const QUrl& home, const QString& displayName, QUrl* made,
                         HttpResult* failure);

    Options options_;
    QNetworkAccessManager* manager_ = nullptr;
    std::vector<QNetworkReply*> inFlight_;
    bool cancelled_ = false;
};

} // namespace zuk::sync
