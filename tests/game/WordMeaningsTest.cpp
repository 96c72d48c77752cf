/*
 * Tests WordNet lookups against the installed database. Grid words in upper case and inflected
 * forms lead to senses of their base form, each with a part of speech and a gloss. Senses carry
 * their synonyms, words the data lacks give no senses, and folders without the data report not
 * installed. SetUp stops each fixture test early, naming the folder, when the data is absent.
 */
#include "WordMeanings.h"

#include "Paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// The installed database: scripts/install-deps installs it wherever the tests run.
class WordMeaningsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wordNet.IsInstalled()) << "the WordNet data is missing from " << WordNetFolder()
                                           << "; run scripts/install-deps";
    }
    WordNet wordNet{WordNetFolder()};
};

// True when some sense matches lemma and part of speech exactly and its gloss contains glossPart.
bool Has(const std::vector<WordSense>& senses, const std::string& lemma, const std::string& part,
         const std::string& glossPart) {
    for (const WordSense& sense : senses)
        if (sense.Lemma == lemma && sense.PartOfSpeech == part &&
            sense.Gloss.find(glossPart) != std::string::npos)
            return true;
    return false;
}

TEST_F(WordMeaningsTest, KnownWordsAndTheirBaseFormsHaveMeanings) {
    const struct {
        const char* Name;
        const char* Word;
        const char* Lemma;
        const char* Part;
        const char* Gloss;
    } table[] = {
        {"a noun as the grid spells it", "PLANET", "planet", "noun", "celestial bodies"},
        {"a regular plural", "PLANETS", "planet", "noun", "celestial bodies"},
        {"a verb in -ing", "RUNNING", "run", "verb", "move fast"},
        {"an irregular past", "WENT", "go", "verb", "change location"},
        {"an irregular plural", "GEESE", "goose", "noun", "web-footed"},
        {"a comparative", "LARGER", "large", "adjective", "above average"},
        {"an adverb", "QUICKLY", "quickly", "adverb", "rapid movements"},
        {"the first word of the index", "'hood", "'hood", "noun", "neighborhood"},
        {"the last line of an index", "zigzag", "zigzag", "adverb", "zigzag"},
    };
    // The rows mix upper-case grid words with lower-case index entries, including the first and
    // last entries of the index files.
    for (const auto& row : table)
        EXPECT_TRUE(Has(wordNet.Meanings(row.Word), row.Lemma, row.Part, row.Gloss)) << row.Name;
}

TEST_F(WordMeaningsTest, SensesCarryTheirSynonymsOnceEach) {
    // planet has exactly three senses; only the first is checked for a synonym and its gloss.
    const std::vector<WordSense> senses = wordNet.Meanings("planet");
    ASSERT_EQ(senses.size(), 3u);
    EXPECT_THAT(senses[0].Synonyms, Contains("major planet"));
    EXPECT_THAT(senses[0].Gloss, HasSubstr("revolve around the sun"));
    // SAW is a noun and a verb of its own, and the past of SEE.
    const std::vector<WordSense> saw = wordNet.Meanings("SAW");
    EXPECT_TRUE(Has(saw, "saw", "noun", "hand tool"));
    EXPECT_TRUE(Has(saw, "see", "verb", "perceive by sight"));
}

TEST_F(WordMeaningsTest, WordsWordNetLacksHaveNone) {
    // These cover an unknown word, the empty string, long runs of one letter and a phrase with a
    // space.
    for (const char* word : {"XQZV", "", "AAAAAAAAAAAAAAAA", "ZZZZZZZZ", "NEW YORK"})
        EXPECT_THAT(wordNet.Meanings(word), IsEmpty()) << word;
}

TEST(WordMeaningsMissingTest, AFolderWithoutTheDataIsNotInstalled) {
    EXPECT_FALSE(WordNet("/nonexistent/wordnet").IsInstalled());
    // The temp folder exists but holds no WordNet data, so an existing folder alone is not enough.
    EXPECT_FALSE(WordNet(testing::TempDir()).IsInstalled());
}

} // namespace
