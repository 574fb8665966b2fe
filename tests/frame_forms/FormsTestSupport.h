#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// Acts on the next modal window that is not `not_` once it is shown (the
// code under test is blocked in its exec()).
inline std::vector<QPointer<QTimer>> &pendingModalActions()
{
    static std::vector<QPointer<QTimer>> timers;
    return timers;
}

// Drops the actions still waiting (a test that failed before its dialog showed).
inline void cancelPendingModals()
{
    for (const QPointer<QTimer> &timer : pendingModalActions())
        delete timer.data();
    pendingModalActions().clear();
}

inline void whenModal(std::function<void(QWidget *)> action, QWidget *not_ = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action, not_, tries] {
        // Gives up after half a minute (a loaded machine is slow to show a
        // window); cancelPendingModals() keeps it from acting on the next test.
        if (++*tries > 6000) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == not_ || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        // The dialog takes the keyboard focus now, whatever the platform's
        // window activation is doing on a loaded machine.
        QApplication::setActiveWindow(modal);
        action(modal);
    });
    pendingModalActions().push_back(timer);
    timer->start();
}
