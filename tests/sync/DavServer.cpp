/*
 * Runs a real CardDAV server, Radicale or Xandikos, as a child process for tests and talks to it
 * over plain HTTP on the loopback address. Start picks a port, launches the server and makes the
 * address book; the request helpers then go through Send, which blocks until the reply is there.
 * The port, the process and the data folder are shared state: Root and the URLs built on it mean
 * something only once Start has chosen a port. Restart keeps both port and data folder, so URLs
 * and stored cards outlive it. The free functions write and read the vCard text that the tests
 * exchange.
 */
#include "sync/DavServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QXmlStreamReader>
#include <csignal>
#include <sys/prctl.h>

namespace {

// Listening on port 0 makes the system choose an unused port. The probe closes on return, which
// frees the port for the server but also lets another program take it first. Gives 0 if listening
// fails.
int FreePort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Undoes vCard line folding, where a line break plus one space continues the line: "NOTE:ab\r\n
// cd" becomes "NOTE:abcd". CRLF must go first, since replacing "\n " first would leave a stray
// "\r" in the text. The bare LF form matters because XML parsing turns CRLF into LF.
QString Unfolded(const QByteArray& card) {
    QString text = QString::fromUtf8(card);
    text.replace(QLatin1String("\r\n "), QString()).replace(QLatin1String("\n "), QString());
    return text;
}

} // namespace

// Any value other than exactly "xandikos", an unset variable included, gives Radicale.
DavServer::Kind DavServer::FromEnvironment() {
    return qEnvironmentVariable("ZUK_DAV_SERVER") == QLatin1String("xandikos") ? Kind::Xandikos
                                                                               : Kind::Radicale;
}

QString DavServer::NameOf(Kind kind) {
    return kind == Kind::Radicale ? QStringLiteral("radicale") : QStringLiteral("xandikos");
}

DavServer::DavServer(Kind kind) : kind_(kind) {
    // the servers write a file per card: memory is much faster than the disk for that
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        shm_ = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/zuk-dav-XXXXXX"));
    }
    // Falls back to dir_ when the memory folder is missing or could not be created. Only the
    // server's data goes here; the log and the configuration stay in dir_.
    dataDir_ = (shm_ && shm_->isValid() ? shm_->path() : dir_.path()) + QStringLiteral("/data");
}

DavServer::~DavServer() {
    // The server has to be gone before the members are destroyed, as the temporary folders are
    // deleted with them.
    Stop();
}

QUrl DavServer::Root() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_));
}

// The closing slash matters: card names are resolved against this URL, and without the slash a
// name would replace the last segment instead of being added below it.
QUrl DavServer::Collection() const {
    return Root().resolved(QUrl(kind_ == Kind::Radicale
                                    ? QStringLiteral("/alice/contacts/")
                                    : QStringLiteral("/user/contacts/addressbook/")));
}

// Polls until a TCP connection succeeds, because a started process may not be listening yet. Needs
// process_ and port_ to be set.
bool DavServer::WaitForPort(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (process_->state() == QProcess::NotRunning) {
            return false;
        }
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port_));
        if (socket.waitForConnected(200)) {
            return true;
        }
        // A refused connection returns at once, so this pause keeps the loop from spinning.
        QThread::msleep(50);
    }
    return false;
}

// Starts the server on the current port_ and returns true only once it accepts connections. On
// failure the process is killed before returning, so the caller can try again, and *error carries
// the server's log.
bool DavServer::Launch(QString* error) {
    process_ = std::make_unique<QProcess>();
    // the server ends with the test, however the test ends
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the output of earlier attempts and of the run before a Restart, so the error
    // text below can include those too.
    process_->setStandardOutputFile(dir_.filePath(QStringLiteral("server.log")), QIODevice::Append);
    if (kind_ == Kind::Radicale) {
        const QString config = dir_.filePath(QStringLiteral("config"));
        QFile users(dir_.filePath(QStringLiteral("users")));
        QFile file(config);
        if (!users.open(QIODevice::WriteOnly) ||
            users.write((User() + QLatin1Char(':') + Password() + QLatin1Char('\n')).toUtf8()) <
                0 ||
            !file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write the server's configuration");
            return false;
        }
        // Closing flushes the buffered text to disk, which must happen before the server starts
        // and reads it; the same goes for the configuration file.
        users.close();
        // The port fills %1, then the two paths fill %2 and %3 in a single pass, so a percent sign
        // in the first path cannot be taken for a marker.
        file.write(QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                                  "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                                  "htpasswd_encryption = plain\ndelay = 0\n"
                                  "[rights]\ntype = owner_only\n"
                                  "[storage]\nfilesystem_folder = %3\n"
                                  "[logging]\nlevel = warning\n")
                       .arg(port_)
                       .arg(users.fileName(), dataDir_)
                       .toUtf8());
        file.close();
        process_->start(QStringLiteral("/usr/bin/radicale"), {QStringLiteral("--config"), config});
    } else {
        process_->start(QStringLiteral("/usr/bin/xandikos"),
                        {QStringLiteral("-d"), dataDir_, QStringLiteral("--defaults"),
                         QStringLiteral("-l"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                         QString::number(port_)});
    }
    if (!process_->waitForStarted(10000) || !WaitForPort(20000)) {
        QFile log(dir_.filePath(QStringLiteral("server.log")));
        log.open(QIODevice::ReadOnly);
        *error =
            QStringLiteral("%1 did not start: %2").arg(Name(), QString::fromUtf8(log.readAll()));
        process_->kill();
        process_->waitForFinished(5000);
        return false;
    }
    return true;
}

bool DavServer::Start(QString* error) {
    if (!dir_.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // a free port can be taken by someone else before the server binds it: try again
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each attempt gets a fresh port, since the last one may be the reason for the failure.
        port_ = FreePort();
        if (Launch(error)) {
            break;
        }
        // The fifth failure is final and leaves the last attempt's message in *error. A success
        // after a failed attempt does not clear that text, so callers must go by the return value.
        if (attempt == 4) {
            return false;
        }
    }
    return MakeCollection(error);
}

namespace {

// Builds an extended MKCOL body, which creates the collection and sets its type and display name
// in one request. The name is escaped for XML: "A & B" is sent as "A &amp; B".
QByteArray MakeBody(const QString& name) {
    return "<?xml version=\"1.0\"?><D:mkcol xmlns:D=\"DAV:\" "
           "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:set><D:prop><D:resourcetype>"
           "<D:collection/><C:addressbook/></D:resourcetype><D:displayname>" +
           name.toHtmlEscaped().toUtf8() + "</D:displayname></D:prop></D:set></D:mkcol>";
}

} // namespace

// Makes a sibling of the default book: with Radicale, "work" resolves from /alice/contacts/ to
// /alice/work/. The name serves as both path segment and display name. Any status but 201 gives an
// empty URL.
QUrl DavServer::MakeBook(const QString& name) {
    const QUrl url = Collection().resolved(QUrl(QStringLiteral("../") + name + QLatin1Char('/')));
    const Answer made =
        Send("MKCOL", url, MakeBody(name), {{"Content-Type", "application/xml; charset=utf-8"}});
    return made.status == 201 ? url : QUrl();
}

// Called from Start but not from Restart: the book is still in the data folder then, and a second
// MKCOL on the same path would not answer 201.
bool DavServer::MakeCollection(QString* error) {
    if (kind_ != Kind::Radicale) {
        return true; // made by --defaults
    }
    const QByteArray body =
        "<?xml version=\"1.0\"?><D:mkcol xmlns:D=\"DAV:\" "
        "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:set><D:prop><D:resourcetype>"
        "<D:collection/><C:addressbook/></D:resourcetype><D:displayname>Contacts"
        "</D:displayname></D:prop></D:set></D:mkcol>";
    const Answer made =
        Send("MKCOL", Collection(), body, {{"Content-Type", "application/xml; charset=utf-8"}});
    if (made.status != 201) {
        *error = QStringLiteral("the address book was not made: %1").arg(made.status);
        return false;
    }
    return true;
}

// Asks the server to end first and kills it only after five seconds. Does nothing to a server that
// was never started or has already ended.
void DavServer::Stop() {
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    process_.reset();
}

bool DavServer::Restart(QString* error) {
    Stop();
    return Launch(error);
}

// Turns Qt's asynchronous request into a blocking call by running a local event loop, so other
// events of this thread are handled while it waits. Status stays 0 when no HTTP response came, for
// instance on a refused connection.
DavServer::Answer DavServer::Send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                                  const std::vector<std::pair<QByteArray, QByteArray>>& headers) {
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    // Bounds the wait: a stalled transfer is aborted after two minutes, which also emits finished
    // and ends the loop.
    request.setTransferTimeout(120000);
    for (const auto& [name, value] : headers) {
        request.setRawHeader(name, value);
    }
    // The credentials go out with the first request instead of after a 401 challenge.
    if (HasLogin()) {
        request.setRawHeader("Authorization",
                             "Basic " +
                                 (User() + QLatin1Char(':') + Password()).toUtf8().toBase64());
    }
    QNetworkReply* reply = manager.sendCustomRequest(request, verb, body);
    QEventLoop loop;
    // Connecting after sending loses nothing, as the reply reports finished from the event loop,
    // which runs only below.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.etag = reply->rawHeader("ETag");
    delete reply;
    return answer;
}

DavServer::Answer DavServer::PutCard(const QString& name, const QByteArray& card,
                                     const QByteArray& ifMatch) {
    return PutCardIn(Collection(), name, card, ifMatch);
}

DavServer::Answer DavServer::PutCardIn(const QUrl& book, const QString& name,
                                       const QByteArray& card, const QByteArray& ifMatch) {
    std::vector<std::pair<QByteArray, QByteArray>> headers{
        {"Content-Type", "text/vcard; charset=utf-8"}};
    // An empty ifMatch means create: "If-None-Match: *" makes the server refuse if the card
    // exists. Otherwise the card is replaced only while its ETag still equals ifMatch.
    headers.emplace_back(ifMatch.isEmpty() ? QByteArray("If-None-Match") : QByteArray("If-Match"),
                         ifMatch.isEmpty() ? QByteArray("*") : ifMatch);
    return Send("PUT", book.resolved(QUrl(name)), card, headers);
}

DavServer::Answer DavServer::GetCard(const QString& href) {
    return Send("GET", Root().resolved(QUrl(href)));
}

// Unlike in PutCardIn, an empty ifMatch sets no condition here, so the card is deleted whatever
// its ETag.
DavServer::Answer DavServer::DeleteCard(const QString& href, const QByteArray& ifMatch) {
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    if (!ifMatch.isEmpty()) {
        headers.emplace_back("If-Match", ifMatch);
    }
    return Send("DELETE", Root().resolved(QUrl(href)), {}, headers);
}

std::vector<DavServer::Card> DavServer::Cards() {
    return CardsOf(Collection());
}

std::vector<DavServer::Card> DavServer::CardsOf(const QUrl& book) {
    // the hrefs by a listing, then every card in one multiget
    const QByteArray body = "<?xml version=\"1.0\"?><D:propfind xmlns:D=\"DAV:\"><D:prop>"
                            "<D:resourcetype/></D:prop></D:propfind>";
    const Answer listing =
        Send("PROPFIND", book, body,
             {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}});
    QStringList hrefs;
    {
        QXmlStreamReader xml(listing.body);
        QString href;
        // Depth 1 lists the book itself along with its members; this flag marks entries with a
        // collection resource type so that they are left out.
        bool collection = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("response")) {
                // Clearing the href lets the next branch take the first one of each response and
                // ignore later ones.
                href.clear();
                collection = false;
            } else if (xml.isStartElement() && xml.name() == QLatin1String("href") &&
                       href.isEmpty()) {
                href = xml.readElementText().trimmed();
            } else if (xml.isStartElement() && xml.name() == QLatin1String("collection")) {
                collection = true;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("response") &&
                       !collection && !href.isEmpty()) {
                hrefs << href;
            }
        }
    }
    std::vector<Card> cards;
    // With no hrefs there is nothing to ask for, so the multiget is skipped.
    if (hrefs.isEmpty()) {
        return cards;
    }
    QByteArray report = "<?xml version=\"1.0\"?><C:addressbook-multiget xmlns:D=\"DAV:\" "
                        "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:prop><D:getetag/>"
                        "<C:address-data/></D:prop>";
    for (const QString& href : hrefs) {
        // The XML reader has already decoded the hrefs, so characters such as & need escaping
        // again.
        report += "<D:href>" + href.toHtmlEscaped().toUtf8() + "</D:href>";
    }
    report += "</C:addressbook-multiget>";
    const Answer got = Send("REPORT", book, report,
                            {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}});
    QXmlStreamReader xml(got.body);
    Card card;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("response")) {
            // Starts afresh, so that no ETag or data from the previous response carries over.
            card = Card();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("href")) {
            // Keeps only the path, percent-decoded: "/alice/contacts/a%20b.vcf" is stored as
            // "/alice/contacts/a b.vcf".
            card.href = QUrl(xml.readElementText().trimmed()).path();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("getetag")) {
            card.etag = xml.readElementText().trimmed().toUtf8();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("address-data")) {
            card.data = xml.readElementText().toUtf8();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("response") &&
                   !card.data.isEmpty()) {
            cards.push_back(card);
        }
    }
    return cards;
}

QString DavServer::UidOf(const QByteArray& card) {
    return Property(card, "UID");
}

QString DavServer::Property(const QByteArray& card, const QByteArray& name) {
    const QString text = Unfolded(card);
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        // Splitting at LF leaves the CR of a CRLF at the end of the line; trimming removes it.
        const QString line = rawLine.trimmed();
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            continue;
        }
        QString key = line.left(colon);
        const int dot = key.indexOf(QLatin1Char('.'));
        // Without a group prefix dot is -1, so mid(0) keeps the whole key.
        key = key.mid(dot + 1).section(QLatin1Char(';'), 0, 0);
        if (key.compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0) {
            QString value = line.mid(colon + 1);
            value.replace(QLatin1String("\\n"), QLatin1String("\n"))
                .replace(QLatin1String("\\,"), QLatin1String(","))
                .replace(QLatin1String("\\;"), QLatin1String(";"))
                .replace(QLatin1String("\\\\"), QLatin1String("\\"));
            return value;
        }
    }
    return {};
}

// N holds the last name first and FN the reverse: "Ann", "Lee" gives "N:Lee;Ann;;;" and "FN:Ann
// Lee". The texts go in unescaped, and extraLines must be whole lines each ending in CRLF, as
// END:VCARD follows directly.
QByteArray PersonCard(const QString& uid, const QString& first, const QString& last,
                      const QByteArray& extraLines) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid.toUtf8() + "\r\nN:" + last.toUtf8() + ";" +
           first.toUtf8() + ";;;\r\nFN:" + (first + QLatin1Char(' ') + last).toUtf8() + "\r\n" +
           extraLines + "END:VCARD\r\n";
}
