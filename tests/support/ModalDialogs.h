#pragma once
// Answers a modal dialog that the code under test is about to open: once a modal widget of
// type Dialog is active, act(dialog) runs inside its event loop. Gives up after five seconds,
// so a dialog that never comes fails the test instead of hanging it.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

template <typename Dialog>
void AnswerModal(std::function<void(Dialog*)> act) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        } else if (clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal " << Dialog::staticMetaObject.className() << " appeared";
        }
    });
    timer->start(10);
}
