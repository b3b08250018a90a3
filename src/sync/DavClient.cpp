/*
 * Talks to a CardDAV server: finds or makes an address book, lists its cards, asks for changes
 * since a token and fetches cards. Request and Start both check the address with Allowed, send
 * through Send and turn the reply into an HttpResult in Finish; Request waits for the answer,
 * while Start hands it to a callback. WebDAV answers are then parsed into a Multistatus, whose
 * hrefs are brought to one form by UrlOf and HrefOf. The running replies in inFlight_ and the flag
 * cancelled_ are shared by these paths, and each reply carries its own ReplyState. Waiting runs an
 * event loop, so callbacks of other requests can run inside a blocking call.
 */
#include "sync/DavClient.h"

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSslConfiguration>
#include <QTimer>
#include <algorithm>

namespace zuk::sync {

namespace {

const QByteArray UserAgent = QByteArrayLiteral("Quorvane-Address-Manager/2.4");
const QByteArray XmlType = QByteArrayLiteral("application/xml; charset=utf-8");
constexpr int MaxRedirects = 5;

// What a reply collects while it runs.
class ReplyState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Filled piece by piece as data arrives; Finish moves it into the result.
    QByteArray body;
    bool tooLarge = false;
    // An abort by Cancel and a transfer timeout can end with the same network error; this flag
    // tells them apart.
    bool cancelledByUs = false;
    bool answeredChallenge = false;
    // Kept for the timeout message, since a request can have a limit of its own.
    int timeoutMs = 0;
    // Kept so the result can show the user the fingerprint of the certificate that was turned
    // down.
    QSslCertificate refused;
    QStringList certificateErrors;
};

// The state is a direct child of its reply and is deleted with it. The result is null for a reply
// that Send has not yet given one.
ReplyState* StateOf(QNetworkReply* reply) {
    return reply->findChild<ReplyState*>(QString(), Qt::FindDirectChildrenOnly);
}

// Names are stored as namespace, space, local name, for example "DAV: collection". A null property
// has no children, so the result of Find can be passed straight in.
bool HasChild(const DavProperty* prop, const char* ns, const char* name) {
    return prop &&
           prop->children.contains(QLatin1String(ns) + QLatin1Char(' ') + QLatin1String(name));
}

// QUrl reports -1 when the address names no port; then the host stands alone.
QString HostText(const QUrl& url) {
    return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

// The multistatus of a 207 answer; any other answer, or one that cannot be read, is the
// failure.
bool TakeMultistatus(HttpResult result, Multistatus* answer, HttpResult* failure) {
    QString why;
    // An HTTP status other than 207 goes to the failure with its error text still empty; the
    // status alone tells what happened.
    if (result.status == 207 && result.error.isEmpty()) {
        if (ParseMultistatus(result.body, answer, &why)) {
            return true;
        }
        // Without this text an unreadable 207 would look like an ordinary answer to whoever
        // describes the failure.
        result.error = DavClient::tr("The answer of the server could not be read: %1").arg(why);
    }
    *failure = std::move(result);
    return false;
}

} // namespace

DavClient::DavClient(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), manager_(new QNetworkAccessManager(this)) {
    // A proxy would look for "localhost" on its own machine, not on this one.
    if (IsLoopback(options_.server)) {
        manager_->setProxy(QNetworkProxy::NoProxy);
    }
    // Redirects are left to RequestFollowing, which checks each new address before anything is
    // sent there.
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    connect(
        manager_, &QNetworkAccessManager::authenticationRequired, this,
        [this](QNetworkReply* reply, QAuthenticator* auth) {
            // credentials once per request, only to the user's server or over https
            ReplyState* state = StateOf(reply);
            // A second challenge for the same reply means the credentials were refused. Returning
            // without setting any lets the request end with its 401 instead of offering the same
            // password again.
            if (!state || state->answeredChallenge || options_.user.isEmpty() ||
                !(SameOrigin(reply->url()) || reply->url().scheme() == QLatin1String("https"))) {
                return;
            }
            state->answeredChallenge = true;
            auth->setUser(options_.user);
            auth->setPassword(options_.password);
        });
}

DavClient::~DavClient() {
    // Aborting makes the replies finish while the client still exists, so callbacks given to Start
    // can still run during destruction, with a cancelled result.
    Cancel();
}

bool DavClient::IsLoopback(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// https is allowed to every host, plain http only to this computer. The reason is written only on
// refusal.
bool DavClient::Allowed(const QUrl& url, QString* why) {
    // An address typed without a scheme, such as myserver/dav, is parsed as a mere path and has no
    // host, so it ends here.
    if (!url.isValid() || url.host().isEmpty()) {
        *why = tr("\"%1\" is not a server address; it begins with https:// and "
                  "names the server.")
                   .arg(url.toDisplayString());
        return false;
    }
    if (url.scheme() == QLatin1String("https")) {
        return true;
    }
    if (url.scheme() == QLatin1String("http")) {
        if (IsLoopback(url)) {
            return true;
        }
        *why = tr("The address %1 uses plain http, which sends the password and the "
                  "cards unprotected: only a server on this computer may use it. Use "
                  "https:// for %2.")
                   .arg(url.toDisplayString(QUrl::RemoveUserInfo), url.host());
        return false;
    }
    *why = tr("\"%1\" is not a server address; it begins with https://.")
               .arg(url.toDisplayString(QUrl::RemoveUserInfo));
    return false;
}

// Gives 64 lower-case hex digits without separators. The trusted value from the options is lowered
// before it is compared, but colons in it would not match.
QByteArray DavClient::Fingerprint(const QSslCertificate& certificate) {
    return certificate.digest(QCryptographicHash::Sha256).toHex();
}

bool DavClient::SameOrigin(const QUrl& url) const {
    const QUrl& s = options_.server;
    // Missing ports count as the scheme's default, so https with no port and https with port 443
    // are the same origin.
    return url.scheme() == s.scheme() && url.host().compare(s.host(), Qt::CaseInsensitive) == 0 &&
           url.port(url.scheme() == QLatin1String("https") ? 443 : 80) ==
               s.port(s.scheme() == QLatin1String("https") ? 443 : 80);
}

// Does not check the address: callers must have asked Allowed first. Each reply sent here must
// later go through Finish, which takes it out of inFlight_ and deletes it.
QNetworkReply* DavClient::Send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                               const Headers& headers, int timeoutMs) {
    QNetworkRequest request(url);
    const int timeout = timeoutMs > 0 ? timeoutMs : options_.timeoutMs;
    // Qt counts this time while no bytes move, so a slow but steady answer is not cut off.
    request.setTransferTimeout(timeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("User-Agent", UserAgent);
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
    }
    // Sending the credentials at once spares a 401 round trip. A redirect to another origin gets
    // no such header.
    if (!options_.user.isEmpty() && SameOrigin(url)) {
        request.setRawHeader(
            "Authorization",
            "Basic " + (options_.user + QLatin1Char(':') + options_.password).toUtf8().toBase64());
    }
    QNetworkReply* reply = manager_->sendCustomRequest(request, verb, body);
    auto* state = new ReplyState(reply);
    state->timeoutMs = timeout;
    // The state is the context object, so the connection ends when the reply and its state are
    // deleted.
    connect(reply, &QNetworkReply::readyRead, state, [this, reply, state] {
        if (state->tooLarge) {
            return;
        }
        state->body += reply->readAll();
        // Checked after each piece, so an endless answer is stopped soon after it passes the
        // limit. The flag is set before the abort because the abort can run Finish before it
        // returns.
        if (state->body.size() > options_.maxAnswerBytes) {
            state->tooLarge = true;
            state->body.clear();
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::sslErrors, state,
            [this, reply, state](const QList<QSslError>& errors) {
                const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
                // One certificate can be accepted despite its errors: the one whose fingerprint
                // the user has stored. The errors are ignored for this reply only.
                if (!options_.trustedCertificate.isEmpty() && !peer.isNull() &&
                    Fingerprint(peer) == options_.trustedCertificate.toLower()) {
                    reply->ignoreSslErrors(errors);
                    return;
                }
                // The errors are not ignored here, so Qt ends the connection; Finish builds its
                // message from what is kept.
                state->refused = peer;
                for (const QSslError& e : errors) {
                    state->certificateErrors << e.errorString();
                }
            });
    inFlight_.push_back(reply);
    return reply;
}

// Call it once, after the reply has finished. A result with an empty error has an HTTP status,
// which may still be a failure such as 404; callers must look at both.
void DavClient::Finish(QNetworkReply* reply, HttpResult* result) {
    // Taken out first, so a callback that starts another request finds this place free.
    inFlight_.erase(std::remove(inFlight_.begin(), inFlight_.end(), reply), inFlight_.end());
    ReplyState* state = StateOf(reply);
    result->body = std::move(state->body);
    // Picks up what arrived after the last readyRead. An aborted reply may already be closed and
    // is not read.
    if (reply->isOpen() && !state->tooLarge) {
        result->body += reply->readAll();
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Status 0 stands for no HTTP answer at all; the branches below depend on it.
    result->status = status.isValid() ? status.toInt() : 0;
    result->etag = reply->rawHeader("ETag");
    const QByteArray location = reply->rawHeader("Location");
    if (!location.isEmpty()) {
        // Location may be relative: "/dav/" is resolved against the address that answered.
        result->location = reply->url().resolved(QUrl::fromEncoded(location));
    }
    const QString host = HostText(reply->url());
    // The order of these tests matters. Our own aborts for size and by Cancel come first, since
    // they would otherwise be reported as timeouts further down.
    if (state->tooLarge) {
        result->error = tr("The answer of the server at %1 is larger than %2 MB and "
                           "was not read.")
                            .arg(host)
                            .arg(options_.maxAnswerBytes / (1024 * 1024));
    } else if (state->cancelledByUs) {
        result->cancelled = true;
        result->error = tr("Cancelled.");
    } else if (!state->certificateErrors.isEmpty() && reply->error() != QNetworkReply::NoError &&
               result->status == 0) {
        result->refusedCertificate = state->refused;
        result->certificateErrors = state->certificateErrors;
        result->error = tr("The certificate of the server at %1 is not trusted (%2). Its SHA-256 "
                           "fingerprint is %3; trust it in the server settings only if that is "
                           "the fingerprint of your server.")
                            .arg(host, state->certificateErrors.join(QStringLiteral("; ")),
                                 QString::fromLatin1(Fingerprint(state->refused)));
    } else if (result->status == 0) {
        switch (reply->error()) {
        case QNetworkReply::NoError:
            result->error = tr("The server at %1 gave no answer.").arg(host);
            break;
        case QNetworkReply::ConnectionRefusedError:
            result->error = tr("The server at %1 refused the connection: is it "
                               "running, and is the address right?")
                                .arg(host);
            break;
        case QNetworkReply::HostNotFoundError:
            result->error = tr("The server %1 was not found: is the address right "
                               "and the computer online?")
                                .arg(reply->url().host());
            break;
        case QNetworkReply::TimeoutError:
        // Qt reports an expired transfer timeout as a cancelled operation, and our own aborts were
        // dealt with above, so what is left here is a timeout. A limit of 2500 ms reads as 2.5
        // seconds.
        case QNetworkReply::OperationCanceledError:
            result->timedOut = true;
            result->error = tr("The server at %1 did not answer within %2 seconds.")
                                .arg(host)
                                .arg(state->timeoutMs / 1000.0);
            break;
        case QNetworkReply::RemoteHostClosedError:
            result->error =
                tr("The server at %1 closed the connection without an answer.").arg(host);
            break;
        case QNetworkReply::ProtocolFailure:
        case QNetworkReply::ProtocolUnknownError:
            result->error =
                tr("The answer of the server at %1 could not be read as HTTP.").arg(host);
            break;
        default:
            result->error =
                tr("The server at %1 could not be reached: %2").arg(host, reply->errorString());
            break;
        }
    }
    // Finish can run inside the reply's own finished signal, where deleting it directly would
    // destroy the sender.
    reply->deleteLater();
}

// Blocks until the answer is there, but keeps the event loop running. Callbacks of requests made
// with Start can therefore run before this returns.
HttpResult DavClient::Request(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                              const Headers& headers, int timeoutMs) {
    HttpResult result;
    QString why;
    if (!Allowed(url, &why)) {
        result.error = why;
        return result;
    }
    if (cancelled_) {
        result.cancelled = true;
        result.error = tr("Cancelled.");
        return result;
    }
    QNetworkReply* reply = Send(verb, url, body, headers, timeoutMs);
    // A reply that has already finished will not signal again, so its state is read before
    // connecting.
    bool finished = reply->isFinished();
    const QMetaObject::Connection c =
        connect(reply, &QNetworkReply::finished, this, [&finished] { finished = true; });
    WaitUntil([&finished] { return finished; });
    // The connection refers to the local flag and must not outlive it.
    disconnect(c);
    Finish(reply, &result);
    return result;
}

// A refused or cancelled request calls done before Start returns; otherwise done runs later from
// the event loop. Callers must be ready for both.
void DavClient::Start(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                      const Headers& headers, std::function<void(HttpResult)> done) {
    HttpResult refused;
    QString why;
    if (!Allowed(url, &why)) {
        refused.error = why;
    } else if (cancelled_) {
        refused.cancelled = true;
        refused.error = tr("Cancelled.");
    }
    if (!refused.error.isEmpty()) {
        done(std::move(refused));
        return;
    }
    // At least one request is let through: with a limit of 0 the wait below would never end.
    const size_t most = size_t(std::max(1, options_.maxInFlight));
    WaitUntil([this, most] { return inFlight_.size() < most; });
    QNetworkReply* reply = Send(verb, url, body, headers, 0);
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(done)] {
        HttpResult result;
        // Finish comes before done, so the reply no longer counts as running when the callback
        // sees the result.
        Finish(reply, &result);
        done(std::move(result));
    });
}

void DavClient::WaitForAll() {
    WaitUntil([this] { return inFlight_.empty(); });
}

void DavClient::WaitUntil(const std::function<bool()>& done) {
    if (done()) {
        return;
    }
    QEventLoop loop;
    QTimer ticker;
    // The timer wakes the loop even when the network is silent, so the tick function runs and the
    // condition is tested about ten times a second.
    ticker.setInterval(100);
    connect(&ticker, &QTimer::timeout, &loop, [this] {
        if (options_.tick) {
            options_.tick();
        }
    });
    ticker.start();
    while (!done()) {
        // User input is held back while waiting, so a click cannot start a second operation in the
        // middle of this one. Qt keeps those events for later.
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
}

void DavClient::Cancel() {
    // Set before the aborts: a callback that asks for another request while they run is turned
    // away at once.
    cancelled_ = true;
    // An abort can lead to Finish, which erases from inFlight_; looping over a copy keeps the
    // iteration valid.
    const std::vector<QNetworkReply*> replies = inFlight_;
    for (QNetworkReply* reply : replies) {
        if (ReplyState* state = StateOf(reply)) {
            // Marked before the abort, because Finish may read the flag before abort returns.
            state->cancelledByUs = true;
        }
        reply->abort();
    }
}

QUrl DavClient::UrlOf(const QUrl& collection, const QString& href) const {
    return collection.resolved(QUrl(href, QUrl::TolerantMode));
}

// Gives the path alone, still percent-encoded, as the key of a card. A server that names full URLs
// and one that names bare paths thus lead to the same key, such as /dav/book/a%20b.vcf.
QString DavClient::HrefOf(const QUrl& url) {
    return url.path(QUrl::FullyEncoded);
}

// With the collection /dav/book/, the href /dav/book/a.vcf is inside, while /dav/other/a.vcf and
// the collection itself are not.
bool DavClient::Inside(const QUrl& collection, const QString& href) {
    const QUrl url = collection.resolved(QUrl(href, QUrl::TolerantMode));
    if (url.scheme() != collection.scheme() ||
        url.host().compare(collection.host(), Qt::CaseInsensitive) != 0 ||
        url.port() != collection.port()) {
        return false;
    }
    QString base = HrefOf(collection);
    // Without the closing slash, /dav/book would also take in /dav/book2/a.vcf.
    if (!base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    const QString path = HrefOf(url);
    return path.startsWith(base) && path.size() > base.size() &&
           !path.mid(base.size()).contains(QLatin1String("/../")) &&
           !path.endsWith(QLatin1String("/.."));
}

QString DavClient::Describe(const HttpResult& result, const QString& what) {
    // An error text wins over the status, because it explains failures that have no useful status,
    // such as a timeout or an unreadable 207.
    if (!result.error.isEmpty()) {
        return tr("%1: %2").arg(what, result.error);
    }
    QString reason;
    switch (result.status) {
    case 401:
        reason = tr("the server refused the user name or password (401)");
        break;
    case 403:
        reason = tr("the server does not allow it (403)");
        break;
    case 404:
        reason = tr("the server has no such address (404)");
        break;
    case 412:
        reason = tr("the card changed on the server meanwhile (412)");
        break;
    case 507:
        reason = tr("the server has no space left (507)");
        break;
    default:
        reason = result.status >= 500 ? tr("the server reported an error (%1)").arg(result.status)
                                      : tr("the server answered %1").arg(result.status);
        break;
    }
    return tr("%1: %2.").arg(what, reason);
}

// Repeats the same verb, body and headers at each new address. finalUrl receives the address of
// the last request, which callers need as the base for relative hrefs in the answer.
HttpResult DavClient::RequestFollowing(const QByteArray& verb, const QUrl& url,
                                       const QByteArray& body, const Headers& headers,
                                       QUrl* finalUrl, int timeoutMs) {
    QUrl current = url;
    for (int hop = 0;; ++hop) {
        HttpResult result = Request(verb, current, body, headers, timeoutMs);
        const bool redirect =
            result.error.isEmpty() &&
            (result.status == 301 || result.status == 302 || result.status == 303 ||
             result.status == 307 || result.status == 308) &&
            result.location.isValid();
        // Hops count from 0, so five redirects are followed and the sixth answer is returned as it
        // is, even if it redirects again.
        if (!redirect || hop == MaxRedirects) {
            if (finalUrl) {
                *finalUrl = current;
            }
            return result;
        }
        QString why;
        const QUrl next = result.location;
        // never from https down to plain http, and plain http only to this computer
        if ((current.scheme() == QLatin1String("https") &&
             next.scheme() != QLatin1String("https")) ||
            !Allowed(next, &why)) {
            // The reason is empty when the step away from https stopped it, because Allowed was
            // then not asked; the text is supplied here.
            result.error = tr("The server sent the request on to %1, which is not "
                              "followed: %2")
                               .arg(next.toDisplayString(QUrl::RemoveUserInfo),
                                    why.isEmpty() ? tr("it is not https") : why);
            if (finalUrl) {
                *finalUrl = current;
            }
            return result;
        }
        current = next;
    }
}

// Depth 0 asks for the resource itself, depth 1 for its direct members too. props is put into the
// body unescaped: it must be well-formed XML and may use the prefixes D, C and CS bound here.
bool DavClient::Propfind(const QUrl& url, int depth, const QByteArray& props, Multistatus* answer,
                         HttpResult* failure, QUrl* finalUrl, int timeoutMs) {
    const QByteArray body = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                              "<D:propfind xmlns:D=\"DAV:\" xmlns:C=\"") +
                            CardDavNs + QByteArrayLiteral("\" xmlns:CS=\"") + CalServerNs +
                            QByteArrayLiteral("\"><D:prop>") + props +
                            QByteArrayLiteral("</D:prop></D:propfind>");
    HttpResult result = RequestFollowing(
        "PROPFIND", url, body, {{"Depth", QByteArray::number(depth)}, {"Content-Type", XmlType}},
        finalUrl, timeoutMs);
    return TakeMultistatus(std::move(result), answer, failure);
}

bool DavClient::Describe(const QUrl& collection, CollectionInfo* info, HttpResult* failure) {
    Multistatus ms;
    // no getctag: a server may work it out over every card as it does the token
    const QByteArray props =
        "<D:resourcetype/><D:displayname/><D:sync-token/><D:supported-report-set/>";
    // Uses the time limit for whole collections, as a server may have to go over all the cards to
    // work out the token.
    if (!Propfind(collection, 0, props, &ms, failure, nullptr, options_.collectionTimeoutMs)) {
        return false;
    }
    *info = CollectionInfo();
    info->url = collection;
    // Servers differ about the closing slash; /dav/book and /dav/book/ must count as the same
    // collection.
    auto bare = [](QString path) {
        while (path.endsWith(QLatin1Char('/'))) {
            path.chop(1);
        }
        return path;
    };
    for (const DavEntry& e : ms.entries) {
        if (bare(HrefOf(UrlOf(collection, e.href))) != bare(HrefOf(collection))) {
            continue;
        }
        const DavProperty* type = e.Find(DavNs, "resourcetype");
        info->isAddressBook = HasChild(type, CardDavNs, "addressbook");
        info->displayName = e.Text(DavNs, "displayname").trimmed();
        info->syncToken = e.Text(DavNs, "sync-token").trimmed();
        const DavProperty* reports = e.Find(DavNs, "supported-report-set");
        const bool listed = reports && reports->status >= 200 && reports->status < 300 &&
                            reports->descendants.contains(QLatin1String(DavNs) +
                                                          QStringLiteral(" sync-collection"));
        // A sync-token is taken as proof enough, so a server that gives one need not list the
        // report.
        info->supportsSyncCollection = !info->syncToken.isEmpty() || listed;
        return true;
    }
    // The request itself went well, so the failure has to be filled in by hand.
    failure->status = 207;
    failure->error =
        tr("The server did not describe %1.").arg(collection.toDisplayString(QUrl::RemoveUserInfo));
    return false;
}

// Uses the extended MKCOL request, which creates the collection and gives it type and display name
// in one step.
bool DavClient::MakeAddressBook(const QUrl& home, const QString& displayName, QUrl* made,
                                HttpResult* failure) {
    QUrl url = home;
    QString path = HrefOf(home);
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    url.setPath(path + QStringLiteral("quorvane/"), QUrl::TolerantMode);
    const QByteArray body =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<D:mkcol xmlns:D=\"DAV:\" xmlns:C=\"") +
        CardDavNs +
        QByteArrayLiteral("\"><D:set><D:prop><D:resourcetype><D:collection/><C:addressbook/>"
                          "</D:resourcetype><D:displayname>") +
        XmlEscaped(displayName) + QByteArrayLiteral("</D:displayname></D:prop></D:set></D:mkcol>");
    HttpResult result = Request("MKCOL", url, body, {{"Content-Type", XmlType}});
    // Only 201 means that the book was made; any other status, a redirect included, goes back as
    // the failure.
    if (result.status != 201 || !result.error.isEmpty()) {
        *failure = std::move(result);
        return false;
    }
    *made = url;
    return true;
}

// Goes from the user's address towards an address book and stops at the first that answers as one.
// Otherwise it collects a principal and a home set on the way, and picks or makes a book in the
// home set.
bool DavClient::Discover(const QString& displayName, CollectionInfo* info, HttpResult* failure) {
    const QByteArray props = "<D:resourcetype/><D:current-user-principal/>"
                             "<C:addressbook-home-set/>";
    const QUrl start = options_.server;
    QUrl principal, home;
    HttpResult firstFailure;
    // Returns the first address book in the answer. Failing that, it returns an empty URL and has
    // kept the first usable home set and principal in the outer variables; values found earlier
    // are not replaced.
    auto take = [&](const Multistatus& ms, const QUrl& base) {
        for (const DavEntry& e : ms.entries) {
            const DavProperty* type = e.Find(DavNs, "resourcetype");
            if (HasChild(type, CardDavNs, "addressbook")) {
                return UrlOf(base, e.href);
            }
            const DavProperty* h = e.Find(CardDavNs, "addressbook-home-set");
            if (h && h->status >= 200 && h->status < 300 && !h->hrefs.isEmpty() && home.isEmpty()) {
                home = UrlOf(base, h->hrefs.first());
            }
            const DavProperty* p = e.Find(DavNs, "current-user-principal");
            if (p && p->status >= 200 && p->status < 300 && !p->hrefs.isEmpty() &&
                principal.isEmpty()) {
                principal = UrlOf(base, p->hrefs.first());
            }
        }
        return QUrl();
    };
    // 1. the URL itself
    Multistatus ms;
    QUrl reached;
    if (Propfind(start, 0, props, &ms, &firstFailure, &reached)) {
        // Relative hrefs are resolved against the address reached after redirects, not the one
        // typed.
        const QUrl book = take(ms, reached);
        if (book.isValid()) {
            return Describe(book, info, failure);
        }
    } else if (firstFailure.status == 401 || firstFailure.status >= 500 ||
               !firstFailure.refusedCertificate.isNull() ||
               (firstFailure.status == 0 && !firstFailure.error.isEmpty())) {
        // wrong password, a failing server, an untrusted certificate, no server: asking
        // elsewhere cannot help
        *failure = firstFailure;
        return false;
    }
    // 2. .well-known/carddav, then the server's root
    if (principal.isEmpty() && home.isEmpty()) {
        for (const QString& path : {QStringLiteral("/.well-known/carddav"), QStringLiteral("/")}) {
            QUrl url = start;
            // Replaces the whole path of the user's address, keeping scheme, host and port.
            url.setPath(path);
            url.setQuery(QString());
            // Failures of these guesses are dropped; the first one, about the address the user
            // gave, says more.
            HttpResult ignored;
            Multistatus wk;
            if (Propfind(url, 0, props, &wk, &ignored, &reached)) {
                const QUrl book = take(wk, reached);
                if (book.isValid()) {
                    return Describe(book, info, failure);
                }
            }
            if (!principal.isEmpty() || !home.isEmpty()) {
                break;
            }
        }
    }
    // 3. the principal's home set
    if (home.isEmpty() && !principal.isEmpty()) {
        Multistatus pm;
        HttpResult ignored;
        if (Propfind(principal, 0, "<C:addressbook-home-set/>", &pm, &ignored)) {
            // Called only for the home set it stores; the returned URL is not used.
            take(pm, principal);
        }
    }
    if (home.isEmpty()) {
        *failure =
            firstFailure.status != 0 || !firstFailure.error.isEmpty() ? firstFailure : HttpResult();
        // A first failure such as 404 keeps its status but has no text yet, so it gets this one.
        if (failure->error.isEmpty()) {
            failure->error = tr("No CardDAV address book was found at %1.")
                                 .arg(start.toDisplayString(QUrl::RemoveUserInfo));
        }
        return false;
    }
    // 4. the address books in the home set: the one of that name, else the first
    Multistatus books;
    if (!Propfind(home, 1, "<D:resourcetype/><D:displayname/>", &books, failure)) {
        return false;
    }
    QUrl chosen;
    std::vector<std::pair<QString, QString>> candidates; // href, name
    for (const DavEntry& e : books.entries) {
        if (HasChild(e.Find(DavNs, "resourcetype"), CardDavNs, "addressbook") &&
            Inside(home, e.href)) {
            candidates.emplace_back(HrefOf(UrlOf(home, e.href)),
                                    e.Text(DavNs, "displayname").trimmed());
        }
    }
    // Sorted by href, so the fallback to the first book picks the same one whatever order the
    // server lists them in. If two books share the name, the lower href wins.
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [href, name] : candidates) {
        if (name == displayName) {
            chosen = UrlOf(home, href);
            break;
        }
    }
    if (!chosen.isValid() && !candidates.empty()) {
        chosen = UrlOf(home, candidates.front().first);
    }
    // Reached with no choice only when the home set has no address book, since otherwise the first
    // candidate was taken.
    if (!chosen.isValid() && !MakeAddressBook(home, displayName, &chosen, failure)) {
        failure->error = Describe(*failure, tr("No address book was found in %1, and "
                                               "none could be made")
                                                .arg(home.toDisplayString(QUrl::RemoveUserInfo)));
        return false;
    }
    const bool made = candidates.empty();
    if (!Describe(chosen, info, failure)) {
        return false;
    }
    // Set after Describe, which starts by clearing the whole structure.
    info->made = made;
    return true;
}

// Gives the href and etag of each card directly in the collection. The list is replaced only when
// the request succeeded.
bool DavClient::List(const QUrl& collection, std::vector<RemoteItem>* items, HttpResult* failure) {
    Multistatus ms;
    if (!Propfind(collection, 1, "<D:resourcetype/><D:getetag/>", &ms, failure, nullptr,
                  options_.collectionTimeoutMs)) {
        return false;
    }
    items->clear();
    for (const DavEntry& e : ms.entries) {
        if (!Inside(collection, e.href)) {
            continue; // the collection itself, or something the server should not name
        }
        const DavProperty* type = e.Find(DavNs, "resourcetype");
        // Collections inside the book are not cards.
        if (HasChild(type, DavNs, "collection")) {
            continue;
        }
        const DavProperty* etag = e.Find(DavNs, "getetag");
        // Without an etag a later change could not be noticed, so the entry is left out.
        if (!etag || etag->status < 200 || etag->status >= 300) {
            continue;
        }
        items->push_back({HrefOf(UrlOf(collection, e.href)), etag->text.trimmed().toUtf8()});
    }
    return true;
}

// An empty token asks for the whole content as a first report; a token from an earlier report asks
// for what changed since.
bool DavClient::SyncCollection(const QUrl& collection, const QString& token, SyncReport* report,
                               HttpResult* failure) {
    *report = SyncReport();
    const QByteArray body =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<D:sync-collection xmlns:D=\"DAV:\"><D:sync-token>") +
        XmlEscaped(token) +
        QByteArrayLiteral("</D:sync-token><D:sync-level>1</D:sync-level>"
                          "<D:prop><D:getetag/></D:prop></D:sync-collection>");
    HttpResult result =
        Request("REPORT", collection, body, {{"Depth", "0"}, {"Content-Type", XmlType}},
                options_.collectionTimeoutMs);
    // A refused token is a normal outcome: the call succeeds with tokenRefused set. This holds
    // only if a token was sent; a 403 to an empty one is a real failure.
    if (result.error.isEmpty() && !token.isEmpty() &&
        (ErrorConditions(result.body).contains(QStringLiteral("DAV: valid-sync-token")) ||
         result.status == 403 || result.status == 409 || result.status == 410)) {
        report->tokenRefused = true;
        return true;
    }
    Multistatus ms;
    // Passes a copy, so result can still carry the error set below.
    if (!TakeMultistatus(result, &ms, failure)) {
        return false;
    }
    // Without a new token the next call would have nothing to start from.
    if (ms.syncToken.isEmpty()) {
        result.error = tr("The server's sync report has no sync-token.");
        *failure = std::move(result);
        return false;
    }
    report->token = ms.syncToken;
    for (const DavEntry& e : ms.entries) {
        if (!Inside(collection, e.href)) {
            // A 507 on the collection's own entry is how a server says that it cut the report
            // short; the entries it did send still count.
            if (e.status == 507) {
                report->truncated = true;
            }
            continue;
        }
        const QString href = HrefOf(UrlOf(collection, e.href));
        if (e.status == 404 || e.status == 410) {
            report->removed << href;
            continue;
        }
        const DavProperty* etag = e.Find(DavNs, "getetag");
        if (etag && etag->status >= 200 && etag->status < 300) {
            report->changed.push_back({href, etag->text.trimmed().toUtf8()});
        } else if (e.status >= 200 && e.status < 300) {
            // Reported as changed even without an etag, so that the change is not lost.
            report->changed.push_back({href, QByteArray()});
        }
    }
    return true;
}

// Succeeds only when each href is accounted for, as a card or as missing. Both output lists are
// added to, not cleared, and may already hold entries when it fails.
bool DavClient::Multiget(const QUrl& collection, const QStringList& hrefs,
                         std::vector<RemoteCard>* cards, QStringList* missing,
                         HttpResult* failure) {
    QByteArray body = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                        "<C:addressbook-multiget xmlns:D=\"DAV:\" xmlns:C=\"") +
                      CardDavNs +
                      QByteArrayLiteral("\"><D:prop><D:getetag/><C:address-data/></D:prop>");
    for (const QString& href : hrefs) {
        // The hrefs must be in the form HrefOf gives, because the answers are brought to that form
        // and compared as text.
        body += "<D:href>" + XmlEscaped(href) + "</D:href>";
    }
    body += "</C:addressbook-multiget>";
    HttpResult result =
        Request("REPORT", collection, body, {{"Depth", "1"}, {"Content-Type", XmlType}});
    Multistatus ms;
    if (!TakeMultistatus(result, &ms, failure)) {
        return false;
    }
    // As a set, so an href asked for twice is expected once.
    QSet<QString> asked(hrefs.begin(), hrefs.end());
    QSet<QString> answered;
    for (const DavEntry& e : ms.entries) {
        const QString href = HrefOf(UrlOf(collection, e.href));
        // Cards nobody asked for and second answers for the same card are passed over.
        if (!asked.contains(href) || answered.contains(href)) {
            continue;
        }
        const DavProperty* data = e.Find(CardDavNs, "address-data");
        if (data && data->status >= 200 && data->status < 300) {
            answered.insert(href);
            const DavProperty* etag = e.Find(DavNs, "getetag");
            cards->push_back(
                {href, etag && etag->status < 300 ? etag->text.trimmed().toUtf8() : QByteArray(),
                 data->text.toUtf8()});
        } else if (e.status == 404 || e.status == 410 || (data && data->status == 404)) {
            answered.insert(href);
            missing->append(href);
        }
    }
    // An entry with another status, such as 500, was counted neither as a card nor as missing.
    // With 20 asked and 19 answered the message names 1 of 20, and the call fails so that the gap
    // is not taken for a deletion.
    if (answered.size() != asked.size()) {
        result.error = tr("The server left %1 of the %2 cards asked for out of its "
                          "answer.")
                           .arg(asked.size() - answered.size())
                           .arg(asked.size());
        *failure = std::move(result);
        return false;
    }
    return true;
}

} // namespace zuk::sync

#include "DavClient.moc"
