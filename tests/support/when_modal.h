// For the few tests that run a real modal loop: runs an action on the next modal widget
// once the event loop shows it.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testsupport {

// Polls the event loop for the next modal widget other than the ones already up and runs
// action on it; gives up after timeoutMs. Call it before the call that enters exec().
inline void WhenModal(std::function<void(QWidget*)> action, int timeoutMs = 5000) {
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* poll = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [=]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && modal != before && modal->isVisible();
        if (!found && clock->elapsed() < timeoutMs) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (found) {
            action(modal);
        } else {
            qWarning("WhenModal: no modal widget appeared");
        }
    });
    poll->start(10);
}

}  // namespace testsupport
