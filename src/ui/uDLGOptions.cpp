/*
 * Edits the player's name and dictionary file in a fixed-size modal dialog. The fields start from
 * the given settings, and Values reads them back. OK closes with ModalResultOk only when
 * UnstorableSettings finds nothing to refuse. Cancel and the close box give ModalResultCancel.
 */
#include "uDLGOptions.h"

#include "GameView.h"
#include "Pictures.h"
#include "uWarning.h"

#include <QFileDialog>
#include <QFileInfo>

TfrmDLGOptions::TfrmDLGOptions(const PlayerSettings& settings, QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    ui.txtPlayerName->setText(QString::fromStdString(settings.PlayerName));
    ui.feDictionary->setText(QString::fromStdString(settings.DictFile));
    ui.feDictionaryBrowse->setIcon(Picture("document-open", "open"));
    connect(ui.feDictionaryBrowse, &QToolButton::clicked, this, &TfrmDLGOptions::feDictionaryButtonClick);
    connect(ui.ButtonPanel1, &QDialogButtonBox::accepted, this, &TfrmDLGOptions::ButtonPanel1Accepted);
    connect(ui.ButtonPanel1, &QDialogButtonBox::rejected, this, &TfrmDLGOptions::reject);
}

PlayerSettings TfrmDLGOptions::Values() const {
    return {ui.txtPlayerName->text().toStdString(), ui.feDictionary->text().toStdString()};
}

void TfrmDLGOptions::ButtonPanel1Accepted() {
    // A value the configuration file cannot hold is refused here, where the player can mend it.
    if (const std::optional<std::string> unstorable = UnstorableSettings(Values())) {
        // The dialog stays open with the fields as typed, so the player can correct them.
        ShowWarning("Zentrel", *unstorable);
        return;
    }
    done(ModalResultOk);
}

void TfrmDLGOptions::reject() {
    done(ModalResultCancel);
}

void TfrmDLGOptions::feDictionaryButtonClick() {
    const QString current = ui.feDictionary->text();
    const QString chosen = QFileDialog::getOpenFileName(
        this, "Select Dictionary File", current.isEmpty() ? QString() : QFileInfo(current).path(),
        "Zentrel Dictionary Files (*.dict)");
    // Cancelling the file dialog leaves the entry unchanged.
    if (!chosen.isEmpty())
        ui.feDictionary->setText(QFileInfo(chosen).absoluteFilePath());
    ui.feDictionary->setFocus();
}
