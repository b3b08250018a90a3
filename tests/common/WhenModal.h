#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <source_location>
#include <vector>

namespace whenmodal {

// The dialog kinds still awaited, so that one wait does not take another's dialog for a stranger.
struct Claim {
    const QObject* owner;
    bool (*matches)(QWidget*);
};
inline std::vector<Claim>& Claims() {
    static std::vector<Claim> claims;
    return claims;
}
inline void Unclaim(const QObject* owner) {
    auto& claims = Claims();
    claims.erase(std::remove_if(claims.begin(), claims.end(),
                                [owner](const Claim& c) { return c.owner == owner; }),
                 claims.end());
}
inline bool ClaimedByOther(const QObject* owner, QWidget* dialog) {
    const auto& claims = Claims();
    return std::any_of(claims.begin(), claims.end(), [owner, dialog](const Claim& c) {
        return c.owner != owner && c.matches(dialog);
    });
}

// "frmLabels "Label Selection Screen"": the class, and the title a user would see.
inline QString Describe(const QWidget* dialog) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle());
}

// The test function and data row running now: a wait ends with the test it was made in.
inline QByteArray CurrentTest() {
    return QByteArray(QTest::currentTestFunction() ? QTest::currentTestFunction() : "") + '/' +
           (QTest::currentDataTag() ? QTest::currentDataTag() : "");
}

inline void Close(QWidget* dialog) {
    if (auto* d = qobject_cast<QDialog*>(dialog)) {
        d->done(QDialog::Rejected);
    } else {
        dialog->close();
    }
}

inline void Fail(const QString& message, const std::source_location& where) {
    QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
}

} // namespace whenmodal

// Runs fn on the first modal dialog of type T once it is shown (polling, since the opener's own
// event processing may run a zero timer before the dialog exists). The test fails at once when
// another modal dialog comes instead, naming it, and when no T has come within waitMs, naming T;
// from then on every modal dialog that no other wait expects is closed unanswered as it comes
// (the stranger, a late T, what follows them), so the test goes on to its end instead of
// hanging. A progress dialog is no answer and is left alone.
template <typename T>
void WhenModal(QObject* context, std::function<void(T*)> fn, int waitMs = 10000,
               std::source_location where = std::source_location::current()) {
    struct State {
        QList<QPointer<QWidget>> before; // modal windows already up, the opener's own among them
        QElapsedTimer clock;
        QByteArray test;
        bool failed = false;
    };
    auto state = std::make_shared<State>();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal()) {
            state->before << w;
        }
    }
    state->clock.start();
    state->test = whenmodal::CurrentTest();
    const QString expected = QString::fromLatin1(T::staticMetaObject.className());

    auto* timer = new QTimer(context);
    whenmodal::Claims().push_back(
        {timer, [](QWidget* w) { return qobject_cast<T*>(w) != nullptr; }});
    QObject::connect(timer, &QObject::destroyed, [timer] { whenmodal::Unclaim(timer); });
    const auto finish = [timer] {
        timer->stop();
        whenmodal::Unclaim(timer);
        timer->deleteLater();
    };
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [=] {
        if (whenmodal::CurrentTest() != state->test) {
            finish(); // the test that waited has ended
            return;
        }
        QWidget* active = QApplication::activeModalWidget();
        if (active && !active->isVisible()) {
            active = nullptr;
        }
        const bool stranger = active && !state->before.contains(active) &&
                              !qobject_cast<QProgressDialog*>(active) &&
                              !whenmodal::ClaimedByOther(timer, active);
        if (state->failed) {
            // Once failed, whatever comes unawaited is closed: the test ends instead of hanging.
            if (stranger) {
                qWarning("%s came after the failure and was closed unanswered",
                         qPrintable(whenmodal::Describe(active)));
                whenmodal::Close(active);
            }
            return;
        }
        if (T* dialog = qobject_cast<T*>(active)) {
            finish();
            fn(dialog);
            return;
        }
        if (stranger) {
            state->failed = true;
            whenmodal::Unclaim(timer);
            whenmodal::Fail(QStringLiteral("%1 did not come: %2 came instead (closed)")
                                .arg(expected, whenmodal::Describe(active)),
                            where);
            whenmodal::Close(active);
            return;
        }
        if (state->clock.elapsed() > waitMs) {
            state->failed = true;
            whenmodal::Unclaim(timer);
            whenmodal::Fail(
                QStringLiteral("%1 did not come within %2 s%3")
                    .arg(expected)
                    .arg(waitMs / 1000.0)
                    .arg(active ? QStringLiteral(" (%1 is up)").arg(whenmodal::Describe(active))
                                : QString()),
                where);
        }
    });
    timer->start();
}
