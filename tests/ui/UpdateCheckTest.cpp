/*
 * Checks the Updates page of the About box. A check for a new version downloads a definition file
 * from a ScriptedHttpServer, fills the page from it, and reports failed downloads in warning
 * dialogs. Each test gets its own TMPDIR through TempFolder, so the check's temporary download
 * file can be counted, and it must be gone once the check ends. Check sets the definition URL,
 * clicks the check button while a WarningRecorder lives, waits for the button to come back and
 * returns the warnings. Page reads every field and button state into one PageState, which is
 * compared whole, and the parameterised suites script the server's replies for each case.
 */
#include "AboutTestSupport.h"
#include "BuildSettings.h"
#include "TickCount.h"
#include "uWarning.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The release-notes text before any check; StartState expects it unchanged after a failed or empty
// check.
const QString StartNotes =
    "Click the \"Check for new Version\" Button to check on the internet for a new version of this "
    "software, release notes will appear here and if the version number differs the \"Internet "
    "Version\" will change to red, and the Download Button will enable.";

// Colours of the internet version text: black before a check; in the cases below, green when it
// equals the running version and red otherwise.
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

// What the Updates page shows.
struct PageState {
    QString internetVersion;
    QColor colour;
    QString downloadURL;
    QString appURL;
    QString notes;
    bool download; // "Go to Download Page  "
    // Enabled states of the direct download button and of the app link button.
    bool directDownload;
    bool appButton;

    // Defaulted equality compares every field, so one EXPECT_EQ checks the whole page.
    bool operator==(const PageState&) const = default;
};

// Lets gtest print a page on failure, with the notes cut to 80 characters.
void PrintTo(const PageState& s, std::ostream* out) {
    *out << "{" << s.internetVersion.toStdString() << " " << s.colour.name().toStdString() << " ["
         << s.downloadURL.toStdString() << "] [" << s.appURL.toStdString() << "] notes ["
         << s.notes.left(80).toStdString() << "] " << s.download << s.directDownload << s.appButton
         << "}";
}

const PageState StartState{"1.0.0.0", Black, "", "", StartNotes, false, false, false};

// Closes every warning dialog that shows while it lives and keeps "title: message" of each.
class WarningRecorder {
public:
    WarningRecorder() {
        // Every 5 ms the timer looks at the active modal widget; a warning dialog found there is
        // recorded and rejected, so no test blocks on it, and other modal windows are left alone.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<TfrmDLGWarning*>(QApplication::activeModalWidget())) {
                shown.push_back(
                    dialog->windowTitle().toStdString() + ": " +
                    dialog->findChild<QTextEdit*>("memText")->toPlainText().toStdString());
                dialog->reject();
            }
        });
        timer.start(5);
    }

    // Entries in the order the dialogs were seen, each written as title, colon, message.
    std::vector<std::string> shown;

private:
    // The owned timer stops when the recorder is destroyed, so recording ends with its scope.
    QTimer timer;
};

// A temporary folder of its own for each test, so whatever the check leaves behind shows.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X with a unique suffix, creates the folder and writes the name
        // back into pattern.
        std::string pattern = (fs::temp_directory_path() / "zentrel-update-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
        // The previous TMPDIR is kept if there was one, so the destructor can restore it, or unset
        // it when there was none.
        if (const char* old = std::getenv("TMPDIR"))
            saved = old;
        setenv("TMPDIR", path.c_str(), 1);
    }
    ~TempFolder() {
        if (saved)
            setenv("TMPDIR", saved->c_str(), 1);
        else
            unsetenv("TMPDIR");
        // Whatever the test or the check left behind is removed with the folder.
        fs::remove_all(path);
    }
    // Counts only the entries directly in the folder; a subfolder counts as one entry.
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(path), fs::directory_iterator()));
    }

    fs::path path;

private:
    std::optional<std::string> saved;
};

class UpdateCheck : public testing::Test, protected InterceptedAboutBox {
protected:
    // Reads the page through the box's named children; the colour is the Text role of the version
    // field's palette.
    PageState Page() const {
        return {Find<QLineEdit>("txtInternetVersion")->text(),
                Find<QLineEdit>("txtInternetVersion")->palette().color(QPalette::Text),
                Find<QLineEdit>("txtDownloadURL")->text(),
                Find<QLineEdit>("txtAppURL")->text(),
                Find<QPlainTextEdit>("memReleaseNotes")->toPlainText(),
                Find<QToolButton>("btnDownload")->isEnabled(),
                Find<QToolButton>("btnDirectDownload")->isEnabled(),
                Find<QToolButton>("btnAppURL")->isEnabled()};
    }
    QString Current() const { return Find<QLineEdit>("txtCurrentVersion")->text(); }
    // Clicks "Check for New Version" against the URL, waits for the check to end and returns
    // the warnings shown.
    std::vector<std::string> Check(const std::string& url) {
        box->SetUpdateFileURL(url);
        // The recorder lives for the whole check, so any warning shown before the button is
        // enabled again is recorded and closed.
        WarningRecorder warnings;
        auto* button = Find<QToolButton>("SpeedButton3");
        button->click();
        // Right after the click the button must be disabled: the click returns at once while the
        // check goes on.
        EXPECT_FALSE(button->isEnabled()) << "the check runs beside the box";
        // Waits up to 10 seconds for the button to be enabled again, which marks the end of the
        // check.
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 10000));
        return warnings.shown;
    }

    TempFolder temp;
};

// A full definition: a header with the version and the two links, and two release-note lines that
// the page joins with a line break.
const std::string Full = "[Header]\r\n"
                         "Version={current}\r\n"
                         "URL=https://norvane.example.com/files/ZentrelV2.zip\r\n"
                         "AppURL=https://norvane.example.com/zentrel/\r\n"
                         "\r\n"
                         "[ReleaseNotes]\r\n"
                         "Count=2\r\n"
                         "1=Faster dictionary\r\n"
                         "2=New pictures\r\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The server's replies for a running version; "{current}" in a definition becomes that version.
using Script = std::function<std::map<std::string, Reply>(const std::string& current)>;

// Only /u has a reply; a request for any other path has no scripted reply, which the not_found
// case shows is answered with 404.
Script Serve(const std::string& definition) {
    return [definition](const std::string& current) {
        return std::map<std::string, Reply>{
            {"/u", {OkReply(Replace(definition, "{current}", current))}}};
    };
}

// Builds count redirects with status 302 that end in the file. With count 3: /u goes to /hop1,
// /hop1 to /hop2, /hop2 to /hop3, and /hop3 serves the definition.
Script RedirectChain(int count, const std::string& definition) {
    return [=](const std::string& current) {
        std::map<std::string, Reply> replies;
        for (int hop = 0; hop < count; ++hop)
            replies[hop == 0 ? "/u" : "/hop" + std::to_string(hop)] = {
                RedirectReply(302, "/hop" + std::to_string(hop + 1))};
        replies["/hop" + std::to_string(count)] = {
            OkReply(Replace(definition, "{current}", current))};
        return replies;
    };
}

// Fixed replies that ignore the running version.
Script Answer(const std::map<std::string, Reply>& replies) {
    return [replies](const std::string&) { return replies; };
}

struct CheckCase {
    const char* name;
    Script replies;
    std::string warning; // empty: none
    // The page after the check; "{current}" stands for the running version.
    std::optional<PageState> page; // nothing: the start state stays
};

const QString DownloadLink = "https://norvane.example.com/files/ZentrelV2.zip";
const QString AppLink = "https://norvane.example.com/zentrel/";
const QString Notes = "Faster dictionary\nNew pictures";

class UpdateCheckScripts : public UpdateCheck, public testing::WithParamInterface<CheckCase> {};

TEST_P(UpdateCheckScripts, FillTheUpdatesPageAsScripted) {
    const CheckCase& c = GetParam();
    // The script is given the running version shown in the box, so a definition using {current}
    // matches it exactly.
    const ScriptedHttpServer server(c.replies(Current().toStdString()));

    const auto warnings = Check(server.Url("/u"));

    // At most one warning is expected, and none when warning is empty.
    EXPECT_EQ(warnings,
              c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    PageState expected = c.page.value_or(StartState);
    // Only internetVersion has {current} replaced; the other fields are compared as written.
    expected.internetVersion.replace("{current}", Current());
    EXPECT_EQ(Page(), expected);
    EXPECT_EQ(temp.Count(), 0u) << "the temporary file is gone";
}

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

// The reply promises 100 bytes of body but sends fewer before the connection closes, so the read
// fails mid-body.
const std::string Cut = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[Header]\r\nVer";
// The header of a chunked reply; each case appends its own chunks.
const std::string Chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
const std::string DownloadError = "Download Error!: ";

// A definition whose first release-note line is the text given and whose second is "short".
std::string LongNote(const std::string& first) {
    // Tests the cut of long note lines at 3000 UTF-16 units; the second line shows that the cut
    // ends only the first.
    return "[ReleaseNotes]\r\nCount=2\r\n1=" + first + "\r\n2=short\r\n";
}
const QString Ellipsis(QChar(0x2026));
const std::string Smiley = "\xF0\x9F\x98\x80"; // one character, two UTF-16 units

INSTANTIATE_TEST_SUITE_P(
    Scripts, UpdateCheckScripts,
    testing::Values(
        CheckCase{"version_equal", Serve(Full), "",
                  PageState{"{current}", Green, DownloadLink, AppLink, Notes, false, true, true}},
        CheckCase{"version_differs", Serve(Replace(Full, "{current}", "2.0.0.19")), "",
                  PageState{"2.0.0.19", Red, DownloadLink, AppLink, Notes, true, true, true}},
        CheckCase{"version_missing",
                  Serve("[Header]\r\nURL=https://norvane.example.com/files/ZentrelV2.zip\r\n"), "",
                  PageState{"1.0.0.0", Red, DownloadLink, WebSiteURL, "", true, true, true}},
        CheckCase{"links_missing", Serve("[Header]\r\nVersion={current}\r\n"), "",
                  PageState{"{current}", Green, "", WebSiteURL, "", false, false, true}},
        CheckCase{"app_link_empty", Serve("[Header]\r\nVersion=3.0\r\nAppURL=\r\n"), "",
                  PageState{"3.0", Red, "", "", "", true, false, false}},
        CheckCase{"notes_with_a_gap", Serve("[ReleaseNotes]\r\nCount=3\r\n1=one\r\n3=three\r\n"),
                  "", PageState{"1.0.0.0", Red, "", WebSiteURL, "one\n\nthree", true, false, true}},
        CheckCase{"notes_without_count", Serve("[ReleaseNotes]\r\n1=one\r\n2=two\r\n"), "",
                  PageState{"1.0.0.0", Red, "", WebSiteURL, "", true, false, true}},
        CheckCase{"hostile_count_is_capped",
                  Serve("[ReleaseNotes]\r\nCount=2147483647\r\n1=one\r\n"), "",
                  PageState{"1.0.0.0", Red, "", WebSiteURL, "one" + QString(9999, '\n'), true,
                            false, true}},
        CheckCase{"html_page_gives_the_defaults",
                  Serve("<html><body><h1>Welcome</h1></body></html>\r\n"), "",
                  PageState{"1.0.0.0", Red, "", WebSiteURL, "", true, false, true}},
        CheckCase{"redirects_then_the_file", RedirectChain(3, Full), "",
                  PageState{"{current}", Green, DownloadLink, AppLink, Notes, false, true, true}},
        CheckCase{
            "not_found", Answer({}), DownloadError + "Unexpected response status code: 404", {}},
        CheckCase{"too_many_redirects",
                  RedirectChain(17, Full),
                  DownloadError + "Maximum allowed redirects reached : 16",
                  {}},
        CheckCase{"redirect_to_ftp",
                  Answer({{"/u", {RedirectReply(302, "ftp://127.0.0.1/ZentrelV2.norvaneUDF")}}}),
                  DownloadError + "Invalid protocol : \"ftp\"",
                  {}},
        CheckCase{"cut_mid_body",
                  Answer({{"/u", {Cut, AfterReply::Close}}}),
                  DownloadError + "Error reading data from socket",
                  {}},
        CheckCase{"malformed_status_line",
                  Answer({{"/u", {"HTTP/1.1 abc OK\r\nContent-Length: 0\r\n\r\n"}}}),
                  DownloadError + "Unsupported HTTP version in response",
                  {}},
        CheckCase{"malformed_chunk",
                  Answer({{"/u", {Chunked + "3\r\nabcXX\r\n0\r\n\r\n"}}}),
                  DownloadError + "Chunk line end missing",
                  {}},
        CheckCase{"note_line_of_a_megabyte_cut",
                  Serve(LongNote(std::string(1000000, 'x'))), "",
                  PageState{"1.0.0.0", Red, "", WebSiteURL,
                            QString(3000, 'x') + Ellipsis + "\nshort", true, false, true}},
        CheckCase{"note_line_of_the_longest_length_whole",
                  Serve(LongNote(std::string(3000, 'x'))), "",
                  PageState{"1.0.0.0", Red, "", WebSiteURL, QString(3000, 'x') + "\nshort", true,
                            false, true}},
        CheckCase{"note_cut_keeps_a_character_whole",
                  Serve(LongNote(std::string(2999, 'x') + Smiley + "y")), "",
                  PageState{"1.0.0.0", Red, "", WebSiteURL,
                            QString(2999, 'x') + Ellipsis + "\nshort", true, false, true}},
        CheckCase{"file_too_large",
                  Answer({{"/u", {OkReply("[Header]\r\n" + std::string(2 << 20, ';'))}}}),
                  DownloadError + "File too large : more than 1048576 bytes",
                  {}},
        CheckCase{"header_line_too_large",
                  Answer({{"/u", {"HTTP/1.1 200 OK\r\nX-Big: " + std::string(2000000, 'a') +
                                      "\r\nContent-Length: 0\r\n\r\n"}}}),
                  DownloadError + "Out of memory",
                  {}},
        CheckCase{"transfer_encoding_not_gzip",
                  Answer({{"/u", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
                                  "5\r\nhello\r\n0\r\n\r\n"}}}),
                  DownloadError +
                      "Error while processing content unencoding: incorrect header check",
                  {}},
        CheckCase{"redirect_to_script",
                  Answer({{"/u", {RedirectReply(302, "javascript:alert(1)")}}}),
                  DownloadError + "Invalid protocol : \"javascript\"",
                  {}}),
    [](const auto& info) { return info.param.name; });

// A refused connection at a closed port shows no warning, unlike a 404, and leaves the page and
// the temporary folder as they were.
TEST_F(UpdateCheck, ClosedPortShowsNothingAndChangesNothing) {
    EXPECT_EQ(Check(ClosedPortUrl()), std::vector<std::string>{});
    EXPECT_EQ(Page(), StartState);
    EXPECT_EQ(temp.Count(), 0u);
}

TEST_F(UpdateCheck, AFailedSecondCheckKeepsTheFirstResults) {
    // The script is called with an empty running version, since Replace has left no {current} in
    // the definition.
    const ScriptedHttpServer server(Serve(Replace(Full, "{current}", "2.0.0.19"))(""));
    EXPECT_EQ(Check(server.Url("/u")), std::vector<std::string>{});
    const PageState first = Page();
    ASSERT_EQ(first.internetVersion, "2.0.0.19");

    // A 404 on the second check warns but keeps the first check's version, links and notes on the
    // page.
    EXPECT_EQ(Check(server.Url("/missing")),
              std::vector<std::string>{DownloadError + "Unexpected response status code: 404"});
    EXPECT_EQ(Page(), first);
    EXPECT_EQ(Check(ClosedPortUrl()), std::vector<std::string>{});
    EXPECT_EQ(Page(), first);
}

// The temporary name is the tick count, so an earlier file can lie in wait under the name the
// check will use. Files for the next seconds' names are laid out; whichever the check takes
// must neither be read nor survive.
TEST_F(UpdateCheck, AStaleFileOfTheTemporaryNameIsNeverReadAsTheResult) {
    const ScriptedHttpServer server(Serve("[Header]\r\nVersion=fresh\r\n")(""));
    // Runs once with a path the server answers with 404, and once with the real definition.
    for (const std::string path : {"/missing", "/u"}) {
        SCOPED_TRACE(path);
        // Files are laid out under 5000 milliseconds of names from now on, each a definition with
        // a stale version and link.
        const std::uint64_t now = MillisecondsSinceBoot();
        constexpr std::size_t Stale = 5000;
        for (std::uint64_t tick = now; tick < now + Stale; ++tick)
            std::ofstream(temp.path / (std::to_string(tick) + ".norvaneUDF"))
                << "[Header]\r\nVersion=stale\r\nURL=https://stale.example.com/\r\n";
        // The check takes its name as the button is clicked, right after this.
        const auto start = MillisecondsSinceBoot();
        // At least 500 ms of laid-out names must remain once the layout is done, so the name taken
        // at the click still falls among them.
        ASSERT_LT(start + 500, now + Stale) << "too slow to lay out the stale files";

        Check(server.Url(path));

        EXPECT_NE(Page().internetVersion, "stale");
        EXPECT_NE(Page().downloadURL, "https://stale.example.com/");
        // Exactly one of the 5000 files is gone: the one whose name the check used.
        EXPECT_EQ(temp.Count(), Stale - 1) << "the file of the name the check used is gone";
        // The folder is emptied, so the second path starts with no files.
        for (const auto& entry : fs::directory_iterator(temp.path))
            fs::remove(entry.path());
    }
    // Only the successful run fills the page, and it fills it with the fresh version.
    EXPECT_EQ(Page().internetVersion, "fresh");
}

struct ButtonCase {
    const char* name;
    std::string definitionLine; // under [Header]
    const char* button;
    std::vector<std::string> opened;
};

class UpdatePageButtons : public UpdateCheck, public testing::WithParamInterface<ButtonCase> {};

TEST_P(UpdatePageButtons, OpenOnlyWebPages) {
    const ButtonCase& c = GetParam();
    // The definition holds Version=9 and the case's one link line under [Header].
    const ScriptedHttpServer server(
        Serve("[Header]\r\nVersion=9\r\n" + c.definitionLine + "\r\n")(""));
    ASSERT_EQ(Check(server.Url("/u")), std::vector<std::string>{});
    auto* button = Find<QToolButton>(c.button);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    // opened must equal the case's list, and an empty list means the button opened nothing.
    EXPECT_EQ(opened, c.opened);
}

void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

// Only http and https links open: file links, a bare program path, javascript and links of nothing
// but blanks open nothing, and an upper-case HTTPS scheme opens in lower case.
INSTANTIATE_TEST_SUITE_P(
    Links, UpdatePageButtons,
    testing::Values(
        ButtonCase{"direct_https",
                   "URL=https://norvane.example.com/a.zip",
                   "btnDirectDownload",
                   {"https://norvane.example.com/a.zip"}},
        ButtonCase{"direct_http",
                   "URL=http://norvane.example.com/a.zip",
                   "btnDirectDownload",
                   {"http://norvane.example.com/a.zip"}},
        ButtonCase{"direct_file_refused", "URL=file:///etc/passwd", "btnDirectDownload", {}},
        ButtonCase{"direct_program_refused", "URL=/usr/bin/xterm", "btnDirectDownload", {}},
        ButtonCase{"app_site",
                   "AppURL=HTTPS://norvane.example.com/z",
                   "btnAppURL",
                   {"https://norvane.example.com/z"}},
        ButtonCase{"download_page",
                   "AppURL=https://norvane.example.com/z",
                   "btnDownload",
                   {"https://norvane.example.com/z"}},
        ButtonCase{"download_page_only_blanks", "AppURL=   ", "btnDownload", {}},
        ButtonCase{"app_site_only_blanks", "AppURL= \t ", "btnAppURL", {}},
        ButtonCase{
            "download_page_script_refused", "AppURL=javascript:alert(1)", "btnDownload", {}}),
    [](const auto& info) { return info.param.name; });

// Every opening of a box runs one check of its own, and only one however often it is shown.
TEST_F(UpdateCheck, EachOpeningChecksOnce) {
    const ScriptedHttpServer server(Serve(Replace(Full, "{current}", "2.0.0.19"))(""));
    // Counts the request lines the server has received so far.
    auto requests = [&] { return server.RequestLines().size(); };
    // A box built with the URL checks by itself once shown, without a click; the wait ends when
    // the version arrives.
    InterceptedAboutBox first(server.Url("/u"));
    first.box->show();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return first.Find<QLineEdit>("txtInternetVersion")->text() == "2.0.0.19"; }));
    EXPECT_EQ(requests(), 1u);
    // Hiding and showing the same box again must not send a second request, and the 20 ms wait
    // gives one a chance to start.
    first.box->hide();
    first.box->show();
    QTest::qWait(20);
    EXPECT_EQ(requests(), 1u);

    // A new box is a new opening and sends a request of its own.
    InterceptedAboutBox second(server.Url("/u"));
    second.box->show();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return second.Find<QLineEdit>("txtInternetVersion")->text() == "2.0.0.19"; }));
    EXPECT_EQ(requests(), 2u);
    EXPECT_EQ(temp.Count(), 0u);
}

// The automatic check's warning comes once per opening, before the player has done anything.
TEST_F(UpdateCheck, TheAutomaticCheckWarnsOfAFailedDownload) {
    // A server with no replies answers the automatic check with 404.
    const ScriptedHttpServer server({});
    InterceptedAboutBox about(server.Url("/u"));
    WarningRecorder warnings;
    about.box->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !warnings.shown.empty(); }));
    // A further 50 ms lets any second warning arrive before exactly one is expected.
    QTest::qWait(50);
    EXPECT_EQ(warnings.shown,
              std::vector<std::string>{DownloadError + "Unexpected response status code: 404"});
}

// While the automatic check waits for a server that never answers, the box is drawn and its
// pages can be browsed; the Updates page shows the check and its button is disabled. Closing
// the box ends the check at once: the connection is dropped, no file stays, no warning comes.
TEST_F(UpdateCheck, TheBoxStaysUsableDuringTheCheckAndClosingEndsIt) {
    // The reply stalls, so the check stays open until something ends it.
    const ScriptedHttpServer server({{"/u", {"", AfterReply::Stall}}});
    InterceptedAboutBox about(server.Url("/u"));
    WarningRecorder warnings;
    about.box->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.RequestLines().size() == 1; }));

    auto* tree = about.Find<QTreeWidget>("tvAbout");
    auto* pages = about.Find<QStackedWidget>("nbAbout");
    // Game Rules is page 7 and Updates is page 5 of the stacked widget; clicking each tree node
    // must switch to that page while the check runs.
    for (const auto& [caption, page] : {std::pair{"Game Rules", 7}, std::pair{"Updates", 5}}) {
        const auto node = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(node.size(), 1);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(node.first()).center());
        EXPECT_EQ(pages->currentIndex(), page) << caption;
    }
    EXPECT_TRUE(about.Find<QWidget>("pnlChecking")->isVisible());
    EXPECT_EQ(about.Find<QLabel>("lblChecking")->text(), "Checking for a new version...");
    EXPECT_FALSE(about.Find<QToolButton>("SpeedButton3")->isEnabled());
    // The check's temporary file exists while the download runs.
    EXPECT_EQ(temp.Count(), 1u) << "the download's file";

    const auto start = std::chrono::steady_clock::now();
    // Escape closes the box, and the five-second bound tells closing apart from the check's own
    // time-out.
    QTest::keyClick(about.box.get(), Qt::Key_Escape);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
        << "ended by closing, not by the time-out";
    EXPECT_FALSE(about.box->isVisible());
    EXPECT_EQ(temp.Count(), 0u);
    // The server sees the connection dropped, and 100 ms more shows that no late warning or second
    // request follows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.ConnectionsOpen() == 0; }));
    QTest::qWait(100);
    EXPECT_EQ(warnings.shown, std::vector<std::string>{});
    EXPECT_EQ(server.RequestLines().size(), 1u);
}

} // namespace
