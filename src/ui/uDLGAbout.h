#pragma once
#include "ui_uDLGAbout.h"

#include "BackgroundDownload.h"
#include "DesktopOpen.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QLabel;

// The About box: the game's description and rules, the version details of the executable, the
// user and computer name, thanks, links, a feedback form that hands a prepared mail to the mail
// client, and the update check, which runs once when the box is first shown. The check's
// download runs beside the box, which stays drawn and usable; closing the box ends it.
class TfrmDLGAbout : public QDialog {
    Q_OBJECT
public:
    // Hands a URL, as the bytes given, to whatever opens it; a failure to open it is not
    // reported.
    using TUrlOpener = std::function<void(const std::string&)>;

    explicit TfrmDLGAbout(QWidget* owner, TUrlOpener openUrl = OpenWithDesktop);
    ~TfrmDLGAbout() override;

    // Where the update check fetches the update-definition file; UpdateFileURL unless set.
    void SetUpdateFileURL(std::string url) { updateFileURL = std::move(url); }

    // Ends a running update check before the box closes.
    void done(int result) override;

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

    // Starts the update check unless one runs; the automatic check keeps its errors to itself.
    void StartUpdateCheck(bool automatic);
    // The download of the check ended: warns of a failed exchange or fills the Updates page.
    void UpdateDownloadDone(const TBackgroundDownload::Outcome& outcome);
    // Fills the Updates page from the downloaded update-definition file.
    void ShowUpdateDefinition(const std::string& file);
    // Ends a running check at once: no report, no file left behind.
    void EndUpdateCheck();
    void ShowCheckRunning(bool running);

    Ui::TfrmDLGAbout ui;
    TUrlOpener openUrl;
    std::string updateFileURL;
    bool AutoCheck = false;
    // The running check: its download, where it goes, and whether nobody asked for it.
    std::unique_ptr<TBackgroundDownload> download;
    std::string definitionFile;
    bool automaticCheck = false;
};
