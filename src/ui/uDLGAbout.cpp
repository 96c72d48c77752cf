#include "uDLGAbout.h"

#include "AsciiText.h"
#include "BuildSettings.h"
#include "Paths.h"
#include "Pictures.h"
#include "ReadableText.h"
#include "SystemNames.h"
#include "TempFile.h"
#include "UrlEncode.h"
#include "VersionInfo.h"
#include "ZentrelApplication.h"
#include "uBigIni.h"
#include "uWarning.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace {

// The tree's pictures, in the order of their numbers.
const char* const TreePictures[] = {
    "about-zentrel", "check-version", "app-details", "feedback",      "thanks",     "links",
    "updates",       "download",      "send-mail",   "about-norvane", "game-rules",
};

struct TreeNode {
    const char* caption;
    int picture;
    int page;
    bool underFirst;
};

const TreeNode TreeNodes[] = {
    {"About Zentrel V2.0", 0, 0, false},
    {"About Norvane Design", 9, 6, true},
    {"Application Details", 2, 1, true},
    {"Game Rules", 10, 7, false},
    {"Feedback", 3, 3, false},
    {"With Thanks", 4, 2, false},
    {"Updates", 6, 5, false},
    {"Links", 5, 4, false},
};

// The data role of a tree node that holds the number of the page it shows.
constexpr int PageRole = Qt::UserRole;

const char* const DetailKeys[] = {"Version",   "Product Version",  "Description",  "Comments",
                                  "Copyright", "Current Username", "Computer Name"};
enum DetailRow {
    RowVersion,
    RowProduct,
    RowDescription,
    RowComments,
    RowCopyright,
    RowUser,
    RowComputer
};

// A hostile definition file must not make the box allocate without bound; no real release has
// anywhere near this many lines of notes.
constexpr int32_t MaxReleaseNotes = 10000;
// A line of notes longer than this is shown cut, with an ellipsis: laying out one very long
// line without blanks takes the text box minutes. No real note comes near it.
constexpr qsizetype MaxReleaseNoteLength = 3000;

// The whole download may take this long, redirects included, so a stalled server cannot hang
// the box for longer.
const HttpTimeouts UpdateTimeouts{std::chrono::milliseconds(3000),
                                  std::chrono::milliseconds(15000)};

const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

bool HasScheme(const QUrl& url, std::initializer_list<const char*> schemes) {
    return url.isValid() && std::any_of(schemes.begin(), schemes.end(), [&](const char* scheme) {
               return url.scheme().compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
           });
}

// Deletes the file when it goes, whatever happened; Remove() deletes it at once and reports a
// failure.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!removed_)
            std::remove(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Path() const { return path_; }
    void Remove() {
        removed_ = true;
        if (std::remove(path_.c_str()) != 0 && errno != ENOENT)
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot delete \"" + path_ + "\"");
    }

private:
    std::string path_;
    bool removed_ = false;
};

// Gives the memo's empty rows half the height of a line of text, so that the game rules fit
// their page whole.
void HalveEmptyRows(QPlainTextEdit* memo) {
    QFont font = memo->font();
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() / 2);
    else
        font.setPointSizeF(font.pointSizeF() / 2);
    QTextCharFormat half;
    half.setFont(font);
    QTextCursor cursor(memo->document());
    for (QTextBlock row = memo->document()->begin(); row.isValid(); row = row.next())
        if (row.text().isEmpty()) {
            cursor.setPosition(row.position());
            cursor.setBlockCharFormat(half);
        }
}

// The line cut to MaxReleaseNoteLength characters, an ellipsis marking the cut; never between
// the two halves of a surrogate pair.
QString ShortenedNote(QString note) {
    if (note.size() <= MaxReleaseNoteLength)
        return note;
    note.truncate(note.at(MaxReleaseNoteLength - 1).isHighSurrogate() ? MaxReleaseNoteLength - 1
                                                                      : MaxReleaseNoteLength);
    return note + QChar(0x2026);
}

// The numbered list "ReleaseNotes" as ReadNumberedList reads it, with the count limited and
// each line shortened.
QStringList ReadReleaseNotes(TBigIniFile& ini) {
    const int32_t count =
        std::clamp(ini.ReadInteger("ReleaseNotes", "Count", 0), 0, MaxReleaseNotes);
    QStringList notes;
    for (int32_t i = 1; i <= count; ++i)
        notes.append(ShortenedNote(Text(ini.ReadString("ReleaseNotes", std::to_string(i), ""))));
    return notes;
}

} // namespace

TfrmDLGAbout::TfrmDLGAbout(QWidget* owner, TUrlOpener openUrl)
    : QDialog(owner), openUrl(std::move(openUrl)), updateFileURL(UpdateFileURL) {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(687, 414);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    SetUpTree();
    SetPictures();
    KeepTextReadable(this);
    auto* details = ui.vlApp;
    details->setHorizontalHeaderLabels({"Property", "Value"});
    details->horizontalHeader()->setFont(QFont("Courier New", 10, QFont::Bold));
    details->setFont(QFont("Courier New", 8));
    details->setColumnWidth(0, 128);
    details->setColumnWidth(1, 365);
    for (int row = 0; row < details->rowCount(); ++row) {
        details->setItem(row, 0, new QTableWidgetItem(DetailKeys[row]));
        details->setItem(row, 1, new QTableWidgetItem);
    }
    details->viewport()->setCursor(Qt::PointingHandCursor);

    for (QLabel* label : {ui.lblNorvaneDesign1, ui.lblNorvaneDesign, ui.lblNorvaneDesign2})
        label->setToolTip(WebSiteURL);
    ui.lblNorvaneDesign3->setText(ui.lblNorvaneDesign3->text() + FeedbackAddress);
    ui.lblNorvaneDesign3->setToolTip(QStringLiteral("mailto:") + FeedbackAddress);
    for (QLabel* label : {ui.lblNorvaneDesign1, ui.lblNorvaneDesign, ui.lblNorvaneDesign2,
                          ui.lblNorvaneDesign3, ui.lblHLGoogle, ui.lblHLGoogle2, ui.lblHLThanks3})
        label->installEventFilter(this);

    connect(ui.tvAbout, &QTreeWidget::itemClicked, this, Guarded([this] { tvAboutClick(); }));
    connect(ui.SpeedButton1, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(ui.btnDirectDownload, &QToolButton::clicked, this,
            Guarded([this] { btnDirectDownloadClick(); }));
    connect(ui.btnAppURL, &QToolButton::clicked, this, Guarded([this] { btnAppURLClick(); }));
    connect(ui.btnDownload, &QToolButton::clicked, this, Guarded([this] { btnDownloadClick(); }));
    connect(ui.SpeedButton3, &QToolButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
    connect(ui.ButtonPanel1, &QDialogButtonBox::accepted, this, &QDialog::accept);

    FormCreate();
    ui.ButtonPanel1->button(QDialogButtonBox::Ok)->setFocus();
}

TfrmDLGAbout::~TfrmDLGAbout() {
    EndUpdateCheck();
}

void TfrmDLGAbout::done(int result) {
    EndUpdateCheck();
    QDialog::done(result);
}

void TfrmDLGAbout::SetUpTree() {
    QTreeWidget* tree = ui.tvAbout;
    QTreeWidgetItem* first = nullptr;
    for (const TreeNode& node : TreeNodes) {
        auto* item = node.underFirst ? new QTreeWidgetItem(first) : new QTreeWidgetItem(tree);
        item->setText(0, node.caption);
        item->setToolTip(0, node.caption);
        item->setIcon(0, OwnPicture(TreePictures[node.picture]));
        item->setData(0, PageRole, node.page);
        if (!first)
            first = item;
    }
    first->setExpanded(true);
    // The classic style draws the connecting lines and the expand buttons; the application's
    // own style may draw neither.
    if (QStyle* classic = QStyleFactory::create("Windows")) {
        classic->setParent(tree);
        tree->setStyle(classic);
    }
}

void TfrmDLGAbout::SetPictures() {
    const QIcon icon = OwnPicture("zentrel-icon");
    setWindowIcon(icon);
    ui.imgIcon->setPixmap(icon.pixmap(48, 48));
    ui.imgNorvaneLogo->setPixmap(OwnPicture("norvane-logo").pixmap(50, 50));
    const std::pair<QLabel*, int> titles[] = {{ui.imgAboutTitle, 0},  {ui.imgAppDetailsTitle, 2},
                                              {ui.imgThanksTitle, 4}, {ui.imgFeedbackTitle, 3},
                                              {ui.imgLinksTitle, 5},  {ui.imgUpdatesTitle, 6},
                                              {ui.imgRulesTitle, 10}};
    for (const auto& [label, picture] : titles)
        label->setPixmap(OwnPicture(TreePictures[picture]).pixmap(32, 32));
    ui.SpeedButton1->setIcon(OwnPicture("send-mail"));
    ui.SpeedButton3->setIcon(OwnPicture("check-version"));
    ui.btnDownload->setIcon(OwnPicture("download"));
    ui.btnDirectDownload->setIcon(OwnPicture("download"));
    ui.btnAppURL->setIcon(OwnPicture("links"));
}

void TfrmDLGAbout::FormCreate() {
    {
        const TVersionInfo info(ExecutablePath());
        const QString version = Text(info.GetFileVersion());
        ui.vlApp->item(RowVersion, 1)->setText(version);
        ui.txtCurrentVersion->setText(version);
        setWindowTitle("About Zentrel " + version);
        ui.vlApp->item(RowProduct, 1)->setText(Text(info.GetValue("ProductVersion")));
        ui.vlApp->item(RowDescription, 1)->setText(Text(info.GetValue("FileDescription")));
        ui.vlApp->item(RowComments, 1)->setText(Text(info.GetValue("Comments")));
        ui.vlApp->item(RowCopyright, 1)->setText(Text(info.GetValue("LegalCopyright")));
    }
    ui.vlApp->item(RowUser, 1)->setText(Text(LoggedOnUserName()));
    ui.vlApp->item(RowComputer, 1)->setText(Text(ComputerName()));

    HalveEmptyRows(ui.memAbout1);
    ui.tvAbout->setCurrentItem(ui.tvAbout->topLevelItem(0));
    ui.nbAbout->setCurrentIndex(0);
    tvAboutClick();
    AutoCheck = true;
}

void TfrmDLGAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once the box is on the screen, so that the player sees what is being waited for.
    if (AutoCheck)
        QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TfrmDLGAbout::FormShow() {
    if (!AutoCheck)
        return;
    AutoCheck = false;
    StartUpdateCheck(true);
}

void TfrmDLGAbout::tvAboutClick() {
    const QList<QTreeWidgetItem*> selected = ui.tvAbout->selectedItems();
    if (selected.isEmpty())
        return;
    ui.nbAbout->setCurrentIndex(selected.first()->data(0, PageRole).toInt());
}

bool TfrmDLGAbout::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        lblHLGoogleMouseEnter(label);
        break;
    case QEvent::Leave:
        lblHLGoogleMouseLeave(label);
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint()))
            Guarded([this, label] { lblHLGoogleClick(label); })();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmDLGAbout::lblHLGoogleClick(QLabel* label) {
    // The hints are ours, but a link label never hands anything else to the desktop.
    const QUrl url(label->toolTip());
    if (HasScheme(url, {"http", "https", "mailto"}))
        openUrl(url.toEncoded().toStdString());
}

void TfrmDLGAbout::lblHLGoogleMouseEnter(QLabel* label) {
    QFont font = label->font();
    font.setItalic(true);
    font.setBold(true);
    label->setFont(font);
}

void TfrmDLGAbout::lblHLGoogleMouseLeave(QLabel* label) {
    QFont font = label->font();
    font.setItalic(false);
    font.setBold(false);
    label->setFont(font);
}

void TfrmDLGAbout::SpeedButton1Click() {
    const std::string subject = ui.txtFeedbackSubject->text().toStdString();
    // A mail body ends its lines with CR LF.
    const std::string message = ui.memMessage->toPlainText().replace('\n', "\r\n").toStdString();
    const std::string url = std::string("mailto:") + FeedbackAddress +
                            "?subject=ZentrelV2%20Feedback_" + URLEncode(subject, false) +
                            "&body=" + URLEncode(message, false);
    // As composed: a URL object would turn %2D, %2E, %5F and %7E back into "-", ".", "_", "~".
    openUrl(url);
}

void TfrmDLGAbout::OpenWebLink(const QString& text) {
    if (TrimControlAndSpace(text.toStdString()).empty())
        return;
    // The field comes from a downloaded file: only a web page may be opened from it.
    const QUrl url(text);
    if (HasScheme(url, {"http", "https"}))
        openUrl(url.toEncoded().toStdString());
}

void TfrmDLGAbout::btnDirectDownloadClick() {
    OpenWebLink(ui.txtDownloadURL->text());
}

void TfrmDLGAbout::btnAppURLClick() {
    OpenWebLink(ui.txtAppURL->text());
}

void TfrmDLGAbout::btnDownloadClick() {
    OpenWebLink(ui.txtAppURL->text());
}

void TfrmDLGAbout::SpeedButton3Click() {
    StartUpdateCheck(false);
}

void TfrmDLGAbout::StartUpdateCheck(bool automatic) {
    if (download)
        return;
    // The download creates the file afresh, so nothing that had its name before is ever read.
    definitionFile = TickTempFileName(".norvaneUDF");
    automaticCheck = automatic;
    ShowCheckRunning(true);
    download = std::make_unique<TBackgroundDownload>(
        this, updateFileURL, definitionFile, UpdateTimeouts,
        [this](const TBackgroundDownload::Outcome& outcome) { UpdateDownloadDone(outcome); });
}

void TfrmDLGAbout::UpdateDownloadDone(const TBackgroundDownload::Outcome& outcome) {
    download.reset();
    ShowCheckRunning(false);
    TemporaryFile definition(std::exchange(definitionFile, {}));
    // The check reports only what the server answered; a local failure leaves the page as it
    // was.
    if (outcome.error)
        return;
    if (outcome.result.status == HttpGetStatus::ExchangeFailed)
        ShowWarning("Download Error!", outcome.result.message);
    if (outcome.result.status != HttpGetStatus::Done)
        return;
    try {
        ShowUpdateDefinition(definition.Path());
    } catch (...) {
        // Nobody asked for the automatic check, so its errors are not put in front of the
        // player.
        if (!automaticCheck)
            ShowUnhandledError(std::current_exception());
        return;
    }
    definition.Remove();
}

void TfrmDLGAbout::ShowUpdateDefinition(const std::string& file) {
    TBigIniFile ini(file);
    const std::string internetVersion = ini.ReadString("Header", "Version", "1.0.0.0");
    ui.txtInternetVersion->setText(Text(internetVersion));
    ui.txtDownloadURL->setText(Text(ini.ReadString("Header", "URL", "")));
    ui.txtAppURL->setText(Text(ini.ReadString("Header", "AppURL", WebSiteURL)));

    const bool differs = internetVersion != ui.txtCurrentVersion->text().toStdString();
    SetTextColour(ui.txtInternetVersion, differs ? Red : Green);
    ui.btnDownload->setEnabled(differs);
    ui.btnDirectDownload->setEnabled(!ui.txtDownloadURL->text().isEmpty());
    ui.btnAppURL->setEnabled(!ui.txtAppURL->text().isEmpty());

    ui.memReleaseNotes->clear();
    ui.memReleaseNotes->setPlainText(ReadReleaseNotes(ini).join('\n'));
}

void TfrmDLGAbout::EndUpdateCheck() {
    download.reset();
    if (!definitionFile.empty())
        std::remove(std::exchange(definitionFile, {}).c_str());
    ShowCheckRunning(false);
}

void TfrmDLGAbout::ShowCheckRunning(bool running) {
    ui.SpeedButton3->setEnabled(!running);
    ui.pnlChecking->setVisible(running);
}
