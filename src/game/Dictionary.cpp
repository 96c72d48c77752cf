#include "Dictionary.h"

#include "Utf16.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr uint64_t CaseBits = 0x2020202020202020ULL;
constexpr uint64_t Multiplier = 0x9E3779B97F4A7C15ULL;

// A hash that ignores ASCII case: every byte is or'ed with 0x20 first, which maps a letter
// and its other case to the same byte (other bytes may collide, which only costs a compare).
uint64_t FoldedHash(const char* data, size_t length) {
    uint64_t hash = length * Multiplier;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t chunk;
        std::memcpy(&chunk, data + i, 8);
        hash = (hash ^ (chunk | CaseBits)) * Multiplier;
        hash ^= hash >> 29;
    }
    if (i < length) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, data + i, length - i);
        hash = (hash ^ (chunk | (CaseBits >> (8 * (8 - (length - i)))))) * Multiplier;
    }
    hash ^= hash >> 32;
    hash *= Multiplier;
    return hash ^ (hash >> 29);
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

struct Entry {
    uint32_t Offset;
    uint32_t Length;
    uint64_t Hash;
};

// Calls add(offset, length) for each line of text[begin, size).
template <typename Add>
void ForEachLine(const char* text, size_t begin, size_t size, Add add) {
    auto find = [&](char c, size_t from) {
        const void* hit = std::memchr(text + from, c, size - from);
        return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text) : size;
    };
    size_t nextLineFeed = find('\n', begin);
    size_t nextCarriageReturn = find('\r', begin); // size when there is none: never looked for again
    for (size_t pos = begin; pos < size;) {
        if (nextLineFeed < pos)
            nextLineFeed = find('\n', pos);
        if (nextCarriageReturn < pos)
            nextCarriageReturn = find('\r', pos);
        const size_t lineEnd = std::min(nextLineFeed, nextCarriageReturn);
        add(pos, lineEnd - pos);
        if (lineEnd == size)
            break;
        pos = lineEnd + 1;
        if (text[lineEnd] == '\r' && pos < size && text[pos] == '\n')
            ++pos;
    }
}

struct FileContent {
    std::unique_ptr<char[]> Bytes; // one spare byte after Size
    size_t Size = 0;
};

// The whole file; no Bytes when it does not exist.
FileContent ReadWholeFile(const std::string& path) {
    auto fail = [&](int error) { throw std::system_error(error, std::generic_category(), path); };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    if (S_ISDIR(info.st_mode))
        fail(EISDIR);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    size_t capacity = static_cast<size_t>(info.st_size) + 1;
    FileContent content{std::make_unique_for_overwrite<char[]>(capacity), 0};
    for (;;) {
        if (content.Size + 1 == capacity) { // the file grew while we read it
            capacity *= 2;
            auto larger = std::make_unique_for_overwrite<char[]>(capacity);
            std::memcpy(larger.get(), content.Bytes.get(), content.Size);
            content.Bytes = std::move(larger);
        }
        const ssize_t got = ::read(fd, content.Bytes.get() + content.Size, capacity - 1 - content.Size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            fail(error);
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
    auto text = std::make_unique_for_overwrite<char[]>(bytes.size() + 1);
    std::memcpy(text.get(), bytes.data(), bytes.size());
    Load(std::move(text), bytes.size());
}

void Dictionary::Load(std::unique_ptr<char[]> text, size_t size) {
    const std::string_view bytes(text.get(), size);
    size_t begin = 0;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        begin = 3;
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const std::string decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
        size = decoded.size();
        text = std::make_unique_for_overwrite<char[]>(size + 1);
        std::memcpy(text.get(), decoded.data(), size);
    }
    if (size >= Empty)
        throw std::length_error("The dictionary file is larger than 4 GB.");
    text[size] = '\n'; // every entry, the last included, ends at a line end
    Index(std::move(text), begin, size);
}

void Dictionary::Index(std::unique_ptr<char[]> text, size_t begin, size_t size) {
    std::vector<Entry> entries;
    entries.reserve((size - begin) / 8 + 16);
    ForEachLine(text.get(), begin, size, [&](size_t offset, size_t length) {
        entries.push_back({static_cast<uint32_t>(offset), static_cast<uint32_t>(length),
                           FoldedHash(text.get() + offset, length)});
    });

    Text = std::move(text);
    EntryCount = entries.size();
    Slots.assign(std::bit_ceil(entries.size() * 2 + 2), Slot{Empty, 0});

    // The table is far larger than the caches: fetch slots a little ahead of their use.
    constexpr size_t Ahead = 16;
    const size_t mask = Slots.size() - 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + Ahead < entries.size())
            __builtin_prefetch(&Slots[entries[i + Ahead].Hash & mask], 1);
        Insert(entries[i].Offset, entries[i].Length, entries[i].Hash);
    }
}

void Dictionary::Insert(uint32_t offset, size_t length, uint64_t hash) {
    const size_t mask = Slots.size() - 1;
    const auto tag = static_cast<uint32_t>(hash >> 32);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = Slots[i];
        if (slot.Offset == Empty) {
            slot = {offset, tag};
            return;
        }
        if (slot.HashTag == tag && EntryEquals(slot.Offset, {Text.get() + offset, length}))
            return; // a duplicate line finds the same words
    }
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
    if (Slots.empty())
        return false;
    const uint64_t hash = FoldedHash(word.data(), word.size());
    const auto tag = static_cast<uint32_t>(hash >> 32);
    const size_t mask = Slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = Slots[i];
        if (slot.Offset == Empty)
            return false;
        if (slot.HashTag == tag && EntryEquals(slot.Offset, word))
            return true;
    }
}
