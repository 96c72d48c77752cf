#pragma once
// TNameIndex: positions in a list of names, found by the names' hashes (HashText) in an
// open-addressing table. Only the first position of each name is kept, and that is the one every
// search answers: so equal names never pile up in one probe run that every insert would walk.
#include <cstddef>
#include <cstdint>
#include <vector>

class TNameIndex {
public:
    // Forgets every position and makes room for Count of them.
    void Reset(size_t Count);
    void Clear() { Reset(0); }

    // The slot of the position under Hash for which IsName(position) is true, or nullptr.
    // The caller may move the slot to another position of the same name.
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

    // Like Find; when no position of the name is held yet, Position is added and nullptr
    // returned. One walk of the probe run does both.
    template <typename IsName>
    int32_t* FindOrAdd(uint32_t Hash, int32_t Position, IsName isName) {
        if ((FUsed + 1) * 2 > FSlots.size())
            Grow();
        const size_t mask = FSlots.size() - 1;
        for (size_t i = Hash & mask;; i = (i + 1) & mask) {
            TSlot& slot = FSlots[i];
            if (slot.Position < 0) {
                slot = {Hash, Position};
                ++FUsed;
                return nullptr;
            }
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
