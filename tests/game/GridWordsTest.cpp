/*
 * Tests the grid word search and typed-letter routing on text boards. Fixed boards in tables pin
 * down the move rules shown by the expected paths: two picks in a row may not share a row or a
 * column, a cell may be used again, '#' is a QU cell that spells two letters, and '.' spells
 * nothing but still counts as a pick. A seeded random test then checks FindGridWords, given a
 * prebuilt WordTree, against PlainGridWords on the same Dictionary.
 */
#include "GridWords.h"

#include "PlainGridWords.h"
#include "TextGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// Loads the dictionary from raw text, builds its WordTree and runs FindGridWords, then maps each
// found word's text to its path; the std::map keeps the words sorted, and the comparisons below
// rely on that.
std::map<std::string, CellPath> FoundWords(const CellGrid& cells, const std::string& dictionaryText) {
    Dictionary dictionary;
    dictionary.LoadFromBytes(dictionaryText);
    const GridWords found = FindGridWords(cells, BuildWordTree(dictionary));
    std::map<std::string, CellPath> words;
    for (const GridWords::Word& word : found.Words)
        words[std::string(found.TextOf(word))] = found.PathOf(word);
    return words;
}

// Takes the column first, then the row, so At(5, 1) is the sixth character of the second text row.
constexpr CellIndex At(int col, int row) { return CellAt(col, row); }

TEST(GridWords, BoardsWrittenAsText) {
    const struct {
        const char* Name;
        std::array<std::string, GridSize> Rows;
        const char* Dictionary;
        std::map<std::string, CellPath> Expected; // an empty path: any that spells the word
    } table[] = {
        {"of two T only the one off the E's row and column leads on",
         {"TXXXXXXX", "XXXXXAXX", "XXXXXXXX", "EXXXXXXX", "XXXXXXXX", "XXXXXTXX", "XXXXXXXX", "XXXXXXXX"},
         "tea\neat\nate\ntee\n",
         {{"TEA", {At(5, 5), At(0, 3), At(5, 1)}}, {"EAT", {At(0, 3), At(5, 1), At(0, 0)}}}},
        {"a cell is used again after a diagonal step",
         {"AXXXXXXX", "XBXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"},
         "aba\nabab\nabba\nba\n",
         {{"ABA", {At(0, 0), At(1, 1), At(0, 0)}}, {"ABAB", {At(0, 0), At(1, 1), At(0, 0), At(1, 1)}}}},
        {"a double letter takes two cells off each other's row and column",
         {"BXXXXXXX", "XXXXXXXX", "XXOXXXXX", "XXXOXXXX", "XXXXXXXX", "XXXXXKXX", "XXXXXXXX", "XXXXXXXX"},
         "book\nbok\n",
         {{"BOOK", {}}, {"BOK", {}}}},
        {"two O in one column cannot follow each other",
         {"BXXXXXXX", "XXXXXXXX", "XXOXXXXX", "XXXXXXXX", "XXXXXXXX", "XXOXXKXX", "XXXXXXXX", "XXXXXXXX"},
         "book\nbok\n",
         {{"BOK", {}}}},
        {"a QU cell spells two letters at once",
         {"#XXXXXXX", "XIXXXXXX", "XXTXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"},
         "quit\nqit\nuit\n",
         {{"QUIT", {At(0, 0), At(1, 1), At(2, 2)}}}},
        {"an empty cell spells nothing but moves the last pick",
         {"ATXXXXXX", "XXEXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXX.XXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"},
         "ate\n",
         {{"ATE", {At(0, 0), At(4, 4), At(1, 0), At(2, 1)}}}},
        {"without the empty cell the same word cannot be spelled",
         {"ATXXXXXX", "XXEXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"},
         "ate\n",
         {}},
        {"case is ignored in the entries and in loaded cells, and a word counts once",
         {"cXXXXXXX", "XAXXXXXX", "XXtXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX"},
         "Cat\nCAT\ncat\nca\n",
         {{"CAT", {At(0, 0), At(1, 1), At(2, 2)}}}},
    };
    // In the first row, the E at At(0, 3) shares column 0 with the T at At(0, 0), so TEA must
    // start from At(5, 5). EAT must end on At(0, 0), because At(5, 5) shares column 5 with the A
    // at At(5, 1).
    for (const auto& row : table) {
        const CellGrid cells = TextGrid(row.Rows);
        const std::map<std::string, CellPath> found = FoundWords(cells, row.Dictionary);
        std::vector<std::string> foundWords, expectedWords;
        for (const auto& [word, path] : found) {
            foundWords.push_back(word);
            // Every found path must spell its word, so a wrong route fails even when the word list
            // matches.
            EXPECT_TRUE(PathSpells(cells, path, word)) << row.Name << ": " << word;
        }
        for (const auto& [word, path] : row.Expected) {
            expectedWords.push_back(word);
            // An empty expected path accepts whatever route was found; a word that is found but
            // not expected, or expected but not found, fails the list comparison below.
            if (!path.empty() && found.contains(word)) {
                EXPECT_EQ(found.at(word), path) << row.Name << ": " << word;
            }
        }
        // Both lists come from std::map iteration and are sorted, so Cat, CAT and cat in the case
        // row must come out as a single word.
        EXPECT_EQ(foundWords, expectedWords) << row.Name;
    }
}

// Random boards over few letters, with some empty and QU cells, and a random unsorted word list
// with repeats in mixed case: the fast search finds what trying every cell finds.
TEST(GridWords, FindsWhatThePlainSearchFindsOnRandomBoards) {
    // The fixed seed keeps every board and word list the same on each run, so a reported board
    // number can be reproduced.
    std::mt19937 random(7);
    const std::string letters = "AEIRSTQU";
    std::string dictionaryText;
    for (int i = 0; i < 800; ++i) {
        // Words run from 3 to 8 letters, about half are lowercased, and about one line in three
        // ends in CRLF.
        std::string word(3 + random() % 6, ' ');
        for (char& c : word)
            c = letters[random() % letters.size()];
        if (random() % 2)
            word = ToLowerAscii(word);
        dictionaryText += word + (random() % 3 ? "\n" : "\r\n");
    }
    Dictionary dictionary;
    dictionary.LoadFromBytes(dictionaryText);
    const WordTree tree = BuildWordTree(dictionary);
    size_t wordsSeen = 0;
    for (int board = 0; board < 60; ++board) {
        std::array<std::string, GridSize> rows;
        for (std::string& row : rows)
            for (int col = 0; col < GridSize; ++col) {
                const auto draw = random() % 100;
                // A draw below 3 gives an empty cell and a draw from 3 to 5 gives a QU cell, about
                // 3% of cells each. Q and U never appear as plain cells, so any word containing
                // them can only be spelled through '#' cells.
                row += draw < 3 ? '.' : draw < 6 ? '#' : "AEIRST"[random() % 6];
            }
        const CellGrid cells = TextGrid(rows);
        const GridWords found = FindGridWords(cells, tree);
        std::vector<std::string> fast;
        for (const GridWords::Word& word : found.Words) {
            fast.emplace_back(found.TextOf(word));
            EXPECT_TRUE(PathSpells(cells, found.PathOf(word), fast.back())) << fast.back();
        }
        // Sorting removes any dependence on FindGridWords' output order; the test passes only if
        // PlainGridWords returns the same sorted list.
        std::ranges::sort(fast);
        EXPECT_EQ(fast, PlainGridWords(cells, dictionary)) << "board " << board;
        wordsSeen += fast.size();
    }
    // Without enough words on the boards, agreement between the two searches would prove little.
    EXPECT_GT(wordsSeen, 1000u) << "the boards should hold words";
}

// The board has T at At(0, 0) and At(5, 5), A at At(5, 1), E at At(0, 3) and a QU cell at At(0,
// 7). The expected rows show that earlier picks are kept where they still fit. They also show
// nullopt when no legal cell exists, as for the second E in "tee", whose only E cell cannot follow
// itself.
TEST(RouteTyped, TypedLettersFindPicksFromTheLastPick) {
    const CellGrid cells = TextGrid(
        {"TXXXXXXX", "XXXXXAXX", "XXXXXXXX", "EXXXXXXX", "XXXXXXXX", "XXXXXTXX", "XXXXXXXX", "#XXXXXXX"});
    const struct {
        const char* Name;
        CellMask FirstPicks;
        const char* Typed;
        CellPath Previous;
        std::optional<CellPath> Expected;
    } table[] = {
        {"the lowest T while nothing follows", AllCells, "t", {}, CellPath{At(0, 0)}},
        {"E moves the T off its column", AllCells, "te", {At(0, 0)}, CellPath{At(5, 5), At(0, 3)}},
        {"A follows", AllCells, "tea", {At(5, 5), At(0, 3)}, CellPath{At(5, 5), At(0, 3), At(5, 1)}},
        {"earlier picks stay where they fit", AllCells, "tet", {At(5, 5), At(0, 3)},
         CellPath{At(5, 5), At(0, 3), At(5, 5)}},
        {"the row of the pick before typing is closed", FirstPicks(3, 0), "t", {}, CellPath{At(5, 5)}},
        {"a letter that cannot follow", AllCells, "tee", {At(5, 5), At(0, 3)}, std::nullopt},
        {"a q picks the QU cell", AllCells, "q", {}, CellPath{At(0, 7)}},
        {"and the u is in it already", AllCells, "qu", {At(0, 7)}, CellPath{At(0, 7)}},
        {"letters of any case", AllCells, "tEA", {}, CellPath{At(5, 5), At(0, 3), At(5, 1)}},
        {"E shares the QU cell's column", AllCells, "que", {At(0, 7)}, std::nullopt},
        {"nothing typed", AllCells, "", {}, CellPath{}},
    };
    for (const auto& row : table)
        EXPECT_EQ(RouteTyped(cells, row.FirstPicks, row.Typed, row.Previous), row.Expected) << row.Name;
}

} // namespace
