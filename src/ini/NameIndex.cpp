#include "NameIndex.h"

#include <algorithm>
#include <bit>

void TNameIndex::Reset(size_t Count) {
    FSlots.assign(Count == 0 ? 0 : std::bit_ceil(Count * 2), TSlot{0, -1});
    FUsed = 0;
}

void TNameIndex::Grow() {
    std::vector<TSlot> old;
    old.reserve(FUsed);
    for (const TSlot& slot : FSlots)
        if (slot.Position >= 0)
            old.push_back(slot);
    // Added again from the smallest position up, as the first time.
    std::sort(old.begin(), old.end(),
              [](const TSlot& a, const TSlot& b) { return a.Position < b.Position; });
    FSlots.assign(FSlots.empty() ? 16 : FSlots.size() * 2, TSlot{0, -1});
    FUsed = 0;
    for (const TSlot& slot : old)
        Add(slot.Hash, slot.Position);
}

void TNameIndex::Add(uint32_t Hash, int32_t Position) {
    if ((FUsed + 1) * 2 > FSlots.size())
        Grow();
    const size_t mask = FSlots.size() - 1;
    size_t i = Hash & mask;
    while (FSlots[i].Position >= 0)
        i = (i + 1) & mask;
    FSlots[i] = {Hash, Position};
    ++FUsed;
}
