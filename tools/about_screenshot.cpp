// Usage: zentrel_about_screenshot FOLDER [UPDATE_FILE_URL]
// Draws every page of the About box offscreen into FOLDER/about-<page>.png. Without a URL the
// update check goes to a local port where nothing answers, so the Updates page shows its start
// state.
#include "ZentrelApplication.h"
#include "uDLGAbout.h"

#include <QDir>
#include <QStackedWidget>
#include <QTreeWidget>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER [UPDATE_FILE_URL]\n", argv[0]);
        return 2;
    }
    ZentrelApplication app(argc, argv);
    TfrmDLGAbout about(nullptr, [](const std::string&) {});
    about.SetUpdateFileURL(argc == 3 ? argv[2] : "http://127.0.0.1:9/ZentrelV2.norvaneUDF");
    about.show();
    QCoreApplication::processEvents();
    auto* pages = about.findChild<QStackedWidget*>("nbAbout");
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QCoreApplication::processEvents(); // lets the page lay out its text
        const QString file = folder.filePath("about-" + pages->widget(page)->objectName() + ".png");
        if (!about.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
