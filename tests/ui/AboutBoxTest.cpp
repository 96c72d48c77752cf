#include "AboutTestSupport.h"
#include "BuildSettings.h"
#include "ModalDialogs.h"
#include "uMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QSysInfo>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

class AboutBoxTest : public testing::Test, protected InterceptedAboutBox {
protected:
    QString Detail(int row) const { return Find<QTableWidget>("vlApp")->item(row, 1)->text(); }
    int Page() const { return Find<QStackedWidget>("nbAbout")->currentIndex(); }
};

TEST_F(AboutBoxTest, CreationFillsTheDetailsFromTheExecutableAndTheSystem) {
    EXPECT_EQ(box->windowTitle(), "About Zentrel 2.0.0.18");
    EXPECT_EQ(Find<QLineEdit>("txtCurrentVersion")->text(), "2.0.0.18");
    const auto* details = Find<QTableWidget>("vlApp");
    const char* const keys[] = {"Version",   "Product Version",  "Description",  "Comments",
                                "Copyright", "Current Username", "Computer Name"};
    ASSERT_EQ(details->rowCount(), 7);
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(details->item(row, 0)->text(), keys[row]);
    EXPECT_EQ(Detail(0), "2.0.0.18");
    EXPECT_EQ(Detail(1), "v1.0.0.0");
    EXPECT_EQ(Detail(2), "Zentrel Word Finding Game");
    EXPECT_EQ(Detail(3), "Zentrel V2.0");
    EXPECT_TRUE(Detail(4).startsWith("Copyright")) << Detail(4).toStdString();
    const passwd* user = getpwuid(geteuid());
    EXPECT_EQ(Detail(5), user ? QString::fromLocal8Bit(user->pw_name) : QString());
    EXPECT_EQ(Detail(6), QSysInfo::machineHostName());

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
    box->show();
    auto* tree = Find<QTreeWidget>("tvAbout");
    for (const Node& node : nodes) {
        const auto found = tree->findItems(node.caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << node.caption;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(found.first()).center());
        EXPECT_EQ(Page(), node.page) << node.caption;
        EXPECT_EQ(Find<QStackedWidget>("nbAbout")->currentWidget()->objectName(), node.pageName);
    }
}

TEST_F(AboutBoxTest, LinkLabelsOpenTheirHintAndStandOutUnderTheMouse) {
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
        SCOPED_TRACE(name);
        auto* label = Find<QLabel>(name);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->font().underline());
        EXPECT_FALSE(label->font().bold() || label->font().italic());

        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(label, &enter);
        EXPECT_TRUE(label->font().bold() && label->font().italic() && label->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(label, &leave);
        EXPECT_FALSE(label->font().bold() || label->font().italic());
        EXPECT_TRUE(label->font().underline());

        opened.clear();
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        EXPECT_EQ(opened, std::vector<std::string>{url});
    }
}

// Types the text as key presses; characters beyond ASCII arrive as text alone, as from an input
// method.
void Type(QWidget* widget, const QString& text) {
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

struct FeedbackCase {
    const char* name;
    QString subject;
    QString message;
    std::string subjectPart;
    std::string bodyPart;
};

class FeedbackMail : public AboutBoxTest, public testing::WithParamInterface<FeedbackCase> {};

TEST_P(FeedbackMail, HandsTheEncodedMailToTheMailClient) {
    const FeedbackCase& c = GetParam();
    box->show();
    Type(Find<QLineEdit>("txtFeedbackSubject"), c.subject);
    Type(Find<QPlainTextEdit>("memMessage"), c.message);
    auto* send = Find<QToolButton>("SpeedButton1");
    QTest::mouseClick(send, Qt::LeftButton, {}, send->rect().center());

    const std::string composed = std::string("mailto:") + FeedbackAddress +
                                 "?subject=ZentrelV2%20Feedback_" + c.subjectPart +
                                 "&body=" + c.bodyPart;
    // A URL on its way to the desktop carries the unreserved characters "-", ".", "_" and "~"
    // as themselves, whichever way they were written: both forms mean the same.
    EXPECT_EQ(
        opened,
        std::vector<std::string>{
            QUrl::fromEncoded(QByteArray::fromStdString(composed)).toEncoded().toStdString()});
    EXPECT_EQ(Find<QLineEdit>("txtFeedbackSubject")->text(), c.subject)
        << "the form keeps its texts";
}

void PrintTo(const FeedbackCase& c, std::ostream* out) {
    *out << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FeedbackMail,
    testing::Values(
        FeedbackCase{"empty", "", "", "", ""},
        FeedbackCase{"punctuation", "Hello world!", "Hi", "Hello%20world%21", "Hi"},
        FeedbackCase{"two_lines", "", "Line one.\nLine two", "", "Line%20one%2E%0D%0ALine%20two"},
        FeedbackCase{"final_line_break", "", "x\n", "", "x%0D%0A"},
        FeedbackCase{"reserved_characters", "a&b=c", "?#%+/", "a%26b%3Dc", "%3F%23%25%2B%2F"},
        FeedbackCase{"utf8_and_tab", QString::fromUtf8("Caf\u00e9"), "a\tb", "Caf%C3%A9", "a%09b"}),
    [](const auto& info) { return info.param.name; });

TEST(AboutButton, OpensTheAboutBoxFromTheMainWindow) {
    TfrmMain window{QStringList{}};
    window.show();
    QString caption;
    AnswerModal<TfrmDLGAbout>([&](TfrmDLGAbout* about) {
        caption = about->windowTitle();
        EXPECT_EQ(about->parentWidget(), &window);
        about->findChild<QDialogButtonBox*>("ButtonPanel1")->button(QDialogButtonBox::Ok)->click();
    });
    // The box's own automatic check goes to the build's address on the reserved example
    // domain, which no name server resolves.
    auto* toolBar = window.findChild<QToolBar*>("tbGrid");
    QAction* about = window.findChild<QAction*>("btnAbout");
    QTest::mouseClick(toolBar->widgetForAction(about), Qt::LeftButton);
    EXPECT_TRUE(caption.startsWith("About Zentrel ")) << caption.toStdString();
    EXPECT_EQ(window.findChild<TfrmDLGAbout*>(), nullptr) << "the box is freed when it closes";
}

} // namespace
