#include "ZentrelApplication.h"

#include <QMessageBox>

ZentrelApplication::ZentrelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Zentrel");
    setApplicationVersion("2.0");
}

bool ZentrelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowUnhandledError(std::current_exception());
    }
    return false;
}

void ShowUnhandledError(std::exception_ptr error) {
    QString message = "An unexpected error stopped the last action.";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        message = QString::fromUtf8(exception.what());
    } catch (...) {
    }
    QMessageBox::critical(QApplication::activeWindow(), "Zentrel", message);
}
