// The tool bar's pictures, whole at whatever scale the test runs (CTest runs it at 100% and 200%).
#include "uMain.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(PictureToolBar, EveryButtonIsASquareAsHighAsTheBarAndLiesWhollyInIt) {
    TfrmMain window{QStringList{}};
    window.show();
    auto* bar = window.findChild<QToolBar*>("tbGrid");
    // The bar must be 22 pixels high whatever scale the test runs at, so scaled pictures must not
    // make it taller.
    EXPECT_EQ(bar->height(), 22);
    int buttons = 0;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        ASSERT_NE(button, nullptr) << action->objectName().toStdString();
        EXPECT_TRUE(button->isVisible()) << action->objectName().toStdString();
        // Each button must be 22 by 22, the bar's own height, and lie inside the bar's rectangle,
        // so no picture is clipped at an edge.
        EXPECT_EQ(button->size(), QSize(22, 22)) << action->objectName().toStdString();
        EXPECT_TRUE(bar->rect().contains(button->geometry())) << action->objectName().toStdString();
        ++buttons;
    }
    // Separators are skipped before counting, so eight is the number of buttons alone.
    EXPECT_EQ(buttons, 8);
}

} // namespace
