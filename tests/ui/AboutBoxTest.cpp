/*
 * Drives the About box through its widgets and checks what it shows or hands to the desktop. Each
 * test gets a fresh intercepted box from AboutTestSupport.h, finds its children by object name and
 * acts on them with QTest clicks, typed keys or sent events. The opened list records every URL the
 * box tried to open, so link labels and the feedback form are judged by the exact strings they
 * produce. A parameterised suite covers how the feedback form encodes its text into a mailto URL.
 * The last test opens the box from the main window's toolbar, with AnswerModal answering the
 * dialog.
 */
#include "AboutTestSupport.h"
#include "BuildSettings.h"
#include "ModalDialogs.h"
#include "uMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

// Inherits the intercepted box protectedly, so every test in this fixture gets its own
// TfrmDLGAbout, opened list and Find, built before the test body and destroyed after it.
class AboutBoxTest : public testing::Test, protected InterceptedAboutBox {
protected:
    // Reads column 1 of a details row; precondition: the row and its column-1 item exist, which
    // the creation test asserts through rowCount before calling it.
    QString Detail(int row) const { return Find<QTableWidget>("vlApp")->item(row, 1)->text(); }
    // Index of the page the stack shows; index 0 is the page of the "About Zentrel V2.0" node, the
    // one shown right after creation.
    int Page() const { return Find<QStackedWidget>("nbAbout")->currentIndex(); }
};

TEST_F(AboutBoxTest, CreationFillsTheDetailsFromTheExecutableAndTheSystem) {
    EXPECT_EQ(box->windowTitle(), "About Zentrel 2.0.0.18");
    EXPECT_EQ(Find<QLineEdit>("txtCurrentVersion")->text(), "2.0.0.18");
    const auto* details = Find<QTableWidget>("vlApp");
    const char* const keys[] = {"Version",   "Product Version",  "Description",  "Comments",
                                "Copyright", "Current Username", "Computer Name"};
    // ASSERT ends the test here, so neither the loop nor Detail reads a row past the table's end.
    ASSERT_EQ(details->rowCount(), 7);
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(details->item(row, 0)->text(), keys[row]);
    EXPECT_EQ(Detail(0), "2.0.0.18");
    EXPECT_EQ(Detail(1), "v1.0.0.0");
    EXPECT_EQ(Detail(2), "Zentrel Word Finding Game");
    EXPECT_EQ(Detail(3), "Zentrel V2.0");
    EXPECT_TRUE(Detail(4).startsWith("Copyright")) << Detail(4).toStdString();
    // The expected user is the password entry of the effective user id, or an empty string when
    // getpwuid finds no entry.
    const passwd* user = getpwuid(geteuid());
    EXPECT_EQ(Detail(5), user ? QString::fromLocal8Bit(user->pw_name) : QString());
    EXPECT_EQ(Detail(6), QSysInfo::machineHostName());

    // Right after creation the first page shows and exactly one tree node, the one for that page,
    // is selected.
    EXPECT_EQ(Page(), 0);
    const auto* tree = Find<QTreeWidget>("tvAbout");
    ASSERT_EQ(tree->selectedItems().size(), 1);
    EXPECT_EQ(tree->selectedItems().first()->text(0), "About Zentrel V2.0");
}

TEST_F(AboutBoxTest, EachTreeNodeShowsItsPage) {
    struct Node {
        const char* caption;
        int page;
        const char* pageName;
    };
    // Each entry's page differs from the one before it, starting with a page other than 0, so a
    // click that changed nothing would fail its check.
    const Node nodes[] = {
        {"Links", 4, "pgLinks"},
        {"With Thanks", 2, "pgThanks"},
        {"About Norvane Design", 6, "pgAboutNorvane"},
        {"Application Details", 1, "pgAppDetails"},
        {"Game Rules", 7, "pgRules"},
        {"Feedback", 3, "pgFeedback"},
        {"Updates", 5, "pgUpdates"},
        {"About Zentrel V2.0", 0, "pgAbout"},
    };
    // Shown so the tree is laid out and the clicks land on drawn rows.
    box->show();
    auto* tree = Find<QTreeWidget>("tvAbout");
    for (const Node& node : nodes) {
        // MatchRecursive also searches child nodes; exactly one match is required so the click
        // targets a single row.
        const auto found = tree->findItems(node.caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << node.caption;
        // Clicks the centre of the node's row in the viewport, as a user would, instead of setting
        // the current item directly.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(found.first()).center());
        EXPECT_EQ(Page(), node.page) << node.caption;
        EXPECT_EQ(Find<QStackedWidget>("nbAbout")->currentWidget()->objectName(), node.pageName);
    }
}

// Each link label must be underlined at rest, bold and italic as well while the mouse is over it,
// plain underlined again after it leaves, and hand exactly its own URL to the desktop when
// clicked.
TEST_F(AboutBoxTest, LinkLabelsOpenTheirHintAndStandOutUnderTheMouse) {
    // Copied into a std::string so every pair compares directly with the strings in opened.
    const std::string web = WebSiteURL;
    const std::pair<const char*, std::string> links[] = {
        {"lblNorvaneDesign1", web},
        {"lblNorvaneDesign", web},
        {"lblNorvaneDesign2", web},
        {"lblNorvaneDesign3", std::string("mailto:") + FeedbackAddress},
        {"lblHLGoogle", "https://www.qt.io/"},
        {"lblHLGoogle2", "https://curl.se/"},
        {"lblHLThanks3", "https://cmake.org/"},
    };
    box->show();
    for (const auto& [name, url] : links) {
        // Tags every failure inside this loop body with the label's object name.
        SCOPED_TRACE(name);
        auto* label = Find<QLabel>(name);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->font().underline());
        EXPECT_FALSE(label->font().bold() || label->font().italic());

        // The enter event is sent straight to the label at a point inside it, so no real pointer
        // has to move.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(label, &enter);
        EXPECT_TRUE(label->font().bold() && label->font().italic() && label->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(label, &leave);
        EXPECT_FALSE(label->font().bold() || label->font().italic());
        EXPECT_TRUE(label->font().underline());

        // Cleared for each label, so the check below sees only the URL from this click.
        opened.clear();
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        EXPECT_EQ(opened, std::vector<std::string>{url});
    }
}

// Types the text as key presses; characters beyond ASCII arrive as text alone, as from an input
// method.
void Type(QWidget* widget, const QString& text) {
    // Newline and tab become Return and Tab clicks and ASCII characters go through keyClicks; any
    // other character, such as an accented letter, is sent as a lone KeyPress with key code 0 and
    // no release.
    for (const QChar c : text) {
        if (c == '\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c == '\t')
            QTest::keyClick(widget, Qt::Key_Tab);
        else if (c.unicode() < 128)
            QTest::keyClicks(widget, QString(c));
        else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
        }
    }
}

// One form fill: the texts typed into subject and message, and the encoded pieces the mailto URL
// must carry for them; name labels the case in test output.
struct FeedbackCase {
    const char* name;
    QString subject;
    QString message;
    std::string subjectPart;
    std::string bodyPart;
};

class FeedbackMail : public AboutBoxTest, public testing::WithParamInterface<FeedbackCase> {};

// Types both texts, clicks the send button and expects exactly one URL, the fixed address followed
// by subject and body query parts.
TEST_P(FeedbackMail, HandsTheEncodedMailToTheMailClient) {
    const FeedbackCase& c = GetParam();
    box->show();
    Type(Find<QLineEdit>("txtFeedbackSubject"), c.subject);
    Type(Find<QPlainTextEdit>("memMessage"), c.message);
    auto* send = Find<QToolButton>("SpeedButton1");
    QTest::mouseClick(send, Qt::LeftButton, {}, send->rect().center());

    // The subject always has the fixed prefix before the encoded text, so an empty subject leaves
    // only the prefix, as the empty case checks.
    const std::string composed = std::string("mailto:") + FeedbackAddress +
                                 "?subject=ZentrelV2%20Feedback_" + c.subjectPart +
                                 "&body=" + c.bodyPart;
    EXPECT_EQ(opened, std::vector<std::string>{composed});
    EXPECT_EQ(Find<QLineEdit>("txtFeedbackSubject")->text(), c.subject)
        << "the form keeps its texts";
}

// Lets gtest print a case by its name instead of dumping its raw bytes in failure messages.
void PrintTo(const FeedbackCase& c, std::ostream* out) {
    *out << c.name;
}

// The name lambda turns each case name into the test name, so names must be unique and valid
// identifiers. Letters and digits stay as typed and every other character shown here is escaped,
// even . - _ ~; a line break becomes %0D%0A and é its two UTF-8 bytes %C3%A9.
INSTANTIATE_TEST_SUITE_P(
    Forms, FeedbackMail,
    testing::Values(
        FeedbackCase{"empty", "", "", "", ""},
        FeedbackCase{"punctuation", "Hello world!", "Hi", "Hello%20world%21", "Hi"},
        FeedbackCase{"two_lines", "", "Line one.\nLine two", "", "Line%20one%2E%0D%0ALine%20two"},
        FeedbackCase{"final_line_break", "", "x\n", "", "x%0D%0A"},
        FeedbackCase{"reserved_characters", "a&b=c", "?#%+/", "a%26b%3Dc", "%3F%23%25%2B%2F"},
        FeedbackCase{"unreserved_marks", "v2.0-beta", "a_b~c", "v2%2E0%2Dbeta", "a%5Fb%7Ec"},
        FeedbackCase{"utf8_and_tab", QString::fromUtf8("Caf\u00e9"), "a\tb", "Caf%C3%A9", "a%09b"}),
    [](const auto& info) { return info.param.name; });

// Pixels of a navy caption: blue well above red and green, dark.
int NavyPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Blue must be within 81..179 with red and green under 70: (0, 0, 128) counts, while
            // grey (128, 128, 128) and pure blue (0, 0, 255) do not.
            count += c.blue() > 80 && c.blue() < 180 && c.red() < 70 && c.green() < 70;
        }
    return count;
}

void ShowPage(QTreeWidget* tree, const char* caption) {
    const auto node = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    // An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // missing caption.
    ASSERT_EQ(node.size(), 1) << caption;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(node.first()).center());
}

TEST_F(AboutBoxTest, DisabledButtonsLookDisabled) {
    box->show();
    ShowPage(Find<QTreeWidget>("tvAbout"), "Updates");
    auto* check = Find<QToolButton>("SpeedButton3");
    // qWaitFor processes events until the lambda is true or its timeout passes; the check here
    // goes to the fixture's closed local port, and the check button is enabled again when it ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return check->isEnabled(); })) << "the automatic check ends";
    auto* download = Find<QToolButton>("btnDownload");
    ASSERT_FALSE(download->isEnabled());
    // A disabled caption must show no navy pixel at all; the enabled buttons need more than 20, so
    // a few stray pixels alone cannot pass.
    EXPECT_EQ(NavyPixels(download->grab().toImage()), 0) << "a grey caption";
    EXPECT_GT(NavyPixels(check->grab().toImage()), 20) << "an enabled button keeps its navy";
    // Enabling the same button must bring the navy back, which ties the zero above to the disabled
    // state rather than to the button's colours.
    download->setEnabled(true);
    EXPECT_GT(NavyPixels(download->grab().toImage()), 20);
}

TEST_F(AboutBoxTest, TheGameRulesShowWholeWithoutScrolling) {
    box->show();
    ShowPage(Find<QTreeWidget>("tvAbout"), "Game Rules");
    auto* rules = Find<QPlainTextEdit>("memAbout1");
    EXPECT_EQ(rules->toPlainText(),
              "Words have to be 3 letters or longer\n\nWords must exist in the dictionary\n\n"
              "Cannot use a previously used word\n\nCannot select a letter from the same row or "
              "column as the last letter\n\nLonger words score higher\n\nThe more grids "
              "generated, the higher the penalty.");
    // A maximum of 0 means the scroll bar has no range: the whole text fits.
    EXPECT_EQ(rules->verticalScrollBar()->maximum(), 0);
    QTextCursor end(rules->document());
    end.movePosition(QTextCursor::End);
    // The cursor at the end of the text must end inside the viewport, so the last line is visible.
    EXPECT_LE(rules->cursorRect(end).bottom(), rules->viewport()->height());
    // A font set in points is converted at 4/3 pixels per point (96 dpi): 15.75 pt gives exactly
    // 21 px, and 16 pt gives 21.33, which rounds to 21.
    EXPECT_EQ(rules->font().pixelSize() > 0 ? rules->font().pixelSize()
                                            : qRound(rules->font().pointSizeF() * 4 / 3),
              21)
        << "the rules keep their size";
}

// The first node's children hang from a line in the tree's first column; an expand button
// stands beside the first node.
TEST_F(AboutBoxTest, TheTreeDrawsConnectingLinesAndExpandButtons) {
    box->show();
    auto* tree = Find<QTreeWidget>("tvAbout");
    const QImage image = tree->viewport()->grab().toImage();
    // The viewport's bottom-right pixel is taken as the background colour that undrawn pixels
    // share.
    const QColor base = image.pixelColor(tree->viewport()->width() - 1,
                                         tree->viewport()->height() - 1);
    // Counts the pixels in the area, edges included, that differ from the background.
    auto drawn = [&](const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixelColor(x, y) != base;
        return count;
    };
    QTreeWidgetItem* first = tree->topLevelItem(0);
    // Needs the first node to have at least two children; the line must fill more than a third of
    // their rows' height within the indentation strip to their left.
    const QRect childRows = tree->visualItemRect(first->child(0))
                                .united(tree->visualItemRect(first->child(1)));
    EXPECT_GT(drawn(QRect(0, childRows.top(), tree->indentation(), childRows.height())),
              childRows.height() / 3)
        << "a line down along the children";
    const QRect firstRow = tree->visualItemRect(first);
    // More than 10 drawn pixels in the indentation beside the first node count as its expand
    // button.
    EXPECT_GT(drawn(QRect(0, firstRow.top(), tree->indentation(), firstRow.height())), 10)
        << "the expand button";
}

TEST(AboutButton, OpensTheAboutBoxFromTheMainWindow) {
    TfrmMain window{QStringList{}};
    window.show();
    QString caption;
    // The handler runs once the About box is open and modal: it records the caption, checks the
    // parent and presses OK, which lets the click below return.
    AnswerModal<TfrmDLGAbout>([&](TfrmDLGAbout* about) {
        caption = about->windowTitle();
        EXPECT_EQ(about->parentWidget(), &window);
        about->findChild<QDialogButtonBox*>("ButtonPanel1")->button(QDialogButtonBox::Ok)->click();
    });
    // The box's own automatic check goes to the build's address on the reserved example
    // domain, which no name server resolves.
    auto* toolBar = window.findChild<QToolBar*>("tbGrid");
    QAction* about = window.findChild<QAction*>("btnAbout");
    // Clicks the toolbar widget Qt made for the About action; the box runs modally inside this
    // call.
    QTest::mouseClick(toolBar->widgetForAction(about), Qt::LeftButton);
    EXPECT_TRUE(caption.startsWith("About Zentrel ")) << caption.toStdString();
    // findChild searches recursively, so null here means no About box remains anywhere under the
    // window once the click has returned.
    EXPECT_EQ(window.findChild<TfrmDLGAbout*>(), nullptr) << "the box is freed when it closes";
}

} // namespace
