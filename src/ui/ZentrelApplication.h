#pragma once
#include <QApplication>

// The application object. An exception that escapes an event handler is shown to the player
// in a message dialog, and the program goes on with the next event.
class ZentrelApplication : public QApplication {
public:
    ZentrelApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
