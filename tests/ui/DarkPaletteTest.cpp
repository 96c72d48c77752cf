// The letters of the grid and the status line as drawn under a light and a dark desktop palette.
#include "Contrast.h"
#include "TestBoard.h"
#include "uMain.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

// Exact colours, compared pixel for pixel with what the grid and status line draw.
const QColor Navy(0, 0, 128);
const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

// Each pair's ratio must match within 0.01, in either order of the colours.
TEST(ContrastRatio, FollowsTheRelativeLuminanceOfBothColours) {
    const struct {
        QColor A, B;
        double Ratio;
    } table[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {Navy, Navy, 1.0},
        {Navy, Qt::white, 16.01},
        {Red, Black, 5.25},
        {QColor(118, 118, 118), Qt::white, 4.54},
    };
    for (const auto& row : table)
        EXPECT_NEAR(ContrastRatio(row.A, row.B), row.Ratio, 0.01)
            << row.A.name().toStdString() << " on " << row.B.name().toStdString();
}

// The letter drawn in an area, told from its background by being the pixel that differs most.
struct Drawn {
    QColor Background;
    QColor Ink;
};

Drawn Measure(const QImage& image, const QRect& area) {
    // The background is read 3 pixels right and down from the corner, the ink from the
    // highest-contrast pixel 2 pixels inside the edges; if nothing differs, the first scanned
    // pixel still wins, as its ratio of 1 beats the starting 0.
    Drawn drawn{image.pixelColor(area.topLeft() + QPoint(3, 3)), {}};
    double most = 0;
    for (int y = area.top() + 2; y < area.bottom() - 1; ++y)
        for (int x = area.left() + 2; x < area.right() - 1; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (const double contrast = ContrastRatio(pixel, drawn.Background); contrast > most) {
                most = contrast;
                drawn.Ink = pixel;
            }
        }
    return drawn;
}

class DarkPaletteTest : public testing::TestWithParam<bool> {
protected:
    // The desktop palette is saved first, and the dark one set before the window is built, so the
    // window is created under it.
    DarkPaletteTest() : desktop(QApplication::palette()) {
        if (Dark())
            QApplication::setPalette(QPalette(QColor(53, 53, 53)));
        // Held in an optional so the window is built after the palette change and destroyed before
        // the palette is restored.
        window.emplace(QStringList{});
        window->show();
        window->CurrentGame().SetGrid(Board);
        grid = window->findChild<QTableWidget*>("grdZentrel");
        Click(1, 1); // row 1 and column 1 turn red on black
        Click(1, 5); // refused: the status line speaks
    }
    ~DarkPaletteTest() override {
        window.reset();
        QApplication::setPalette(desktop);
    }

    // Static, as gtest's GetParam is, so it can be called from the constructor.
    static bool Dark() { return GetParam(); }
    void Click(int col, int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellRect(col, row).center());
    }
    QRect CellRect(int col, int row) const {
        return grid->visualRect(grid->model()->index(row, col));
    }

    QPalette desktop;
    std::optional<TfrmMain> window;
    QTableWidget* grid;
};

TEST_P(DarkPaletteTest, EveryOrdinaryLetterStandsOutAndTheLastPickKeepsItsLook) {
    const QImage drawn = grid->viewport()->grab().toImage();
    for (int row = 0; row < GridSize; ++row)
        for (int col = 0; col < GridSize; ++col) {
            const Drawn cell = Measure(drawn, CellRect(col, row));
            const std::string where = std::to_string(col) + "," + std::to_string(row);
            // Row 1 and column 1 must be red on black in both palettes; other cells need exact
            // navy on the window's Base colour when light, and a ratio of at least 7 when dark.
            if (row == 1 || col == 1) {
                EXPECT_EQ(cell.Background, Black) << where;
                EXPECT_EQ(cell.Ink, Red) << where;
            } else if (Dark()) {
                EXPECT_GE(ContrastRatio(cell.Ink, cell.Background), 7.0) << where;
            } else {
                EXPECT_EQ(cell.Background, window->palette().color(QPalette::Base)) << where;
                EXPECT_EQ(cell.Ink, Navy) << where;
            }
        }
}

TEST_P(DarkPaletteTest, StatusLineStandsOutAndStaysRedOnALightDesktop) {
    auto* status = window->findChild<QLabel*>("lblStatus");
    ASSERT_EQ(status->text(), "Cannot use that letter!");
    // Drawn four times finer, so that the thin italic strokes show their colour whole.
    QImage drawn(status->size() * 4, QImage::Format_RGB32);
    drawn.setDevicePixelRatio(4);
    status->render(&drawn);
    // Back to a ratio of 1, so pixelColor and rect address the image's physical pixels.
    drawn.setDevicePixelRatio(1);
    const Drawn line = Measure(drawn, drawn.rect());
    if (Dark())
        EXPECT_GE(ContrastRatio(line.Ink, line.Background), 7.0)
            << line.Ink.name().toStdString() << " on " << line.Background.name().toStdString();
    else // the strokes' edges blend into the panel even four times finer
        EXPECT_LE(std::abs(line.Ink.red() - 255) + line.Ink.green() + line.Ink.blue(), 16)
            << line.Ink.name().toStdString();
}

TEST_P(DarkPaletteTest, CursorCellKeepsWhiteOnNavy) {
    // Clearing the word removes the black row and column; the refused click left the cursor on (1,
    // 1), so Right moves it to (2, 1).
    window->CurrentGame().ClearWord();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    const Drawn cursor = Measure(grid->viewport()->grab().toImage(), CellRect(2, 1));
    EXPECT_EQ(cursor.Background, Navy);
    EXPECT_EQ(cursor.Ink, QColor(Qt::white));
}

// Names the two instances Dark and Light in test output.
INSTANTIATE_TEST_SUITE_P(Palettes, DarkPaletteTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Dark" : "Light";
                         });

} // namespace
