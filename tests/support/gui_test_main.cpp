// Entry of the window tests: the application object must exist before any widget, and the
// windows must never read or write the configuration or records of the user running the tests.
#include "ZentrelApplication.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir configHome, dataHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    ZentrelApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
