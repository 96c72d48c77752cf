// The main window as assistive technology and the keyboard see it.
#include "GridClick.h"
#include "TestBoard.h"
#include "uMain.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

namespace {

// Heard matches recorded events by object and type, and optionally by name.
struct HeardEvent {
    QObject* Object;
    QAccessible::Event Type;
    QString Name; // of the object, as it was when the event came
};

// A global, because the update handler lambda cannot capture; it points at the live reader's
// events and is null whenever no reader exists.
std::vector<HeardEvent>* heard = nullptr;

// Stands in for a screen reader: the platform passes change events on only while one listens.
class ListeningScreenReader {
public:
    ListeningScreenReader() {
        heard = &events;
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            // Events with no accessible interface are dropped; the rest are stored with the
            // target's name at that moment.
            if (QAccessibleInterface* target = event->accessibleInterface())
                heard->push_back({event->object(), event->type(), target->text(QAccessible::Name)});
        });
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    // Undoes the constructor in reverse order, so no event after the reader ends can write into
    // its destroyed list.
    ~ListeningScreenReader() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        heard = nullptr;
    }
    // The default name is a null QString and matches any name; an empty literal such as "" is not
    // null and requires the name to be empty.
    bool Heard(const QObject* object, QAccessible::Event type, const QString& name = {}) const {
        for (const auto& event : events)
            if (event.Object == object && event.Type == type &&
                (name.isNull() || event.Name == name))
                return true;
        return false;
    }
    // Drops what was heard so far, so later checks see only events after this call.
    void Forget() { events.clear(); }

private:
    std::vector<HeardEvent> events;
};

class AccessibilityTest : public testing::Test {
protected:
    AccessibilityTest() {
        window.show();
        // Replaces the new game's letters with the fixed board from TestBoard.h that the expected
        // names and picks depend on.
        window.CurrentGame().SetGrid(Board);
        grid = window.findChild<QTableWidget*>("grdZentrel");
    }

    void Click(int col, int row) { ClickCell(grid, col, row); }
    // Qt's table interface takes the row first, so the column-then-row order of these helpers is
    // swapped here.
    QAccessibleInterface* Cell(int col, int row) const {
        return QAccessible::queryAccessibleInterface(grid)->tableInterface()->cellAt(row, col);
    }
    // Finds the widget Qt created for the named toolbar action; the cast yields null if that
    // widget is not a tool button.
    QToolButton* ToolBarButton(const char* action) const {
        return qobject_cast<QToolButton*>(window.findChild<QToolBar*>("tbGrid")->widgetForAction(
            window.findChild<QAction*>(action)));
    }

    TfrmMain window{QStringList{}};
    QTableWidget* grid;
};

TEST_F(AccessibilityTest, EveryPictureButtonHasANameAndADescription) {
    const struct {
        QWidget* Button;
        QString Name;
    } table[] = {
        {ToolBarButton("ToolButton1"), "New Game"},
        {ToolBarButton("btnOpen"), "Open"},
        {ToolBarButton("btnSave"), "Save"},
        {ToolBarButton("btnSaveAs"), "Save As"},
        {ToolBarButton("btnSettings"), "Settings"},
        {ToolBarButton("btnAbout"), "About"},
        {ToolBarButton("btnExit"), "Exit"},
        {window.findChild<QToolButton*>("btnCheck"), "Check Word"},
        {window.findChild<QToolButton*>("btnClear"), "Clear Word"},
        {window.findChild<QPushButton*>("btnNewGame"), "New Game"},
        {window.findChild<QPushButton*>("btnNewGrid"), "New Grid"},
    };
    // Each button's accessible name must equal the table's name, and its description must be
    // non-empty and different from the name.
    for (const auto& row : table) {
        ASSERT_NE(row.Button, nullptr) << row.Name.toStdString();
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(row.Button);
        EXPECT_EQ(button->text(QAccessible::Name), row.Name);
        const QString description = button->text(QAccessible::Description);
        EXPECT_FALSE(description.isEmpty()) << row.Name.toStdString();
        EXPECT_NE(description, row.Name) << "a description says more than the name";
    }
}

TEST_F(AccessibilityTest, CellsTellTheirLetterPlaceAndWhetherTheyCanBePicked) {
    const QString canPick = "Can be picked";
    const QString cannotPick = "Cannot be picked: in the row or column of the last letter";
    // Names are letter, then 1-based row and column: Cell(7, 2) is row 3, column 8.
    EXPECT_EQ(Cell(0, 0)->text(QAccessible::Name), "C, row 1, column 1");
    EXPECT_EQ(Cell(7, 2)->text(QAccessible::Name), "K, row 3, column 8");
    EXPECT_EQ(Cell(3, 5)->text(QAccessible::Description), canPick);

    // After this pick every cell in row 1 or column 1, the picked cell included, can no longer be
    // picked; the other cells still can.
    Click(1, 1); // A
    const struct {
        int Col, Row;
        QString Description;
    } table[] = {
        {1, 1, cannotPick}, {4, 1, cannotPick}, {1, 6, cannotPick},
        {0, 0, canPick},    {7, 7, canPick},    {2, 2, canPick},
    };
    for (const auto& row : table)
        EXPECT_EQ(Cell(row.Col, row.Row)->text(QAccessible::Description), row.Description)
            << row.Col << "," << row.Row;

    // Clearing the word must make row 1 and column 1 pickable again.
    window.findChild<QToolButton*>("btnClear")->click();
    EXPECT_EQ(Cell(4, 1)->text(QAccessible::Description), canPick) << "the word was cleared";

    // A whole new grid must refresh the cells' accessible names as well.
    window.CurrentGame().SetGrid({"ZZZZZZZZ", "ZZZZZZZZ", "ZZZZZZZZ", "ZZZZZZZZ", "ZZZZZZZZ",
                                  "ZZZZZZZZ", "ZZZZZZZZ", "ZZZZZZZZ"});
    EXPECT_EQ(Cell(0, 0)->text(QAccessible::Name), "Z, row 1, column 1") << "a new grid";
}

TEST_F(AccessibilityTest, StatusScoreAndWordChangesAreAnnounced) {
    ListeningScreenReader reader;
    auto* status = window.findChild<QLabel*>("lblStatus");
    auto* score = window.findChild<QLabel*>("lblScore");
    auto* word = window.findChild<QLineEdit*>("txtWord");

    Click(0, 0);
    EXPECT_TRUE(reader.Heard(word, QAccessible::TextInserted)) << "first letter of the word";
    Click(0, 4); // same column
    EXPECT_TRUE(reader.Heard(status, QAccessible::Alert, "Cannot use that letter!"));
    // Forgets the first two clicks' events, so the checks below see only what follows.
    reader.Forget();

    Click(1, 1);
    EXPECT_TRUE(reader.Heard(word, QAccessible::TextUpdated)) << "a letter added";
    EXPECT_TRUE(reader.Heard(status, QAccessible::NameChanged, "")) << "the message went";
    // The status line going empty raises a name change but no alert.
    EXPECT_FALSE(reader.Heard(status, QAccessible::Alert)) << "an empty status line says nothing";
    // With C, A and now T picked, the events are forgotten again, so only those of the word check
    // remain.
    Click(2, 2);
    reader.Forget();

    // Enter on the grid checks the word CAT, which must announce the new status, the new score and
    // the emptied word box.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(reader.Heard(status, QAccessible::Alert, "Word Added (CAT) : 74"));
    EXPECT_TRUE(reader.Heard(score, QAccessible::NameChanged, "Score : 74"));
    EXPECT_TRUE(reader.Heard(word, QAccessible::TextRemoved)) << "the word was emptied";
}

TEST_F(AccessibilityTest, TabVisitsTheGridFoundWordsNewGridNewGameAndWordInTurn) {
    Click(0, 0);       // enables nothing that Tab may stop on
    QTest::qWait(600); // nor does a tick of the timer
    // The window must be active for focus set in a test to take effect and for Tab to move it.
    QApplication::setActiveWindow(&window);
    grid->setFocus();
    // The list ends back at the grid and then its successor, so the Tab order must also wrap
    // around.
    const std::vector<const char*> expected = {"lbFound", "btnNewGrid", "btnNewGame",
                                               "txtWord", "grdZentrel", "lbFound"};
    for (const char* next : expected) {
        // Tab is sent to whichever widget holds focus now, so each step follows the previous one.
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        ASSERT_NE(window.focusWidget(), nullptr);
        EXPECT_EQ(window.focusWidget()->objectName().toStdString(), next);
    }
}

TEST_F(AccessibilityTest, ToolBarButtonsShowNoHints) {
    // A tooltip event at each button's centre must show no tip; hideText after each one keeps a
    // previous tip from carrying over.
    for (const char* action : {"ToolButton1", "btnOpen", "btnSave", "btnAbout", "btnExit"}) {
        QToolButton* button = ToolBarButton(action);
        const QPoint centre = button->rect().center();
        QHelpEvent hover(QEvent::ToolTip, centre, button->mapToGlobal(centre));
        QApplication::sendEvent(button, &hover);
        EXPECT_TRUE(QToolTip::text().isEmpty()) << action << ": " << QToolTip::text().toStdString();
        QToolTip::hideText();
    }
}

} // namespace
