#pragma once
#include "ui_uAsk.h"

#include <QDialog>
#include <string>

// The modal Yes/No question: Yes (the default) gives ModalResultYes, No and Escape
// ModalResultNo, the close box ModalResultCancel.
class TfrmAsk : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAsk(const std::string& question, QWidget* parent = nullptr);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Ui::TfrmAsk ui;
};

// Shows the question in a dialog of its own and returns its modal result.
int AskQuestion(const std::string& message);
