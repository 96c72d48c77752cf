#pragma once
#include "ui_uWarning.h"

#include <QDialog>
#include <string>

// The modal message dialog: a title, shown in its caption and in red above the message.
class TfrmDLGWarning : public QDialog {
    Q_OBJECT
public:
    TfrmDLGWarning(const std::string& title, const std::string& message, QWidget* parent = nullptr);

private:
    Ui::TfrmDLGWarning ui;
};

// Shows the message in a dialog of its own until the player closes it.
void ShowWarning(const std::string& title, const std::string& message);
