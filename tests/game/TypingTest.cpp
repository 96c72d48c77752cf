/*
 * Tests typing letters into a Game. Each typed letter picks a grid cell the way a click would.
 * TakeBackLetter undoes typed letters but never a clicked one, and a click ends the typing. The
 * fixture builds the Game on a RecordingView, starts a new game, loads the TwoTs grid and clears
 * Modified, so each test sees only the changes it causes.
 */
#include "Game.h"

#include "RecordingView.h"

#include <gtest/gtest.h>

namespace {

// T at (0, 0) and (5, 5), E only at (0, 3), A only at (5, 1).
const std::array<std::string, GridSize> TwoTs = {
    "TXXXXXXX", "XXXXXAXX", "XXXXXXXX", "EXXXXXXX", "XXXXXXXX", "XXXXXTXX", "XXXXXXXX", "XXXXXXXX",
};

class TypingTest : public testing::Test {
protected:
    TypingTest() : game(view, 1) {
        game.NewGame();
        game.SetGrid(TwoTs);
        game.State.Modified = false;
    }
    void Type(const std::string& letters) {
        for (const char letter : letters)
            game.TypeLetter(letter);
    }
    // Returns the current word together with the column and row of its last pick; with nothing
    // picked these are -1, -1.
    std::tuple<std::string, int, int> Word() const {
        return {game.State.CurrentWord, game.State.LastCol, game.State.LastRow};
    }

    // Declared before game so it is built before game's constructor receives it.
    RecordingView view;
    Game game;
};

TEST_F(TypingTest, LettersArePickedAsClicksWouldPickThem) {
    Type("tea");
    EXPECT_EQ(Word(), std::make_tuple("TEA", 5, 1)) << "through the T at (5, 5)";
    EXPECT_TRUE(game.State.Modified);
    EXPECT_EQ(view.Cursor, std::make_pair(5, 1));
    EXPECT_EQ(view.Status, "");

    game.TypeLetter('a'); // the only A is the last pick
    EXPECT_EQ(view.Status, "Cannot use that letter!");
    EXPECT_EQ(Word(), std::make_tuple("TEA", 5, 1));

    // Taking back the A returns the last pick to the E at (0, 3).
    game.TakeBackLetter();
    EXPECT_EQ(Word(), std::make_tuple("TE", 0, 3));
    game.TakeBackLetter();
    game.TakeBackLetter();
    EXPECT_EQ(Word(), std::make_tuple("", -1, -1));
    game.TakeBackLetter();
    EXPECT_EQ(Word(), std::make_tuple("", -1, -1)) << "nothing typed is left to take back";
}

TEST_F(TypingTest, TypingGoesOnFromTheLastClickAndAClickEndsIt) {
    game.SelectCell(3, 0); // an X in row 0: the T at (0, 0) is closed
    Type("t");
    EXPECT_EQ(Word(), std::make_tuple("XT", 5, 5));
    game.TakeBackLetter();
    game.TakeBackLetter();
    EXPECT_EQ(Word(), std::make_tuple("X", 3, 0)) << "the clicked letter is not typed";

    Type("te");
    game.SelectCell(5, 1); // the A, by a click
    game.TakeBackLetter();
    EXPECT_EQ(Word(), std::make_tuple("XTEA", 5, 1)) << "the click ended the typing";

    // ClearWord empties the word, so the next letters start a fresh typed word.
    game.ClearWord();
    Type("eat");
    EXPECT_EQ(Word(), std::make_tuple("EAT", 0, 0));
    game.CheckWord(); // not in the (empty) dictionary: the typing goes on
    game.TakeBackLetter();
    EXPECT_EQ(Word(), std::make_tuple("EA", 5, 1));
}

} // namespace
