/*
 * Keeps two vectors, strings and owned objects, at the same length and matched position by
 * position, and CheckIndex guards every access by position. Each change reports to derived lists
 * once the vectors are updated. An append goes through EntryAdded, and every deletion,
 * replacement, clear or reorder goes through EntriesChanged. Searches are linear scans with ASCII
 * case folding.
 */
#include "StringList.h"

#include "TextCompare.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

TStringList::TStringList(std::initializer_list<std::string> strings)
    : TStringList(std::vector<std::string>(strings)) {}

// Each initial string starts with no object, so both vectors have one slot per entry.
TStringList::TStringList(std::vector<std::string> strings)
    : FStrings(std::move(strings)), FObjects(FStrings.size()) {}

void TStringList::CheckIndex(int32_t Index) const {
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
}

const std::string& TStringList::Strings(int32_t Index) const {
    CheckIndex(Index);
    return FStrings[Index];
}

void TStringList::Put(int32_t Index, std::string S) {
    CheckIndex(Index);
    FStrings[Index] = std::move(S);
    EntriesChanged();
}

TObject* TStringList::Objects(int32_t Index) const {
    CheckIndex(Index);
    return FObjects[Index].get();
}

int32_t TStringList::Add(std::string S) { return AddObject(std::move(S), nullptr); }

int32_t TStringList::AddObject(std::string S, std::unique_ptr<TObject> Object) {
    FStrings.push_back(std::move(S));
    FObjects.push_back(std::move(Object));
    const int32_t index = Count() - 1;
    // The hook runs with the entry already in place at index.
    EntryAdded(index);
    return index;
}

void TStringList::Delete(int32_t Index) {
    CheckIndex(Index);
    FStrings.erase(FStrings.begin() + Index);
    FObjects.erase(FObjects.begin() + Index);
    EntriesChanged();
}

// Compacts in place, moving each kept entry down to the next free slot: with flags {false, true,
// false}, entry 2 moves to position 1 and two remain. A flag list of the wrong length throws
// before anything moves.
void TStringList::DeleteMarked(const std::vector<bool>& Marked) {
    if (Marked.size() != FStrings.size())
        throw std::invalid_argument("DeleteMarked needs one flag per entry");
    size_t kept = 0;
    for (size_t i = 0; i < FStrings.size(); ++i) {
        if (Marked[i])
            continue;
        if (kept != i) {
            FStrings[kept] = std::move(FStrings[i]);
            FObjects[kept] = std::move(FObjects[i]);
        }
        ++kept;
    }
    FStrings.resize(kept);
    FObjects.resize(kept);
    EntriesChanged();
}

void TStringList::Clear() {
    FStrings.clear();
    FObjects.clear();
    EntriesChanged();
}

// Sorts positions rather than entries, then moves strings and objects out in that order, so each
// object stays with its string; being stable, it keeps equal names in their old order.
void TStringList::Sort() {
    std::vector<size_t> order(FStrings.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return CompareText(FStrings[a], FStrings[b]) < 0;
    });
    std::vector<std::string> strings;
    std::vector<std::unique_ptr<TObject>> objects;
    strings.reserve(order.size());
    objects.reserve(order.size());
    for (size_t i : order) {
        strings.push_back(std::move(FStrings[i]));
        objects.push_back(std::move(FObjects[i]));
    }
    FStrings = std::move(strings);
    FObjects = std::move(objects);
    EntriesChanged();
}

int32_t TStringList::IndexOf(std::string_view S) {
    for (int32_t i = 0; i < Count(); ++i)
        if (SameText(FStrings[i], S))
            return i;
    return -1;
}

int32_t TStringList::IndexOfName(std::string_view Name) const {
    for (int32_t i = 0; i < Count(); ++i) {
        const std::string& line = FStrings[i];
        // Only the text before the first "=" is compared, so "a=b=c" has the name "a".
        const size_t equals = line.find('=');
        if (equals != std::string::npos && SameText(std::string_view(line).substr(0, equals), Name))
            return i;
    }
    return -1;
}

// Compares the strings only; attached objects are ignored.
bool operator==(const TStringList& a, const TStringList& b) { return a.ToVector() == b.ToVector(); }
