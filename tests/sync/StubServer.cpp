/*
 * Answers HTTP requests on loopback with whatever bytes a test's handler returns, over plain TCP
 * or TLS. Listen has to succeed first: it makes the server that Url asks for its port, and hooks
 * new connections to Serve. Serve gathers a connection's bytes, cuts whole requests out of them,
 * records each in requests and hands it to the handler. The handler's bytes go out unchanged, at
 * once or after answerDelayMs. This runs on the event loop, so nothing is answered while the
 * owning thread blocks without spinning it.
 */
#include "sync/StubServer.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

// Names match in any letter case, and the first match wins when a header is repeated. An absent
// header gives an empty value, the same as a header sent empty.
QByteArray StubServer::Request::Header(const QByteArray& name) const {
    for (const auto& [n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            return v;
        }
    }
    return {};
}

// Until SetHandler is called, a request gets a 500, so there is never an empty std::function to
// call.
StubServer::StubServer() {
    handler_ = [](const Request&) { return Answer(500); };
}

StubServer::~StubServer() = default;

bool StubServer::Listen(bool tls, QString* error) {
    tls_ = tls;
    if (tls) {
        // The folder and both PEM files go at the end of this block, so the certificate and key
        // have to be in memory by then.
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
                       QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem")),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:localhost")});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            if (error) {
                *error = QStringLiteral("openssl could not make a certificate: ") +
                         QString::fromUtf8(openssl.readAllStandardError());
            }
            return false;
        }
        QFile cert(dir.filePath(QStringLiteral("cert.pem")));
        QFile key(dir.filePath(QStringLiteral("key.pem")));
        cert.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        certificate_ = QSslCertificate(cert.readAll());
        // The algorithm named here has to match the "ec" key asked of openssl above, or the key
        // would not load.
        key_ = QSslKey(key.readAll(), QSsl::Ec);
        auto* ssl = new QSslServer;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate_);
        config.setPrivateKey(key_);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(config);
        server_.reset(ssl);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            Serve(socket);
        }
    });
    // Port 0 lets the system choose a free port, so tests running side by side do not collide; Url
    // reads the chosen one back.
    if (!server_->listen(QHostAddress::LocalHost, 0)) {
        if (error) {
            *error = server_->errorString();
        }
        return false;
    }
    return true;
}

QUrl StubServer::Url() const {
    return QUrl(QStringLiteral("%1://localhost:%2/")
                    .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(server_->serverPort()));
}

void StubServer::Serve(QTcpSocket* socket) {
    // The lambda below shares ownership of this buffer, so it outlives this call and keeps a
    // partly received request until more bytes arrive.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        // One read can bring several requests or a part of one, so the loop goes on until what is
        // left is not a whole request.
        for (;;) {
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) {
                return;
            }
            Request request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon > 0) {
                    request.headers.emplace_back(line.left(colon).trimmed(),
                                                 line.mid(colon + 1).trimmed());
                }
            }
            // A missing or non-numeric length converts to 0, and the request then counts as having
            // no body.
            length = request.Header("Content-Length").toLongLong();
            // The 4 is the blank line's "\r\n\r\n". With end at 50 and a length of 10, the request
            // is whole at 64 bytes.
            if (buffer->size() < end + 4 + length) {
                return;
            }
            request.body = buffer->mid(end + 4, length);
            buffer->remove(0, end + 4 + length);
            // Recorded before the handler runs, so a handler that looks at requests finds the
            // current one last.
            requests.push_back(request);
            const std::optional<QByteArray> answer = handler_(request);
            if (answer && answerDelayMs > 0) {
                // The socket is the timer's context: if it is deleted during the wait, the write
                // is dropped rather than made on a dead pointer.
                QTimer::singleShot(answerDelayMs, socket,
                                   [socket, bytes = *answer] { socket->write(bytes); });
            } else if (answer) {
                socket->write(*answer);
            }
        }
    });
}

QByteArray StubServer::Answer(int status, const QByteArray& body,
                              const std::vector<std::pair<QByteArray, QByteArray>>& headers) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Stub\r\n";
    for (const auto& [name, value] : headers) {
        out += name + ": " + value + "\r\n";
    }
    // The length is counted from the body in bytes, so the client knows where the answer ends
    // although the connection stays open.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    return out;
}
