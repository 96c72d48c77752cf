#pragma once
#include "ui_uMeanings.h"

#include <QDialog>
#include <string>

// The meanings of one word, read offline from the WordNet files in a folder: by part of
// speech, most common first, with each sense's other words. Says so when the word is unknown,
// when the files are not installed, or when they cannot be read.
class TfrmMeanings : public QDialog {
    Q_OBJECT
public:
    TfrmMeanings(const std::string& word, const std::string& wordNetFolder,
                 QWidget* parent = nullptr);

private:
    Ui::TfrmMeanings ui;
};

// Shows the word's meanings from the installed WordNet data until the player closes them.
void ShowMeanings(QWidget* parent, const std::string& word);
