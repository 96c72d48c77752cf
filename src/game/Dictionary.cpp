#include "Dictionary.h"

#include "LineEnd.h"
#include "RegularFile.h"
#include "Utf16.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace {

constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15ULL;

// Eight bytes with their capitals A to Z made small, and nothing else changed: 0x20 is added to
// each byte from 0x41 to 0x5A. Folding exactly as a lookup compares means that lines a lookup
// tells apart hash apart too (or'ing 0x20 into every byte would also join "@" with "`", and a
// file of such pairs would pile up in one probe run).
uint64_t FoldWord(uint64_t word) {
    constexpr uint64_t Ones = 0x0101010101010101ULL;
    constexpr uint64_t High = 0x8080808080808080ULL;
    const uint64_t low = word & ~High;
    const uint64_t fromA = low + (0x80 - 'A') * Ones; // top bit set from 'A' on
    const uint64_t pastZ = low + (0x80 - 'Z' - 1) * Ones; // top bit set past 'Z'
    const uint64_t capitals = fromA & ~pastZ & ~word & High;
    return word | (capitals >> 2);
}

// A hash that ignores ASCII case. Eight bytes are mixed at a time, the last few zero-extended,
// and the length last, so that a line can be hashed while its end is still being looked for.
uint64_t MixChunk(uint64_t hash, uint64_t chunk) {
    hash = (hash ^ chunk) * Multiplier;
    return hash ^ (hash >> 29);
}

// The first `count` (1 to 7) bytes of a little-endian word, folded.
uint64_t TailChunk(uint64_t word, size_t count) {
    const unsigned bits = static_cast<unsigned>(8 * count);
    return FoldWord(word & ((uint64_t{1} << bits) - 1));
}

uint64_t FinishHash(uint64_t hash, size_t length) {
    hash ^= length * Multiplier;
    hash ^= hash >> 32;
    hash *= Multiplier;
    return hash ^ (hash >> 29);
}

uint64_t LoadWord(const char* data) {
    uint64_t word;
    std::memcpy(&word, data, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// Up to 7 bytes as a little-endian word, byte by byte: a copy of a variable length would be a
// call for every word.
uint64_t LoadShort(const char* data, size_t count) {
    uint64_t word = 0;
    for (size_t j = 0; j < count; ++j)
        word |= static_cast<uint64_t>(static_cast<unsigned char>(data[j])) << (8 * j);
    return word;
}

uint64_t FoldedHash(const char* data, size_t length) {
    uint64_t hash = 0;
    size_t i = 0;
    for (; i + 8 <= length; i += 8)
        hash = MixChunk(hash, FoldWord(LoadWord(data + i)));
    if (i < length)
        hash = MixChunk(hash, TailChunk(LoadShort(data + i, length - i), length - i));
    return FinishHash(hash, length);
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Calls add(offset, length, FoldedHash of the line) for each line of text[begin, size);
// text[size] is a line end. Each byte is read once, for its line end and its hash together.
template <typename Add>
void ForEachHashedLine(const char* text, size_t begin, size_t size, Add add) {
    const char* const end = text + size;
    for (const char* line = text + begin; line < end;) {
        uint64_t hash = 0;
        const char* c = line;
        for (;;) {
            if (end - c < 8) { // fewer than eight bytes before the final line end
                size_t count = 0;
                while (!IsLineEnd(c[count]))
                    ++count;
                if (count != 0)
                    hash = MixChunk(hash, TailChunk(LoadShort(c, count), count));
                c += count;
                break;
            }
            const uint64_t word = LoadWord(c);
            const uint64_t ends = BytesEqual(word, '\n') | BytesEqual(word, '\r');
            if (ends != 0) {
                const size_t count = static_cast<size_t>(std::countr_zero(ends) / 8);
                if (count != 0)
                    hash = MixChunk(hash, TailChunk(word, count));
                c += count;
                break;
            }
            hash = MixChunk(hash, FoldWord(word));
            c += 8;
        }
        const auto length = static_cast<size_t>(c - line);
        add(static_cast<size_t>(line - text), length, FinishHash(hash, length));
        if (c == end)
            break;
        line = c + (c[0] == '\r' && c + 1 < end && c[1] == '\n' ? 2 : 1);
    }
}

struct FileContent {
    TLargeBytes Bytes; // one spare byte after Size
    size_t Size = 0;
};

// The whole file; no Bytes when it does not exist.
FileContent ReadWholeFile(const std::string& path) {
    auto fail = [&](std::error_code error) { throw std::system_error(error, path); };
    const OpenedFile file = OpenRegularFile(path);
    if (IsMissingFileError(file.Error))
        return {};
    if (file.Error)
        fail(file.Error);
    const int fd = file.Fd;
    // Room for the spare byte and one more, so that the read which finds the end needs none.
    size_t capacity = file.Size + 2;
    FileContent content{AllocateLarge(capacity), 0};
    for (;;) {
        if (content.Size + 1 == capacity) { // the file grew while we read it
            capacity *= 2;
            TLargeBytes larger = AllocateLarge(capacity);
            std::memcpy(larger.get(), content.Bytes.get(), content.Size);
            content.Bytes = std::move(larger);
        }
        const ssize_t got = ::read(fd, content.Bytes.get() + content.Size, capacity - 1 - content.Size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            fail({error, std::generic_category()});
        }
        if (got == 0)
            break;
        content.Size += static_cast<size_t>(got);
    }
    ::close(fd);
    return content;
}

} // namespace

bool Dictionary::LoadFromFile(const std::string& path) {
    *this = Dictionary();
    FileContent content = ReadWholeFile(path);
    if (!content.Bytes)
        return false;
    Load(std::move(content.Bytes), content.Size);
    return true;
}

void Dictionary::LoadFromBytes(std::string_view bytes) {
    TLargeBytes text = AllocateLarge(bytes.size() + 1);
    std::memcpy(text.get(), bytes.data(), bytes.size());
    Load(std::move(text), bytes.size());
}

void Dictionary::Load(TLargeBytes text, size_t size) {
    const std::string_view bytes(text.get(), size);
    size_t begin = 0;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        begin = 3;
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const std::string decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
        size = decoded.size();
        text = AllocateLarge(size + 1);
        std::memcpy(text.get(), decoded.data(), size);
    }
    if (size > MaxSize)
        throw std::length_error("The dictionary file is larger than 4 GB.");
    text[size] = '\n'; // every entry, the last included, ends at a line end
    Text = std::move(text);
    TextBegin = begin;
    TextSize = size;
    Index(begin, size);
}

void Dictionary::Index(size_t begin, size_t size) {
    const char* text = Text.get();
    const size_t slotCount = std::bit_ceil(LineBound(text + begin, text + size) * 2 + 2);
    // Empty until the table is complete, should the allocation fail.
    EntryCount = 0;
    SlotCount = 0;
    SlotBytes = AllocateLargeZeroed(slotCount * sizeof(Slot)); // all slots free
    SlotCount = slotCount;

    // The table is far larger than the caches: each slot is fetched while the entries before it
    // are inserted, so a line waits in a small ring between its hash and its insertion.
    struct Pending {
        uint32_t Offset;
        uint64_t Hash;
    };
    constexpr size_t Ahead = 16;
    Pending ring[Ahead];
    const size_t mask = SlotCount - 1;
    size_t count = 0;
    ForEachHashedLine(text, begin, size, [&](size_t offset, size_t, uint64_t hash) {
        __builtin_prefetch(&Slots()[hash & mask], 1);
        Pending& pending = ring[count % Ahead];
        if (count >= Ahead)
            Insert(pending.Offset, pending.Hash);
        pending = {static_cast<uint32_t>(offset), hash};
        ++count;
    });
    for (size_t i = count > Ahead ? count - Ahead : 0; i < count; ++i)
        Insert(ring[i % Ahead].Offset, ring[i % Ahead].Hash);
    EntryCount = count;
}

void Dictionary::Insert(uint32_t offset, uint64_t hash) {
    const auto tag = static_cast<uint32_t>(hash >> 32);
    const size_t mask = SlotCount - 1;
    size_t i = hash & mask;
    for (size_t walked = 0; walked < ShortRun; ++walked, i = (i + 1) & mask) {
        if (Slots()[i].Entry == 0) {
            Slots()[i] = {offset + 1, tag};
            return;
        }
    }
    InsertPastShortRun(i, offset, tag);
}

void Dictionary::InsertPastShortRun(size_t slot, uint32_t offset, uint32_t tag) {
    const char* const line = Text.get() + offset;
    size_t length = 0;
    while (!IsLineEnd(line[length]))
        ++length;
    const std::string_view entry(line, length);
    const size_t mask = SlotCount - 1;
    for (; Slots()[slot].Entry != 0; slot = (slot + 1) & mask)
        if (Slots()[slot].HashTag == tag && EntryEquals(Slots()[slot].Entry - 1, entry))
            return;
    Slots()[slot] = {offset + 1, tag};
}

bool Dictionary::EntryEquals(uint32_t offset, std::string_view word) const {
    const char* entry = Text.get() + offset;
    for (size_t i = 0; i < word.size(); ++i) {
        if (IsLineEnd(entry[i]) || FoldAscii(entry[i]) != FoldAscii(word[i]))
            return false;
    }
    return IsLineEnd(entry[word.size()]);
}

bool Dictionary::Contains(std::string_view word) const {
    if (SlotCount == 0)
        return false;
    const uint64_t hash = FoldedHash(word.data(), word.size());
    const auto tag = static_cast<uint32_t>(hash >> 32);
    const size_t mask = SlotCount - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = Slots()[i];
        if (slot.Entry == 0)
            return false;
        if (slot.HashTag == tag && EntryEquals(slot.Entry - 1, word))
            return true;
    }
}
