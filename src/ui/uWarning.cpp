/*
 * Shows a warning dialog with a fixed size that stays above other windows. The free function
 * ShowWarning opens it with no parent and waits until it is closed.
 */
#include "uWarning.h"

#include "Pictures.h"
#include "ReadableText.h"

#include <QPushButton>

TfrmDLGWarning::TfrmDLGWarning(const std::string& title, const std::string& message,
                               QWidget* parent)
    : QDialog(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(size());
    const QString titleText = QString::fromStdString(title);
    setWindowTitle(titleText);
    ui.stTitle->setText(titleText);
    ui.memText->setPlainText(QString::fromStdString(message));
    // The whole text is selected, so the centring applies to every paragraph; the cursor then
    // returns to the start, leaving nothing selected and the view at the top.
    ui.memText->selectAll();
    ui.memText->setAlignment(Qt::AlignCenter);
    ui.memText->moveCursor(QTextCursor::Start);
    // The warning picture is drawn at 128 by 128 pixels.
    ui.imgWarning->setPixmap(OwnPicture("warning").pixmap(128, 128));
    KeepTextReadable(this);
    connect(ui.ButtonPanel1, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ui.ButtonPanel1->button(QDialogButtonBox::Close)->setFocus();
}

void ShowWarning(const std::string& title, const std::string& message) {
    TfrmDLGWarning dialog(title, message);
    dialog.exec();
}
