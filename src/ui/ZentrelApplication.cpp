#include "ZentrelApplication.h"

#include <QMessageBox>
#include <QSettings>

ZentrelApplication::ZentrelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Zentrel");
    setApplicationVersion("2.0");
    // The toolkit's file dialog keeps its history in a settings file of its own in the
    // configuration folder; the game writes no file there but its own configuration, so the
    // toolkit's per-user settings go to a folder that can never be made and are never written.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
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
