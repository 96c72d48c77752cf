// The game's real start-up: application, main window with its dictionary, first show.
#include "FirstShowExit.h"
#include "ZentrelApplication.h"
#include "uMain.h"

int main(int argc, char** argv) {
    const long long start = StartFromArguments(argc, argv);
    ZentrelApplication app(argc, argv);
    FirstShowExit exitAtShow(start);
    TfrmMain frmMain(QStringList{});
    frmMain.installEventFilter(&exitAtShow);
    frmMain.show();
    return app.exec();
}
