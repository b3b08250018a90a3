#pragma once

#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// A display of its own for a test: Xvfb on a free display number with openbox managing its
// windows, driven by real X input through xdotool. The screen is read back from Xvfb's
// frame buffer file.
class XSession {
public:
    // The tools and the Qt X11 platform a session needs that this machine lacks, by name;
    // empty when everything is there.
    static QStringList Missing();
    // Where one is missing, says which on standard output and returns SkipCode (the test's
    // SKIP_RETURN_CODE); 0 when all are there.
    static constexpr int SkipCode = 77;
    static int SkipWhereMissing();

    explicit XSession(QSize screen = QSize(1024, 600));
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts the server and the window manager; false with the reason otherwise.
    bool Start(QString* error);
    QString Display() const { return display_; }

    // The environment for a Qt program on this display, in English and the Fusion style, with
    // its own settings, cache and data folders, and no browser to open.
    QProcessEnvironment ProgramEnvironment() const;

    // xdotool with these arguments; its standard output in *out. False when it failed.
    bool Tool(const QStringList& args, QByteArray* out = nullptr) const;
    bool Key(const QString& keys) const { return Tool({QStringLiteral("key"), keys}); }
    bool Type(const QString& text) const;
    bool Click(QPoint at) const;

    // The first visible window whose title matches the pattern, waited for; 0 when none came.
    quint64 WaitForWindow(const QString& pattern, int timeoutMs = 15000) const;
    // True once no visible window's title matches.
    bool WaitForNoWindow(const QString& pattern, int timeoutMs = 15000) const;
    // True once the window has the keyboard.
    bool WaitForActive(quint64 window, int timeoutMs = 15000) const;
    // Every visible window whose title matches the pattern, in no set order.
    QList<quint64> Windows(const QString& pattern) const;
    QString WindowName(quint64 window) const;
    QRect WindowGeometry(quint64 window) const;
    // The window with the frame the window manager put around it; empty when it has none yet.
    QRect FrameGeometry(quint64 window) const;

    // The whole screen as it is now.
    QImage Grab() const;

    // Polls until the test holds or the time is up; the last answer.
    static bool WaitFor(const std::function<bool()>& test, int timeoutMs = 15000);

private:
    bool StartServer(int display, QString* error);
    QByteArray Utility(const char* name, const QStringList& args) const;
    QSize screen_;
    QString display_;
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> manager_;
};
