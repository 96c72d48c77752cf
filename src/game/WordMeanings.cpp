#include "WordMeanings.h"

#include "AsciiText.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace {

struct PartOfSpeech {
    const char* FileName; // index.FileName, data.FileName, FileName.exc
    const char* Name;
    // Endings that inflection adds, each with what the base form ends in instead.
    std::vector<std::pair<std::string, std::string>> Endings;
};

const std::vector<PartOfSpeech>& PartsOfSpeech() {
    static const std::vector<PartOfSpeech> parts = {
        {"noun", "noun",
         {{"s", ""}, {"ses", "s"}, {"xes", "x"}, {"zes", "z"}, {"ches", "ch"}, {"shes", "sh"},
          {"men", "man"}, {"ies", "y"}}},
        {"verb", "verb",
         {{"s", ""}, {"ies", "y"}, {"es", "e"}, {"es", ""}, {"ed", "e"}, {"ed", ""}, {"ing", "e"},
          {"ing", ""}}},
        {"adj", "adjective", {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}}},
        {"adv", "adverb", {}},
    };
    return parts;
}

[[noreturn]] void ThrowReadError(const std::string& path) {
    const int code = errno != 0 ? errno : EIO;
    throw std::system_error(code, std::generic_category(), "Cannot read \"" + path + "\"");
}

std::ifstream OpenForReading(const std::string& path) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        ThrowReadError(path);
    return in;
}

std::string_view FirstField(std::string_view line) {
    return line.substr(0, line.find(' '));
}

// The line of the sorted file whose first field is key, or nothing. The lines are in byte
// order of their first field; the licence lines at the top start with a blank, so they sort
// first.
std::optional<std::string> FindLine(const std::string& path, const std::string& key) {
    std::ifstream in = OpenForReading(path);
    in.seekg(0, std::ios::end);
    std::streamoff low = 0;
    std::streamoff high = in.tellg();
    std::string line;
    // The key's line, if any, starts in [low, high).
    while (low < high) {
        const std::streamoff middle = low + (high - low) / 2;
        in.clear();
        in.seekg(middle == 0 ? 0 : middle - 1);
        if (middle > 0)
            std::getline(in, line); // to the first line that starts at middle or later
        if (in.bad())
            ThrowReadError(path);
        const std::streamoff start = in.eof() ? high : std::streamoff(in.tellg());
        if (start >= high) {
            high = middle;
            continue;
        }
        std::getline(in, line);
        if (in.bad())
            ThrowReadError(path);
        const std::string_view field = FirstField(line);
        if (field == key)
            return line;
        if (field < key)
            low = start + static_cast<std::streamoff>(line.size()) + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields;
    std::istringstream in{std::string(text)};
    for (std::string field; in >> field;)
        fields.push_back(field);
    return fields;
}

std::string Spaced(std::string lemma) {
    std::ranges::replace(lemma, '_', ' ');
    return lemma;
}

// An adjective in a data line may carry its position, "(a)", "(p)" or "(ip)".
std::string WithoutMarker(const std::string& word) {
    const size_t open = word.find('(');
    return open != std::string::npos && word.back() == ')' ? word.substr(0, open) : word;
}

// The forms of word that WordNet may list under the part of speech: the word, the bases its
// exception list gives, and the word with an inflected ending replaced.
std::vector<std::string> Candidates(const std::string& folder, const PartOfSpeech& part,
                                    const std::string& word) {
    std::vector<std::string> forms = {word};
    if (auto exception = FindLine(folder + "/" + part.FileName + ".exc", word)) {
        const std::vector<std::string> fields = Fields(*exception);
        forms.insert(forms.end(), fields.begin() + 1, fields.end());
    }
    for (const auto& [ending, base] : part.Endings)
        if (word.size() > ending.size() && word.ends_with(ending))
            forms.push_back(word.substr(0, word.size() - ending.size()) + base);
    std::vector<std::string> unique;
    for (const std::string& form : forms)
        if (std::ranges::find(unique, form) == unique.end())
            unique.push_back(form);
    return unique;
}

// The synsets of an index line: "lemma pos synset_cnt p_cnt [ptr...] sense_cnt tagsense_cnt
// offset...".
std::vector<std::string> SynsetOffsets(const std::string& indexLine) {
    const std::vector<std::string> fields = Fields(indexLine);
    if (fields.size() < 4)
        return {};
    const size_t synsets = std::stoul(fields[2]);
    const size_t pointers = std::stoul(fields[3]);
    const size_t first = 4 + pointers + 2;
    if (fields.size() < first + synsets)
        return {};
    return {fields.begin() + static_cast<std::ptrdiff_t>(first),
            fields.begin() + static_cast<std::ptrdiff_t>(first + synsets)};
}

// A data line: "offset lex_filenum ss_type w_cnt word lex_id [word lex_id...] ... | gloss",
// w_cnt in hexadecimal.
WordSense ReadSense(std::ifstream& data, const std::string& path, const std::string& offset,
                    const std::string& lemma, const char* partName) {
    data.clear();
    data.seekg(std::stoll(offset));
    std::string line;
    if (!std::getline(data, line))
        ThrowReadError(path);
    WordSense sense{Spaced(lemma), partName, {}, {}};
    const size_t bar = line.find(" | ");
    if (bar != std::string::npos)
        sense.Gloss = std::string(TrimControlAndSpace(line.substr(bar + 3)));
    const std::vector<std::string> fields = Fields(line.substr(0, bar));
    const size_t words = fields.size() > 3 ? std::stoul(fields[3], nullptr, 16) : 0;
    for (size_t i = 0; i < words && 4 + 2 * i < fields.size(); ++i) {
        const std::string word = Spaced(WithoutMarker(fields[4 + 2 * i]));
        if (!SameTextAscii(word, sense.Lemma))
            sense.Synonyms.push_back(word);
    }
    return sense;
}

} // namespace

WordNet::WordNet(std::string folder) : Folder(std::move(folder)) {}

bool WordNet::IsInstalled() const {
    std::error_code error;
    return std::ranges::all_of(PartsOfSpeech(), [&](const PartOfSpeech& part) {
        return std::filesystem::is_regular_file(Folder + "/index." + part.FileName, error) &&
               std::filesystem::is_regular_file(Folder + "/data." + part.FileName, error) &&
               std::filesystem::is_regular_file(Folder + "/" + part.FileName + ".exc", error);
    });
}

std::vector<WordSense> WordNet::Meanings(const std::string& word) const {
    const std::string key = ToLowerAscii(std::string(TrimControlAndSpace(word)));
    std::vector<WordSense> senses;
    if (key.empty() || key.find_first_of(" \t") != std::string::npos)
        return senses;
    for (const PartOfSpeech& part : PartsOfSpeech()) {
        const std::string dataPath = Folder + "/data." + part.FileName;
        std::optional<std::ifstream> data;
        std::vector<std::string> seen;
        for (const std::string& form : Candidates(Folder, part, key)) {
            const auto indexLine = FindLine(Folder + "/index." + part.FileName, form);
            if (!indexLine)
                continue;
            if (!data)
                data = OpenForReading(dataPath);
            for (const std::string& offset : SynsetOffsets(*indexLine)) {
                if (std::ranges::find(seen, offset) != seen.end())
                    continue;
                seen.push_back(offset);
                senses.push_back(ReadSense(*data, dataPath, offset, form, part.Name));
            }
        }
    }
    return senses;
}
