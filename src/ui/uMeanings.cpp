/*
 * Shows a word's WordNet senses in a dialog as HTML built on the spot. MeaningsHtml picks one of
 * three results: a note that WordNet is not installed, a note that the word is unknown or
 * unreadable, or the senses from SensesHtml.
 */
#include "uMeanings.h"

#include "Paths.h"
#include "WordMeanings.h"

#include <QPushButton>

namespace {

// All text from the word or the WordNet data is escaped, so characters like < show as written.
QString Html(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

QString Paragraph(const QString& text) {
    return "<p>" + text + "</p>";
}

// The senses under a heading for each form and part of speech, numbered as WordNet orders them.
QString SensesHtml(const std::vector<WordSense>& senses) {
    QString html;
    // group points to the first sense of the current run; only consecutive senses with the same
    // lemma and part of speech share a heading. For example, (run, verb), (run, verb), (run, noun)
    // gives two headings, with lists of 2 and 1.
    const WordSense* group = nullptr;
    for (const WordSense& sense : senses) {
        if (!group || group->Lemma != sense.Lemma || group->PartOfSpeech != sense.PartOfSpeech) {
            if (group)
                html += "</ol>";
            html +=
                "<h3>" + Html(sense.Lemma) + " <i>(" + Html(sense.PartOfSpeech) + ")</i></h3><ol>";
            group = &sense;
        }
        html += "<li>" + Html(sense.Gloss);
        if (!sense.Synonyms.empty()) {
            std::string also;
            // The synonyms are joined with ", " first, and the joined text is escaped as a whole.
            for (const std::string& synonym : sense.Synonyms)
                also += (also.empty() ? "" : ", ") + synonym;
            html += "<br><span style=\"color:#606060\">Also: " + Html(also) + "</span>";
        }
        html += "</li>";
    }
    return html + "</ol>";
}

QString MeaningsHtml(const std::string& word, const WordNet& wordNet, const std::string& folder) {
    if (!wordNet.IsInstalled())
        return Paragraph(
            "Word meanings are not installed. They are read from the WordNet files in " +
            Html(folder) + ", which the package wordnet-base provides.");
    try {
        const std::vector<WordSense> senses = wordNet.Meanings(word);
        // An empty result never reaches SensesHtml, which would return only a closing tag.
        if (senses.empty())
            return Paragraph("WordNet does not know the word " + Html(word) + ".");
        return SensesHtml(senses);
    } catch (const std::exception& error) {
        return Paragraph("The meanings could not be read: " + Html(error.what()));
    }
}

} // namespace

TfrmMeanings::TfrmMeanings(const std::string& word, const std::string& wordNetFolder,
                           QWidget* parent)
    : QDialog(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    ui.lblWord->setText(QString::fromStdString(word));
    // The WordNet reader lives only while the constructor builds the text.
    const WordNet wordNet(wordNetFolder);
    ui.memMeanings->setHtml(MeaningsHtml(word, wordNet, wordNetFolder));
    // The source line is shown only when the meanings came from installed files.
    ui.lblSource->setVisible(wordNet.IsInstalled());
    connect(ui.ButtonPanel1, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ui.ButtonPanel1->button(QDialogButtonBox::Close)->setFocus();
}

void ShowMeanings(QWidget* parent, const std::string& word) {
    TfrmMeanings dialog(word, WordNetFolder(), parent);
    dialog.exec();
}
