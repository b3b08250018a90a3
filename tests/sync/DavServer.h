#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <vector>

// A real CardDAV server started on a free loopback port for one test: Radicale with a user
// and password, or Xandikos (which has no login), by $ZUK_DAV_SERVER (default radicale).
// Its data lives in a temporary folder (in memory when /dev/shm is there). It also speaks as
// "another client" through plain HTTP requests of its own, apart from the program's client.
class DavServer {
public:
    enum class Kind { Radicale, Xandikos };
    static Kind FromEnvironment();
    static QString NameOf(Kind kind);

    explicit DavServer(Kind kind = FromEnvironment());
    ~DavServer();
    DavServer(const DavServer&) = delete;
    DavServer& operator=(const DavServer&) = delete;

    // Starts the server and makes its address book; false with the reason.
    bool Start(QString* error);
    void Stop();
    // Makes the address book at Collection() (Start does).
    bool MakeCollection(QString* error);
    // Makes another address book of that name beside it and gives its URL, or an empty URL.
    QUrl MakeBook(const QString& name);
    // Ends the server and starts it again on the same data and port.
    bool Restart(QString* error);

    Kind ServerKind() const { return kind_; }
    QString Name() const { return NameOf(kind_); }
    QUrl Root() const;       // http://127.0.0.1:PORT/
    QUrl Collection() const; // the address book made at the start
    QString User() const { return kind_ == Kind::Radicale ? QStringLiteral("alice") : QString(); }
    QString Password() const {
        return kind_ == Kind::Radicale ? QStringLiteral("s3cret-Ünï") : QString();
    }
    bool HasLogin() const { return kind_ == Kind::Radicale; }

    struct Answer {
        int status = 0;
        QByteArray body;
        QByteArray etag;
    };
    // Requests as another client would send them, with the login when there is one.
    Answer Send(const QByteArray& verb, const QUrl& url, const QByteArray& body = {},
                const std::vector<std::pair<QByteArray, QByteArray>>& headers = {});
    // Puts a card under the collection as name (new: If-None-Match: *).
    Answer PutCard(const QString& name, const QByteArray& card, const QByteArray& ifMatch = {});
    Answer PutCardIn(const QUrl& book, const QString& name, const QByteArray& card,
                     const QByteArray& ifMatch = {});
    Answer GetCard(const QString& href);
    Answer DeleteCard(const QString& href, const QByteArray& ifMatch = {});

    struct Card {
        QString href;
        QByteArray etag;
        QByteArray data;
    };
    // Every card of the collection (or of another address book), by href.
    std::vector<Card> Cards();
    std::vector<Card> CardsOf(const QUrl& book);
    // The UID of a card's text, or empty.
    static QString UidOf(const QByteArray& card);
    // The value of the card's first property of that name (unfolded, unescaped), or empty.
    static QString Property(const QByteArray& card, const QByteArray& name);

private:
    bool Launch(QString* error);
    bool WaitForPort(int ms);

    Kind kind_;
    QTemporaryDir dir_;
    std::unique_ptr<QTemporaryDir> shm_;
    QString dataDir_;
    int port_ = 0;
    std::unique_ptr<QProcess> process_;
};

// A card of a person in vCard 3.0 with the given UID and name, as a phone would write it.
QByteArray PersonCard(const QString& uid, const QString& first, const QString& last,
                      const QByteArray& extraLines = {});
