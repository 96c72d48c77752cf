// Entry of the window tests: the application object must exist before any widget.
#include "ZentrelApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    ZentrelApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
