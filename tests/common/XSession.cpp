/*
 * Runs a private X server with a window manager and lets a test drive a program's windows on it
 * from outside. Start comes first: it finds a free display, starts Xvfb and then openbox, and sets
 * display_, which the tool runs and ProgramEnvironment pass on as DISPLAY. The program is then
 * started with that environment, while the test types, clicks and asks about windows through short
 * xdotool, xprop and xwininfo runs. Waiting is polling through WaitFor. Grab needs no tool: it
 * reads the screen from the file Xvfb keeps in dir_, the temporary folder that also holds the
 * program's settings.
 */
#include "common/XSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>
#include <cstdio>

namespace {

// Display numbers well above the ones people pick by hand for their own servers.
constexpr int FirstDisplay = 140;
// Both ends are tried, which gives Start 260 numbers.
constexpr int LastDisplay = 399;

// The full path of a program on PATH, or an empty text when it is not there, which is what Missing
// tests for.
QString ToolPath(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString LockFile(int display) {
    return QStringLiteral("/tmp/.X%1-lock").arg(display);
}

QString Socket(int display) {
    return QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
}

// The process id written into a server's lock file; 0 when there is none yet.
qint64 LockOwner(int display) {
    QFile lock(LockFile(display));
    if (!lock.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // The number is padded with blanks and ends in a line break, so it is trimmed first; text that
    // is no number gives 0.
    return lock.readAll().trimmed().toLongLong();
}

} // namespace

QStringList XSession::Missing() {
    QStringList missing;
    for (const char* name : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"}) {
        if (ToolPath(name).isEmpty()) {
            missing.append(QString::fromLatin1(name));
        }
    }
    // The plugin is no program on PATH, so it is looked for as a file where this Qt keeps its
    // plugins.
    const QString xcb =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
    if (!QFile::exists(xcb)) {
        missing.append(QStringLiteral("the Qt X11 platform plugin (%1)").arg(xcb));
    }
    return missing;
}

// A result of 0 means go on; otherwise the test's main is to end with the code returned.
int XSession::SkipWhereMissing() {
    const QStringList missing = Missing();
    if (missing.isEmpty()) {
        return 0;
    }
    std::printf("SKIP: this test needs an X server of its own with a window manager; not "
                "installed: %s (tools/install-deps.sh installs them)\n",
                qPrintable(missing.join(QStringLiteral(", "))));
    return SkipCode;
}

XSession::XSession(QSize screen) : screen_(screen) {}

XSession::~XSession() {
    // The window manager is a client of the server, so it is stopped first. Either pointer may be
    // null when Start gave up early.
    for (QProcess* p : {manager_.get(), server_.get()}) {
        if (p && p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
}

bool XSession::StartServer(int display, QString* error) {
    server_ = std::make_unique<QProcess>();
    server_->setProcessChannelMode(QProcess::MergedChannels);
    // The depth of 24 and the -fbdir folder belong together with Grab, which accepts only that
    // pixel layout and looks for the screen file in fb.
    server_->start(ToolPath("Xvfb"),
                   {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"),
                    QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(screen_.width()).arg(screen_.height()),
                    QStringLiteral("-fbdir"), dir_.filePath(QStringLiteral("fb")),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server_->waitForStarted(10000)) {
        *error = QStringLiteral("Xvfb did not start: %1").arg(server_->errorString());
        return false;
    }
    // This must be set before the wait below, because Tool reads display_ to reach the server.
    display_ = QStringLiteral(":%1").arg(display);
    // Ours once the lock names our process and a client gets through.
    const bool up = WaitFor(
        [&] {
            return server_->state() == QProcess::Running &&
                   LockOwner(display) == server_->processId() &&
                   Tool({QStringLiteral("getdisplaygeometry")});
        },
        10000);
    // The server is ended before its output is read, so that its last words are in the message.
    // Clearing display_ leaves no trace of a number that was not won.
    if (!up) {
        server_->kill();
        server_->waitForFinished(5000);
        *error = QStringLiteral("Xvfb on :%1: %2")
                     .arg(display)
                     .arg(QString::fromLocal8Bit(server_->readAll()).trimmed());
        display_.clear();
    }
    return up;
}

bool XSession::Start(QString* error) {
    if (!dir_.isValid() || !QDir(dir_.path()).mkpath(QStringLiteral("fb"))) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // A stand-in for the desktop's opener, so that no browser starts on the display.
    QDir(dir_.path()).mkpath(QStringLiteral("bin"));
    QFile opener(dir_.filePath(QStringLiteral("bin/xdg-open")));
    if (!opener.open(QIODevice::WriteOnly) || opener.write("#!/bin/sh\nexit 0\n") < 0) {
        *error = QStringLiteral("the stand-in opener could not be written");
        return false;
    }
    // Closing writes the script out, and Linux refuses to execute a file that is still open for
    // writing.
    opener.close();
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    bool started = false;
    for (int display = FirstDisplay; display <= LastDisplay && !started; ++display) {
        // A lock or socket left behind by a dead server counts as taken too, which costs no more
        // than a number.
        if (QFile::exists(LockFile(display)) || QFile::exists(Socket(display))) {
            continue;
        }
        started = StartServer(display, error); // taken meanwhile: on to the next number
    }
    if (!started) {
        *error = QStringLiteral("no free display between :%1 and :%2 (%3)")
                     .arg(FirstDisplay)
                     .arg(LastDisplay)
                     .arg(*error);
        return false;
    }

    // The window manager is at work once it publishes its desktops. On a loaded machine it may
    // take long or give up at its start: it gets three tries.
    QString said;
    for (int attempt = 0; attempt < 3; ++attempt) {
        manager_ = std::make_unique<QProcess>();
        // The environment carries display_, so the window manager can only be started once the
        // server is up.
        manager_->setProcessEnvironment(ProgramEnvironment());
        manager_->setProcessChannelMode(QProcess::MergedChannels);
        manager_->start(ToolPath("openbox"), {QStringLiteral("--sm-disable")});
        if (manager_->waitForStarted(10000) &&
            WaitFor(
                [this] {
                    return manager_->state() == QProcess::Running &&
                           Tool({QStringLiteral("get_num_desktops")});
                },
                30000)) {
            return true;
        }
        // Each try gets a new process, so the old one has to be gone first. Only the output of the
        // last try reaches the error text.
        manager_->kill();
        manager_->waitForFinished(5000);
        said = QString::fromLocal8Bit(manager_->readAll()).trimmed();
    }
    *error = QStringLiteral("openbox did not start: %1").arg(said);
    return false;
}

// The environment for programs on this display: the caller's own, less what would change looks or
// language, plus private folders. It creates those folders as it goes; repeated calls find them
// there and change nothing.
QProcessEnvironment XSession::ProgramEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Scaling, theme, input method and desktop session of the user's machine would alter window
    // sizes, styles or key input from one machine to the next.
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
          "QT_QPA_PLATFORMTHEME", "QT_IM_MODULE", "XMODIFIERS", "WAYLAND_DISPLAY",
          "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
          "LANG", "LC_MESSAGES"}) {
        env.remove(QString::fromLatin1(name));
    }
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("Fusion"));
    // LC_ALL outranks the other locale variables, so any LC_ variable still inherited has no
    // effect.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    for (const char* folder : {"config", "cache", "data", "runtime"}) {
        QDir(dir_.path()).mkpath(QString::fromLatin1(folder));
    }
    // A runtime folder is expected to be open to its owner alone; Qt warns about other
    // permissions.
    QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("PATH"), dir_.filePath(QStringLiteral("bin")) + QLatin1Char(':') +
                                           env.value(QStringLiteral("PATH")));
    return env;
}

// One xdotool run; true only for exit code 0. out is also filled when the run ends with another
// code, which WaitForNoWindow relies on, but stays untouched when the run did not start or took
// over 15 s.
bool XSession::Tool(const QStringList& args, QByteArray* out) const {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    tool.setProcessEnvironment(env);
    tool.start(ToolPath("xdotool"), args);
    if (!tool.waitForFinished(15000)) {
        tool.kill();
        tool.waitForFinished(5000);
        return false;
    }
    if (out) {
        *out = tool.readAllStandardOutput();
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The keys go to whichever window has the focus, so wait for that with WaitForActive first. At 40
// ms a key, about 375 characters would use up the 15 s that Tool allows.
bool XSession::Type(const QString& text) const {
    return Tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

bool XSession::Click(QPoint at) const {
    // The server takes the move before the press: no wait in between is needed.
    return Tool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
}

// The id of a visible window whose title matches the regular expression, or 0 when the time runs
// out. Of several matches the first one listed is taken.
quint64 XSession::WaitForWindow(const QString& pattern, int timeoutMs) const {
    quint64 window = 0;
    WaitFor(
        [&] {
            QByteArray out;
            if (Tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), pattern},
                     &out)) {
                window = out.split('\n').value(0).trimmed().toULongLong();
            }
            return window != 0;
        },
        timeoutMs);
    return window;
}

bool XSession::WaitForNoWindow(const QString& pattern, int timeoutMs) const {
    // A search without a match ends with a failure code and prints nothing, so both are asked for:
    // a listed id means a window is still up.
    return WaitFor(
        [&] {
            QByteArray out;
            return !Tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--name"), pattern},
                         &out) &&
                   out.trimmed().isEmpty();
        },
        timeoutMs);
}

bool XSession::WaitForActive(quint64 window, int timeoutMs) const {
    // The active window is something the window manager publishes, so this depends on openbox
    // running.
    return WaitFor(
        [&] {
            QByteArray out;
            return Tool({QStringLiteral("getactivewindow")}, &out) &&
                   out.trimmed().toULongLong() == window;
        },
        timeoutMs);
}

QList<quint64> XSession::Windows(const QString& pattern) const {
    QByteArray out;
    Tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
          pattern},
         &out);
    QList<quint64> windows;
    for (const QByteArray& line : out.split('\n')) {
        // The empty piece after the last line break converts to 0 and is left out; a failed search
        // gives an empty list in the same way.
        if (const quint64 id = line.trimmed().toULongLong()) {
            windows.append(id);
        }
    }
    return windows;
}

// One of the X utilities on this display; its standard output, empty when it failed.
QByteArray XSession::Utility(const char* name, const QStringList& args) const {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    tool.setProcessEnvironment(env);
    tool.start(ToolPath(name), args);
    // A tool that ended by itself with an error comes here too; kill and the second wait then have
    // nothing to do.
    if (!tool.waitForFinished(15000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(5000);
        return {};
    }
    return tool.readAllStandardOutput();
}

QRect XSession::FrameGeometry(quint64 window) const {
    // xwininfo reads the window's place on the screen itself (xdotool adds the offset of the
    // frame's inside to it); xprop the frame's sides: "... = left, right, top, bottom".
    const QString id = QString::number(window);
    // It starts out empty. Moving keeps the size and resizing keeps the corner, so the four values
    // may come in any order.
    QRect inner;
    for (const QByteArray& line : Utility("xwininfo", {QStringLiteral("-id"), id}).split('\n')) {
        const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
        if (line.contains("Absolute upper-left X:")) {
            inner.moveLeft(value.toInt());
        } else if (line.contains("Absolute upper-left Y:")) {
            inner.moveTop(value.toInt());
        } else if (line.trimmed().startsWith("Width:")) {
            inner.setWidth(value.toInt());
        } else if (line.trimmed().startsWith("Height:")) {
            inner.setHeight(value.toInt());
        }
    }
    const QByteArray extents =
        Utility("xprop", {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QList<QByteArray> sides = extents.mid(extents.indexOf('=') + 1).split(',');
    // A window that is gone leaves inner empty, and one without a published frame has no "=" in
    // the answer; both give an empty rectangle.
    if (inner.isEmpty() || !extents.contains('=') || sides.size() != 4) {
        return {};
    }
    // A 400x300 window at (100, 120) with the sides 1, 1, 20, 5 has a frame at (99, 100) of
    // 402x325.
    return inner.adjusted(-sides[0].trimmed().toInt(), -sides[2].trimmed().toInt(),
                          sides[1].trimmed().toInt(), sides[3].trimmed().toInt());
}

QString XSession::WindowName(quint64 window) const {
    QByteArray out;
    Tool({QStringLiteral("getwindowname"), QString::number(window)}, &out);
    // Only the line break that xdotool adds is removed, so blanks at the end of a title still
    // show.
    if (out.endsWith('\n')) {
        out.chop(1);
    }
    return QString::fromUtf8(out);
}

QRect XSession::WindowGeometry(quint64 window) const {
    QByteArray out;
    if (!Tool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
               QString::number(window)},
              &out)) {
        return {};
    }
    QRect r;
    for (const QByteArray& line : out.split('\n')) {
        // The answer is one KEY=value pair a line, such as "WIDTH=400"; keys other than the four
        // below are passed over.
        const int eq = line.indexOf('=');
        const QByteArray key = line.left(eq);
        const int value = line.mid(eq + 1).toInt();
        if (key == "X") {
            r.moveLeft(value);
        } else if (key == "Y") {
            r.moveTop(value);
        } else if (key == "WIDTH") {
            r.setWidth(value);
        } else if (key == "HEIGHT") {
            r.setHeight(value);
        }
    }
    return r;
}

// Xvfb keeps its screen as an XWD file: a header of big-endian 32-bit fields, a colour map,
// then the pixels, 32 bits each for a 24-bit screen.
QImage XSession::Grab() const {
    QFile file(dir_.filePath(QStringLiteral("fb/Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
    // The last field read is number 19, which ends at byte 80, so this length covers all the
    // header reads below.
    if (data.size() < 100) {
        return {};
    }
    const auto field = [&](int i) { return qFromBigEndian<quint32>(data.constData() + 4 * i); };
    const quint32 headerSize = field(0), width = field(4), height = field(5);
    const quint32 byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const quint32 redMask = field(14), greenMask = field(15), blueMask = field(16);
    const quint32 colours = field(19);
    // A colour map entry takes 12 bytes: after a 100-byte header, 256 colours put the first pixel
    // at 100 + 3072 = 3172.
    const qint64 start = qint64(headerSize) + qint64(colours) * 12;
    // Any other pixel layout, or a file shorter than its header promises, gives an empty picture
    // instead of wrong colours or a read past the end.
    if (bitsPerPixel != 32 || redMask != 0xff0000 || greenMask != 0xff00 || blueMask != 0xff ||
        data.size() < start + qint64(bytesPerLine) * height) {
        return {};
    }
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        // Rows are stepped by bytesPerLine rather than by width, since a row may be padded.
        const char* line = data.constData() + start + qint64(y) * bytesPerLine;
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            // Byte order 0 means the lowest byte comes first: 33 22 11 00 is read as 0x112233.
            const quint32 pixel = byteOrder == 0 ? qFromLittleEndian<quint32>(line + 4 * x)
                                                 : qFromBigEndian<quint32>(line + 4 * x);
            // The top byte carries no colour on a 24-bit screen, so it is replaced by full
            // opacity.
            to[x] = 0xff000000u | (pixel & 0xffffffu);
        }
    }
    return image;
}

// Tries test at once and then about every 25 ms. The calling thread sleeps in between and handles
// no events. The limit is checked only between tries, so a slow test can make the wait longer than
// timeoutMs.
bool XSession::WaitFor(const std::function<bool()>& test, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!test()) {
        if (timer.hasExpired(timeoutMs)) {
            // One last try, as the condition may have come true while the previous one was running
            // or just after it.
            return test();
        }
        QThread::msleep(25);
    }
    return true;
}
