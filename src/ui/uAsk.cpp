/*
 * Shows a question in a fixed-size modal dialog whose buttons and keys end it with a modal result,
 * which AskQuestion returns.
 */
#include "uAsk.h"

#include "GameView.h"
#include "Pictures.h"

#include <QKeyEvent>

TfrmAsk::TfrmAsk(const std::string& question, QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    ui.Memo1->setPlainText(QString::fromStdString(question));
    // The alignment applies to the selected paragraphs, so selecting everything first centres
    // every line; moving to the start then drops the selection.
    ui.Memo1->selectAll();
    ui.Memo1->setAlignment(Qt::AlignCenter);
    ui.Memo1->moveCursor(QTextCursor::Start);
    ui.BitBtn1->setIcon(Picture("dialog-ok", "check"));
    ui.BitBtn2->setIcon(Picture("dialog-cancel", "clear"));
    connect(ui.BitBtn1, &QPushButton::clicked, this, [this] { done(ModalResultYes); });
    connect(ui.BitBtn2, &QPushButton::clicked, this, [this] { done(ModalResultNo); });
}

void TfrmAsk::reject() {
    done(ModalResultCancel);
}

void TfrmAsk::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape is taken as No; any other Escape goes to QDialog, which handles it
    // through reject and gives ModalResultCancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        ui.BitBtn2->click();
    else
        QDialog::keyPressEvent(event);
}

int AskQuestion(const std::string& message) {
    TfrmAsk dialog(message);
    return dialog.exec();
}
