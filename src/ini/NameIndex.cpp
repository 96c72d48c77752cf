#include "NameIndex.h"

#include <bit>

void TNameIndex::Reset(size_t Count) {
    FSlots.assign(Count == 0 ? 0 : std::bit_ceil(Count * 2), TSlot{0, -1});
    FUsed = 0;
}

void TNameIndex::Grow() {
    std::vector<TSlot> old;
    old.swap(FSlots);
    FSlots.assign(old.empty() ? 16 : old.size() * 2, TSlot{0, -1});
    // Every slot held a name of its own, so each goes to the first free slot of its run.
    const size_t mask = FSlots.size() - 1;
    for (const TSlot& slot : old) {
        if (slot.Position < 0)
            continue;
        size_t i = slot.Hash & mask;
        while (FSlots[i].Position >= 0)
            i = (i + 1) & mask;
        FSlots[i] = slot;
    }
}
