#pragma once
#include "Settings.h"
#include "ui_uDLGOptions.h"

#include <QDialog>

// The settings dialog: the player name and the dictionary file. OK gives ModalResultOk, unless
// a value cannot be stored (UnstorableSettings): then a warning says so and the dialog stays.
// Cancel and the close box give ModalResultCancel.
class TfrmDLGOptions : public QDialog {
    Q_OBJECT
public:
    TfrmDLGOptions(const PlayerSettings& settings, QWidget* parent);

    // The values as the player left them, the name untrimmed.
    PlayerSettings Values() const;

    void reject() override;

private:
    void ButtonPanel1Accepted();
    void feDictionaryButtonClick();

    Ui::TfrmDLGOptions ui;
};
