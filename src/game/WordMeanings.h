#pragma once
// The meanings of English words, read from the files of the WordNet lexical database: every
// index.POS and POS.exc file is sorted, so a word is found by a binary search of the file, and
// its senses are read at the byte offsets the index gives in data.POS.
#include <string>
#include <vector>

struct WordSense {
    // The word's form that WordNet lists, "run" for RUNNING; "_" in it become blanks.
    std::string Lemma;
    // "noun", "verb", "adjective" or "adverb".
    std::string PartOfSpeech;
    // Every word of the sense other than the lemma.
    std::vector<std::string> Synonyms;
    // The definition, followed by WordNet's examples, if any.
    std::string Gloss;
};

class WordNet {
public:
    // The database in folder, for instance WordNetFolder().
    explicit WordNet(std::string folder);

    // True when the folder holds the index, data and exception files of the four parts of
    // speech.
    bool IsInstalled() const;
    // The senses of the word (any letter case) and of its base forms (plural, past tense,
    // comparative...) by part of speech, most common first; empty when WordNet lacks the word.
    // Throws std::system_error naming the file when a file of the database cannot be read.
    std::vector<WordSense> Meanings(const std::string& word) const;

private:
    std::string Folder;
};
