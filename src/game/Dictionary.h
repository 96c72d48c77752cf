#pragma once
// The word list every word is checked against: one entry per line of the dictionary file,
// looked up whole and without regard to ASCII letter case, in constant time.
#include "LargeBuffer.h"
#include "LineEnd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Dictionary {
public:
    // Replaces the entries with the lines of the file. A missing file gives no entries and
    // returns false. A file that exists but cannot be read leaves no entries and throws
    // std::system_error naming the file and the system's reason.
    bool LoadFromFile(const std::string& path);
    // Replaces the entries with the lines of raw file content: a byte-order mark for UTF-8,
    // UTF-16 LE or UTF-16 BE is skipped (UTF-16 decoded to UTF-8); lines end at CR LF, LF or
    // a lone CR; nothing is trimmed.
    void LoadFromBytes(std::string_view bytes);

    // Number of entries, empty and duplicate lines included.
    size_t Count() const { return EntryCount; }
    // True when some entry equals the whole word, ASCII letters compared case-insensitively.
    bool Contains(std::string_view word) const;
    // Calls visit(entry) for each entry that is not empty, in file order.
    template <typename Visit>
    void ForEachNonEmptyEntry(Visit visit) const;

private:
    struct Slot {
        uint32_t Entry; // 1 + the entry's offset into Text; 0 marks a free slot
        uint32_t HashTag;
    };
    static constexpr uint32_t MaxSize = UINT32_MAX - 1; // of Text, in bytes

    // Takes text[0, size) with one spare byte after it.
    void Load(TLargeBytes text, size_t size);
    void Index(size_t begin, size_t size);
    // Equal lines (a file of empty ones, say) would pile up in one probe run that every further
    // insert walks. Past the first ShortRun slots of a run, an insert therefore looks for an
    // equal entry and adds none when there is one (a lookup stops at the first anyway). The
    // usual short runs cost no look at the text: equal lines there keep slots of their own.
    static constexpr size_t ShortRun = 8;
    void Insert(uint32_t offset, uint64_t hash);
    [[gnu::noinline]] void InsertPastShortRun(size_t slot, uint32_t offset, uint32_t tag);
    bool EntryEquals(uint32_t offset, std::string_view word) const;

    // Entries stand in Text, each ended by CR or LF; one LF follows the last byte.
    TLargeBytes Text;
    size_t TextBegin = 0; // after a byte-order mark
    size_t TextSize = 0;
    size_t EntryCount = 0;
    // Open addressing, linear probing; SlotCount is a power of two, or 0 before a load.
    TLargeBytes SlotBytes;
    size_t SlotCount = 0;
    Slot* Slots() const { return reinterpret_cast<Slot*>(SlotBytes.get()); }
};

template <typename Visit>
void Dictionary::ForEachNonEmptyEntry(Visit visit) const {
    const char* c = Text.get() + TextBegin;
    const char* const end = Text.get() + TextSize; // a line end stands there
    while (c < end) {
        if (IsLineEnd(*c)) {
            ++c;
            continue;
        }
        const char* entryEnd = FindLineEnd(c, end);
        visit(std::string_view(c, static_cast<size_t>(entryEnd - c)));
        c = entryEnd + 1;
    }
}
