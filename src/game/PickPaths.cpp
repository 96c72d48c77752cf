/*
 * Works out spellings under the pick rule with 64-bit cell masks. PickSpeller sorts the cells by
 * folded text into one-letter sets, empty cells and shared long texts; after Start, Advance or
 * AdvanceLetter fills Reach and TextEnds position by position through Follow. AppendPath and
 * PathAllowingLongerLast then trace a concrete path back through those masks, and RouteTyped runs
 * this sequence for typed letters.
 */
#include "PickPaths.h"

#include "AsciiText.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

constexpr CellMask Bit(CellIndex cell) { return CellMask{1} << cell; }

// The cells of the cell's row and column, the cell itself included: the picks it forbids next.
constexpr std::array<CellMask, GridSize * GridSize> Crosses = [] {
    std::array<CellMask, GridSize * GridSize> crosses{};
    // Cell 9 (column 1, row 1) gets bits 8 to 15 and bits 1, 9, 17 up to 57; the table is built at
    // compile time.
    for (CellIndex cell = 0; cell < GridSize * GridSize; ++cell)
        for (CellIndex other = 0; other < GridSize * GridSize; ++other)
            if (RowOf(other) == RowOf(cell) || ColumnOf(other) == ColumnOf(cell))
                crosses[static_cast<size_t>(cell)] |= Bit(other);
    return crosses;
}();

CellMask Cross(CellIndex cell) { return Crosses[static_cast<size_t>(cell)]; }

std::string Folded(std::string_view text) {
    std::string folded(text);
    std::ranges::transform(folded, folded.begin(), LowerAscii);
    return folded;
}

// Calls visit(cell) for each cell of the set, lowest first, until it returns true.
template <typename Visit>
bool AnyCell(CellMask cells, Visit visit) {
    // cells &= cells - 1 clears the lowest set bit, so the mask 0b1010 visits cell 1, then cell 3.
    for (; cells != 0; cells &= cells - 1)
        if (visit(static_cast<CellIndex>(std::countr_zero(cells))))
            return true;
    return false;
}

bool OnGrid(int index) { return index >= 0 && index < GridSize; }

} // namespace

// A last pick at (2, 5) removes cells 16 to 23 and cells 5, 13 up to 61, leaving 49; an off-grid
// coordinate removes nothing.
CellMask FirstPicks(int lastCol, int lastRow) {
    CellMask open = AllCells;
    for (CellIndex cell = 0; cell < GridSize * GridSize; ++cell)
        if ((OnGrid(lastCol) && ColumnOf(cell) == lastCol) || (OnGrid(lastRow) && RowOf(cell) == lastRow))
            open &= ~Bit(cell);
    return open;
}

// One-character texts join LetterCells under their folded byte; equal longer texts share one
// LongText entry, so two "qu" cells form one set.
PickSpeller::PickSpeller(const CellGrid& cells) {
    for (CellIndex cell = 0; cell < GridSize * GridSize; ++cell) {
        Texts.push_back(Folded(cells[static_cast<size_t>(ColumnOf(cell))][static_cast<size_t>(RowOf(cell))]));
        const std::string& text = Texts.back();
        if (text.empty()) {
            EmptyCells |= Bit(cell);
        } else if (text.size() == 1) {
            LetterCells[static_cast<unsigned char>(text[0])] |= Bit(cell);
        } else {
            auto same = std::ranges::find(LongTexts, text, &LongText::Folded);
            if (same == LongTexts.end())
                same = LongTexts.insert(LongTexts.end(), {text, 0});
            same->Cells |= Bit(cell);
            LongestText = std::max(LongestText, text.size());
        }
    }
}

void PickSpeller::Grow(size_t length) {
    if (Reach.size() <= length) {
        Reach.resize(length + 1);
        TextEnds.resize(length + 1);
    }
}

// Position 0 comes before any pick, so only empty cells end it: those picked first, or after other
// such empty cells, since they add no characters.
void PickSpeller::Start(CellMask firstPicks) {
    First = firstPicks;
    Dead = SIZE_MAX;
    Grow(0);
    Reach[0] = 0;
    TextEnds[0] = 0;
    AddEmptyCells(0);
}

// At position 0 every candidate in First qualifies; any other candidate needs some cell ending
// position i outside its row and column, so after cell 9 alone, cell 18 qualifies and cell 10 does
// not.
inline CellMask PickSpeller::Follow(size_t i, CellMask candidates) const {
    CellMask open = i == 0 ? candidates & First : 0;
    const CellMask from = Reach[i];
    if (from == 0)
        return open;
    AnyCell(candidates & ~open, [&](CellIndex cell) {
        if ((from & ~Cross(cell)) != 0)
            open |= Bit(cell);
        return false;
    });
    return open;
}

// Repeats until a round adds nothing, since each empty cell reached may open further ones; every
// round adds new cells, so the loop ends.
void PickSpeller::AddEmptyCells(size_t i) {
    if (EmptyCells == 0)
        return;
    for (;;) {
        const CellMask added = Follow(i, EmptyCells & ~Reach[i]);
        if (added == 0)
            return;
        Reach[i] |= added;
    }
}

// A long text started at i ends by i + LongestText, so with LongestText 2 and j = 5 only Reach[4]
// and Reach[5] can still lead on.
bool PickSpeller::Reachable(size_t j) const {
    if (j < LongestText)
        return true; // a long text picked first may still end later
    for (size_t i = j + 1 - LongestText; i <= j; ++i)
        if (Reach[i] != 0)
            return true;
    return false;
}

bool PickSpeller::Advance(std::string_view folded, size_t known, size_t length) {
    // An earlier death at or before known has already shown that no text sharing this prefix can
    // be spelled.
    if (Dead <= known)
        return false;
    Dead = SIZE_MAX;
    Grow(length);
    for (size_t j = known + 1; j <= length; ++j) {
        // A position ends with a letter cell for character j - 1 following position j - 1, or with
        // a matching long text: for "quit" at j = 2, a "qu" cell following position 0.
        CellMask ends = Follow(j - 1, LetterCells[static_cast<unsigned char>(folded[j - 1])]);
        for (const LongText& text : LongTexts) {
            const size_t size = text.Folded.size();
            if (size <= j && folded.compare(j - size, size, text.Folded) == 0)
                ends |= Follow(j - size, text.Cells);
        }
        TextEnds[j] = ends;
        Reach[j] = ends;
        AddEmptyCells(j);
        if (!Reachable(j)) {
            Dead = j;
            return false;
        }
    }
    return true;
}

// Tried lets each cell be expanded once per position, which also keeps chains of empty cells from
// looping; the cell's text began at j minus its length.
bool PickSpeller::TraceBack(size_t j, CellIndex cell, CellPath& path) {
    if ((Tried[j] & Bit(cell)) != 0)
        return false;
    Tried[j] |= Bit(cell);
    return TraceBefore(j - Texts[static_cast<size_t>(cell)].size(), cell, path);
}

// Cells are pushed only after the recursive call succeeds, so the path comes out first to last and
// failed branches leave it unchanged.
bool PickSpeller::TraceBefore(size_t i, CellIndex cell, CellPath& path) {
    if (i == 0 && (First & Bit(cell)) != 0) {
        path.push_back(cell);
        return true;
    }
    CellMask before = Reach[i] & ~Cross(cell);
    const auto tryCell = [&](CellIndex previous) {
        if (!TraceBack(i, previous, path))
            return false;
        path.push_back(cell);
        return true;
    };
    if (Preferred && i < Preferred->size()) {
        const CellIndex wish = (*Preferred)[i];
        if (wish >= 0 && (before & Bit(wish)) != 0) {
            if (tryCell(wish))
                return true;
            before &= ~Bit(wish);
        }
        // In strict mode a wish that cannot be followed ends this branch.
        if (StrictPreference && wish >= 0)
            return false;
    }
    // Letters before empty cells, so that a path takes a detour only when it must.
    return AnyCell(before & TextEnds[i], tryCell) || AnyCell(before & ~TextEnds[i], tryCell);
}

void PickSpeller::AppendPath(size_t length, std::vector<uint8_t>& picks) {
    if (OneLetterEach()) {
        // Each cell that ends a position has a predecessor among those ending the position
        // before, so the path needs no search.
        const size_t first = picks.size();
        picks.resize(first + length);
        CellMask ends = TextEnds[length];
        for (size_t j = length; j > 0; --j) {
            const auto cell = static_cast<CellIndex>(std::countr_zero(ends));
            picks[first + j - 1] = static_cast<uint8_t>(cell);
            // ends & (~ends + 1) isolates the lowest set bit, the cell just written; the next pick
            // is chosen among cells ending j - 1 outside its row and column.
            ends = Reach[j - 1] & ~CrossOf(ends & (~ends + 1));
        }
        return;
    }
    // An empty cell may be needed for a detour, and a long text skips positions: search.
    Tried.assign(length + 1, 0);
    Preferred = nullptr;
    StrictPreference = false;
    CellPath path;
    AnyCell(TextEnds[length], [&](CellIndex cell) { return TraceBack(length, cell, path); });
    for (const CellIndex cell : path)
        picks.push_back(static_cast<uint8_t>(cell));
}

CellPath PickSpeller::PathAllowingLongerLast(std::string_view folded,
                                             const std::vector<CellIndex>& preferredAt) {
    const size_t length = folded.size();
    Preferred = &preferredAt;
    CellPath path;
    // Picks cut short by the last one: a long text that starts with what remains.
    const auto endsLonger = [&] {
        // For "q" with a "qu" cell, i = 0 is tried: "qu" is longer than "q" and starts with it.
        for (size_t i = length > LongestText ? length + 1 - LongestText : 0; i < length; ++i)
            for (const LongText& text : LongTexts)
                if (text.Folded.size() > length - i && text.Folded.starts_with(folded.substr(i)) &&
                    AnyCell(Follow(i, text.Cells), [&](CellIndex cell) { return TraceBefore(i, cell, path); }))
                    return true;
        return false;
    };
    // First keep the earlier picks as they were, then any route will do.
    for (const bool strict : {true, false}) {
        StrictPreference = strict;
        Tried.assign(length + 1, 0);
        if (AnyCell(TextEnds[length], [&](CellIndex cell) { return TraceBack(length, cell, path); }))
            return path;
        Tried.assign(length + 1, 0);
        if (endsLonger())
            return path;
    }
    return path;
}

std::optional<CellPath> RouteTyped(const CellGrid& cells, CellMask firstPicks, std::string_view typed,
                                   const CellPath& previous) {
    if (typed.empty())
        return CellPath{};
    const std::string folded = Folded(typed);
    PickSpeller speller(cells);
    speller.Start(firstPicks);
    if (!speller.Advance(folded, 0, folded.size()))
        return std::nullopt;
    // preferredAt[end] marks where each earlier pick finished its text: the previous route [qu
    // cell, i cell] for typed "quit" sets positions 2 and 3; typed back to "q", the qu cell
    // overruns and the loop stops.
    std::vector<CellIndex> preferredAt(folded.size() + 1, -1);
    size_t end = 0;
    for (const CellIndex cell : previous) {
        end += speller.TextOf(cell).size();
        if (end > folded.size())
            break;
        preferredAt[end] = cell;
    }
    CellPath path = speller.PathAllowingLongerLast(folded, preferredAt);
    if (path.empty())
        return std::nullopt;
    return path;
}
