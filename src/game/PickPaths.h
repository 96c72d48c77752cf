#pragma once
// Spelling texts with picks under the row-and-column rule: each pick lies in another row and
// another column than the pick before it, and a cell may be picked again later. A pick adds
// its cell's whole text (a loaded grid may hold "QU", or an empty cell that adds nothing, yet
// moves the last pick); texts compare with ASCII letter case ignored.
#include "GameState.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A cell as one number: column * GridSize + row.
using CellIndex = int;
// A set of cells, bit i for cell i.
using CellMask = uint64_t;
// Picks, first to last.
using CellPath = std::vector<CellIndex>;

constexpr CellIndex CellAt(int col, int row) { return col * GridSize + row; }
constexpr int ColumnOf(CellIndex cell) { return cell / GridSize; }
constexpr int RowOf(CellIndex cell) { return cell % GridSize; }
constexpr CellMask AllCells = ~CellMask{0};
static_assert(GridSize * GridSize == 64, "a set of cells is one 64-bit mask");

// The cells a pick may take after a last pick at (lastCol, lastRow); -1 stands for none, and
// a loaded game may name values off the grid, which then exclude nothing.
CellMask FirstPicks(int lastCol, int lastRow);

// Which cells can end a spelling of each prefix of one text, position by position, so that
// texts sharing a prefix (a sorted word list) share the work.
class PickSpeller {
public:
    explicit PickSpeller(const CellGrid& cells);

    // Starts over: the first pick may take the cells of firstPicks.
    void Start(CellMask firstPicks);
    // Works out positions 1 to length of a text already folded to lower case. Positions up to
    // `known` must have been worked out for a text with the same prefix. Returns false, and
    // stops, once no text with this prefix can be spelled; DeadAt() is then that position.
    bool Advance(std::string_view folded, size_t known, size_t length);
    size_t DeadAt() const { return Dead; }
    // True when every cell holds one character: then AdvanceLetter may take Advance's place.
    bool OneLetterEach() const { return EmptyCells == 0 && LongTexts.empty(); }
    // Makes room for texts of up to `length` characters.
    void Reserve(size_t length) { Grow(length); }
    // Works out position j from position j - 1 of a text whose character j - 1 is `letter`
    // (folded); only when OneLetterEach, with room reserved. False when nothing ends there.
    bool AdvanceLetter(size_t j, char letter) {
        const CellMask candidates = LetterCells[static_cast<unsigned char>(letter)];
        const CellMask from = Reach[j - 1];
        CellMask ends = j == 1 ? candidates & First : 0;
        for (CellMask rest = candidates & ~ends; rest != 0; rest &= rest - 1) {
            const CellMask cell = rest & (~rest + 1); // the lowest
            if ((from & ~CrossOf(cell)) != 0)
                ends |= cell;
        }
        Reach[j] = ends;
        TextEnds[j] = ends;
        return ends != 0;
    }
    // True when picks spell exactly the first `length` characters (worked out before).
    bool Spells(size_t length) const { return TextEnds[length] != 0; }

    // Appends to picks the cells of picks that spell the first `length` characters exactly;
    // Spells(length) must hold.
    void AppendPath(size_t length, std::vector<uint8_t>& picks);
    // Picks that spell the folded text (positions worked out up to its length) where the last
    // pick may hold more characters than remain, as a "QU" cell for a typed q. Where it has
    // the choice it takes preferredAt[i], the cell wanted to end position i (-1 for no wish).
    // Empty when no picks do.
    CellPath PathAllowingLongerLast(std::string_view folded, const std::vector<CellIndex>& preferredAt);

    // The text of a cell, folded to lower case.
    const std::string& TextOf(CellIndex cell) const { return Texts[static_cast<size_t>(cell)]; }

private:
    // The cells of the row and the column of a cell given as its bit.
    static CellMask CrossOf(CellMask cell) {
        const int index = std::countr_zero(cell);
        return (CellMask{0x0101010101010101} << (index % GridSize)) |
               (CellMask{0xFF} << (index / GridSize * GridSize));
    }
    struct LongText {
        std::string Folded;
        CellMask Cells;
    };

    // The cells of `candidates` that a pick may take after position i.
    CellMask Follow(size_t i, CellMask candidates) const;
    void AddEmptyCells(size_t i);
    bool Reachable(size_t j) const;
    bool TraceBack(size_t j, CellIndex cell, CellPath& path);
    bool TraceBefore(size_t i, CellIndex cell, CellPath& path);
    void Grow(size_t length);

    std::vector<std::string> Texts;
    CellMask LetterCells[256] = {};
    std::vector<LongText> LongTexts;
    CellMask EmptyCells = 0;
    size_t LongestText = 1;

    CellMask First = AllCells;
    // Reach[i]: cells whose pick can end a spelling of the first i characters (empty cells
    // picked there included); TextEnds[i]: those among them that are not empty.
    std::vector<CellMask> Reach, TextEnds;
    size_t Dead = SIZE_MAX;
    // While tracing a path: the cells tried at each position.
    std::vector<CellMask> Tried;
    const std::vector<CellIndex>* Preferred = nullptr;
    // Whether a wish must be followed wherever one is made.
    bool StrictPreference = false;
};

// The picks that spell `typed` after a last pick that leaves firstPicks open, keeping the
// picks of `previous` (the route of an earlier typing) wherever they still fit; the last pick
// may hold more letters than remain. Nothing when no picks spell it.
std::optional<CellPath> RouteTyped(const CellGrid& cells, CellMask firstPicks, std::string_view typed,
                                   const CellPath& previous);
