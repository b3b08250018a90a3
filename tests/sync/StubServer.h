#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A loopback HTTP server inside the test that answers what the test tells it: errors, garbage,
// silence. Plain or with TLS on a self-signed certificate made for the test.
class StubServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        std::vector<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray Header(const QByteArray& name) const;
    };
    // The raw bytes to send back, or nothing to stay silent with the connection open.
    using Handler = std::function<std::optional<QByteArray>(const Request&)>;

    StubServer();
    ~StubServer() override;

    bool Listen(bool tls = false, QString* error = nullptr);
    QUrl Url() const; // http(s)://localhost:PORT/ (localhost, which the certificate names)
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    QSslCertificate Certificate() const { return certificate_; }

    std::vector<Request> requests;
    // How long each answer waits before it is sent (a server working it out).
    int answerDelayMs = 0;

    // A whole HTTP/1.1 answer.
    static QByteArray Answer(int status, const QByteArray& body = {},
                             const std::vector<std::pair<QByteArray, QByteArray>>& headers = {});

private:
    void Serve(QTcpSocket* socket);

    std::unique_ptr<QTcpServer> server_;
    Handler handler_;
    bool tls_ = false;
    QSslCertificate certificate_;
    QSslKey key_;
};
