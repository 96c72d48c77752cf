// The floor: a bare Qt program that shows an 8 by 8 table.
#include "FirstShowExit.h"

#include <QApplication>
#include <QTableWidget>

int main(int argc, char** argv) {
    const long long start = StartFromArguments(argc, argv);
    QApplication app(argc, argv);
    FirstShowExit exitAtShow(start);
    QTableWidget table(8, 8);
    table.installEventFilter(&exitAtShow);
    table.show();
    return app.exec();
}
