#include "ZentrelApplication.h"
#include "uMain.h"

#include <QIcon>

int main(int argc, char** argv) {
    ZentrelApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zentrel.svg")));
    // Ties the windows to the installed launcher, whose name the desktop shows for them.
    QGuiApplication::setDesktopFileName(QStringLiteral("zentrel"));
    TfrmMain frmMain(app.arguments());
    frmMain.show();
    return app.exec();
}
