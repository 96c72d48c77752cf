#include "ZentrelApplication.h"

#include <QMessageBox>

#include <exception>

ZentrelApplication::ZentrelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Zentrel");
    setApplicationVersion("2.0");
}

bool ZentrelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        QMessageBox::critical(activeWindow(), "Zentrel", QString::fromUtf8(error.what()));
    } catch (...) {
        QMessageBox::critical(activeWindow(), "Zentrel", "An unexpected error stopped the last action.");
    }
    return false;
}
