#include "ZentrelApplication.h"
#include "uMain.h"

int main(int argc, char** argv) {
    ZentrelApplication app(argc, argv);
    TfrmMain frmMain(app.arguments());
    frmMain.show();
    return app.exec();
}
