#pragma once
#include "ui_uDLGAbout.h"

#include <QDialog>
#include <QUrl>

#include <functional>
#include <string>

class QLabel;

// The About box: the game's description and rules, the version details of the executable, the
// user and computer name, thanks, links, a feedback form that hands a prepared mail to the mail
// client, and the update check, which runs once when the box is first shown.
class TfrmDLGAbout : public QDialog {
    Q_OBJECT
public:
    // Hands a URL to whatever opens it; a failure to open it is not reported.
    using TUrlOpener = std::function<void(const QUrl&)>;
    // Opens the URL with the desktop's default handler.
    static void OpenWithDesktop(const QUrl& url);

    explicit TfrmDLGAbout(QWidget* owner, TUrlOpener openUrl = TfrmDLGAbout::OpenWithDesktop);

    // Where the update check fetches the update-definition file; UpdateFileURL unless set.
    void SetUpdateFileURL(std::string url) { updateFileURL = std::move(url); }

    // Downloads the URL into target. Returns whether the file arrived; when it did not, no
    // target file remains. A failed HTTP exchange has been shown in a "Download Error!"
    // warning; a connection failure is not shown; a local failure (the target cannot be
    // created or written, a URL that cannot be parsed) is thrown.
    static bool DownloadFile(const std::string& url, const std::string& target);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void tvAboutClick();
    void lblHLGoogleClick(QLabel* label);
    void lblHLGoogleMouseEnter(QLabel* label);
    void lblHLGoogleMouseLeave(QLabel* label);
    void SpeedButton1Click();
    void btnDirectDownloadClick();
    void btnAppURLClick();
    void btnDownloadClick();
    void SpeedButton3Click();

    void SetUpTree();
    void SetPictures();
    // Opens the text of an Updates page field when it is an http or https URL.
    void OpenWebLink(const QString& text);

    Ui::TfrmDLGAbout ui;
    TUrlOpener openUrl;
    std::string updateFileURL;
    bool AutoCheck = false;
};
