#pragma once
// TNameIndex: positions in a list of names, found by the names' hashes (HashText) in an
// open-addressing table. Every position added keeps a slot of its own. Positions are added in
// increasing order, so among the positions of one hash Find meets the smallest first.
#include <cstddef>
#include <cstdint>
#include <vector>

class TNameIndex {
public:
    // Forgets every position and makes room for Count of them.
    void Reset(size_t Count);
    void Clear() { Reset(0); }
    void Add(uint32_t Hash, int32_t Position);

    // The slot of the smallest position under Hash for which IsName(position) is true, or
    // nullptr. The caller may move the slot to a larger position of the same name.
    template <typename IsName>
    int32_t* Find(uint32_t Hash, IsName isName) {
        if (FSlots.empty())
            return nullptr;
        const size_t mask = FSlots.size() - 1;
        for (size_t i = Hash & mask;; i = (i + 1) & mask) {
            TSlot& slot = FSlots[i];
            if (slot.Position < 0)
                return nullptr;
            if (slot.Hash == Hash && isName(slot.Position))
                return &slot.Position;
        }
    }

private:
    struct TSlot {
        uint32_t Hash;
        int32_t Position; // -1: free
    };
    void Grow();

    std::vector<TSlot> FSlots; // a power of two in size, at most half full
    size_t FUsed = 0;
};
