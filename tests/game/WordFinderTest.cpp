/*
 * Tests WordFinder's search of a letter grid against a dictionary, and Summarize's count of found
 * words and ranking of the words still to find. It also tests HintLadder, which reveals one more
 * letter of the same word on each call and starts over when the word changes.
 */
#include "WordFinder.h"

#include "TextGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(WordFinder, SummaryCountsTheFoundWordsAndRanksTheRest) {
    Dictionary dictionary;
    // The dictionary is read from newline-separated words.
    dictionary.LoadFromBytes("tea\neat\ntee\nteat\nate\nat\n");
    const CellGrid cells = TextGrid(
        {"TXXXXXXX", "XXXXXAXX", "XXXXXXXX", "EXXXXXXX", "XXXXXXXX", "XXXXXTXX", "XXXXXXXX", "XXXXXXXX"});
    WordFinder finder;
    const GridWords& words = finder.WordsOf(cells, dictionary);
    // TEA, EAT and TEAT; CAT found on an earlier grid does not count here.
    const GridSummary summary = Summarize(words, {"CAT", "EAT", "EAT"}, 3, 10);
    // Of the listed found words only EAT is in this grid; its duplicate counts once, so Found is
    // 1.
    EXPECT_EQ(summary.Words, 3u);
    EXPECT_EQ(summary.Found, 1u);
    // The points left are those of the two words not found: TEAT 97 plus TEA 72. Best lists them
    // from most points down.
    EXPECT_EQ(summary.PointsLeft, 97 + 72);
    ASSERT_EQ(summary.Best.size(), 2u);
    EXPECT_EQ(summary.Best[0].Word, "TEAT");
    EXPECT_EQ(summary.Best[0].Points, 97);
    EXPECT_EQ(summary.Best[1].Word, "TEA");
    EXPECT_EQ(Summarize(words, {}, 1, 1).Best.size(), 1u) << "at most as many as asked for";
}

TEST(WordFinder, EachHintShowsOneLetterMore) {
    HintLadder hints;
    EXPECT_EQ(hints.Next("TEAT"), "4 letters: T _ _ _");
    EXPECT_EQ(hints.Next("TEAT"), "4 letters: T E _ _");
    EXPECT_EQ(hints.Next("TEAT"), "4 letters: T E A _");
    EXPECT_EQ(hints.Next("TEAT"), "4 letters: T E A T");
    EXPECT_EQ(hints.Next("TEAT"), "4 letters: T E A T") << "the whole word at most";
    EXPECT_EQ(hints.Next("EAT"), "3 letters: E _ _") << "a new best word starts again";
}

} // namespace
