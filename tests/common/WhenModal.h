#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs fn on the first modal dialog of type T once it is shown (polling, since the opener's
// own event processing may run a zero timer before the dialog exists). Gives up after 5 s.
template <typename T> void WhenModal(QObject* context, std::function<void(T*)> fn) {
    auto* timer = new QTimer(context);
    auto* tries = new int(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [timer, tries, fn] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (++*tries > 500) {
                timer->stop();
                timer->deleteLater();
                delete tries;
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        delete tries;
        fn(dialog);
    });
    timer->start();
}
