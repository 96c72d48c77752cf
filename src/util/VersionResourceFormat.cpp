/*
 * Locates a version resource inside a PE or 64-bit little-endian ELF file, checks its
 * VS_VERSIONINFO node tree, and packs it with UTF-8 copies of its texts into one buffer that
 * QueryVersionValue walks by backslash-separated key paths. File parsing goes through TByteSource
 * reads, which fail outside the source, and multi-byte fields are read little-endian.
 * ReadRawVersionResource tries ELF first and then PE. BuildVersionBuffer makes the buffer that
 * QueryVersionValue expects, and the text table it writes is keyed by each text node's start
 * offset within the raw block.
 */
#include "VersionResourceFormat.h"

#include "FileVersionResource.h"
#include "Utf16.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

// Little-endian: the byte at p is the low one, so bytes 34 12 give 0x1234.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16;
}
uint64_t U64(const uint8_t* p) {
    return U32(p) | static_cast<uint64_t>(U32(p + 4)) << 32;
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Rounds up to a multiple of 4: 37 and 40 both give 40.
uint64_t Align4(uint64_t offset) {
    return (offset + 3) & ~uint64_t{3};
}

// Reads a little-endian field of the source; false when it lies outside.
template <size_t N> bool ReadField(const TByteSource& bytes, uint64_t offset, uint8_t (&out)[N]) {
    return bytes.Read(offset, out, N);
}

bool ReadU16(const TByteSource& bytes, uint64_t offset, uint16_t& value) {
    uint8_t b[2];
    if (!ReadField(bytes, offset, b))
        return false;
    value = U16(b);
    return true;
}

bool ReadU32(const TByteSource& bytes, uint64_t offset, uint32_t& value) {
    uint8_t b[4];
    if (!ReadField(bytes, offset, b))
        return false;
    value = U32(b);
    return true;
}

// ---- PE ----

constexpr uint32_t ResourceTypeVersion = 16;
// Set in a resource directory entry's offset field when the entry leads to a subdirectory; the low
// 31 bits then give the subdirectory's offset from the resource base.
constexpr uint32_t HighBit = 0x80000000u;

// The three section-header fields that FileOffset needs, read from offsets 12, 16 and 20 of each
// 40-byte header.
struct TPeSection {
    uint32_t VirtualAddress;
    uint32_t RawSize;
    uint32_t RawOffset;
};

// Holds the section table once Load succeeds; before that, FileOffset and ReadAt find nothing. It
// keeps a reference to the byte source, which must outlive it.
class TPeImage {
public:
    explicit TPeImage(const TByteSource& bytes) : Bytes(bytes) {}

    // Reads the headers; false when the bytes are not a PE image.
    bool Load(uint32_t& resourceRva) {
        uint16_t mz;
        uint32_t peOffset;
        uint32_t signature;
        // Checks the first signature, follows the offset stored at 0x3C, and checks the second
        // signature there.
        if (!ReadU16(Bytes, 0, mz) || mz != 0x5A4D || !ReadU32(Bytes, 0x3C, peOffset) ||
            !ReadU32(Bytes, peOffset, signature) || signature != 0x00004550)
            return false;
        // The COFF header follows the 4-byte signature. Its section count is at 2 and the optional
        // header's size at 16, and the optional header starts after the COFF header's 20 bytes.
        const uint64_t coff = uint64_t{peOffset} + 4;
        uint16_t sectionCount;
        uint16_t optionalSize;
        uint16_t magic;
        if (!ReadU16(Bytes, coff + 2, sectionCount) || !ReadU16(Bytes, coff + 16, optionalSize))
            return false;
        const uint64_t optional = coff + 20;
        if (!ReadU16(Bytes, optional, magic))
            return false;
        uint64_t countAt;
        // The optional header's magic selects the 32-bit or the 64-bit layout, whose
        // data-directory count sits at 92 or 108; any other magic is refused.
        if (magic == 0x10B)
            countAt = 92;
        else if (magic == 0x20B)
            countAt = 108;
        else
            return false;
        // The resource table is the third data directory.
        const uint64_t resourceAt = countAt + 4 + 2 * 8;
        uint32_t directoryCount;
        // Each data directory is 8 bytes and follows the 4-byte count, so in the 32-bit layout the
        // resource entry is at 92 + 4 + 16 = 112. The entry must lie within the optional header's
        // declared size, not merely within the file.
        if (!ReadU32(Bytes, optional + countAt, directoryCount) || directoryCount < 3 ||
            resourceAt + 8 > optionalSize || !ReadU32(Bytes, optional + resourceAt, resourceRva))
            return false;
        // The section table follows the optional header; a short read of any one header makes the
        // whole image unreadable.
        const uint64_t table = optional + optionalSize;
        for (uint32_t i = 0; i < sectionCount; ++i) {
            uint8_t header[40];
            if (!ReadField(Bytes, table + uint64_t{i} * 40, header))
                return false;
            Sections.push_back({U32(header + 12), U32(header + 16), U32(header + 20)});
        }
        return true;
    }

    // The file offset of count bytes at a relative virtual address; none when they do not lie
    // wholly in one section's file data.
    std::optional<uint64_t> FileOffset(uint64_t rva, uint64_t count) const {
        // The first section whose file data holds the whole range wins, and bytes past RawSize
        // have no file data and are not found. Example: VirtualAddress 0x1000, RawSize 0x200 and
        // RawOffset 0x400 map 16 bytes at 0x1010 to file offset 0x410, but do not map 16 bytes at
        // 0x11F8.
        for (const TPeSection& s : Sections)
            if (rva >= s.VirtualAddress && rva + count <= uint64_t{s.VirtualAddress} + s.RawSize)
                return uint64_t{s.RawOffset} + (rva - s.VirtualAddress);
        return std::nullopt;
    }

    // Fails both when the range is not mapped and when the source cannot supply it.
    bool ReadAt(uint64_t rva, void* dest, size_t count) const {
        const std::optional<uint64_t> offset = FileOffset(rva, count);
        return offset && Bytes.Read(*offset, dest, count);
    }

private:
    const TByteSource& Bytes;
    std::vector<TPeSection> Sections;
};

// The entry of a resource directory that matches: the first with the given ID, or the first
// of all when id is none. Answers the entry's offset field.
std::optional<uint32_t> FindDirectoryEntry(const TPeImage& image, uint64_t directoryRva,
                                           std::optional<uint32_t> id) {
    // A directory starts with a 16-byte header whose counts of named entries and ID entries sit at
    // 12 and 14; its 8-byte entries follow, the named ones first.
    uint8_t header[16];
    if (!image.ReadAt(directoryRva, header, sizeof header))
        return std::nullopt;
    const uint32_t named = U16(header + 12);
    const uint32_t total = named + U16(header + 14);
    // With an ID, the named entries are skipped because only ID entries can match. Without one,
    // the first entry of all is taken, whether it is named or not.
    for (uint32_t i = id ? named : 0; i < total; ++i) {
        uint8_t entry[8];
        if (!image.ReadAt(directoryRva + 16 + uint64_t{i} * 8, entry, sizeof entry))
            return std::nullopt;
        // The entry's first field is its name or ID, and the second is its offset field with the
        // high bit included.
        if (!id || U32(entry) == *id)
            return U32(entry + 4);
    }
    return std::nullopt;
}

// ---- ELF ----

struct TElfSection {
    uint32_t Name;
    uint32_t Type;
    uint64_t Offset;
    uint64_t Size;
    uint32_t Link;
};

// Reads a 64-bit section header: name offset at 0, type at 4, file offset at 24, size at 32 and
// link at 40.
bool ReadElfSection(const TByteSource& bytes, uint64_t at, TElfSection& section) {
    uint8_t header[64];
    if (!ReadField(bytes, at, header))
        return false;
    section = {U32(header), U32(header + 4), U64(header + 24), U64(header + 32), U32(header + 40)};
    return true;
}

// ---- VS_VERSIONINFO nodes ----

// Real resources nest four deep (root, StringFileInfo, table, string).
constexpr int MaxDepth = 8;

// Offsets of one node's parts within the raw block. End is Start plus the node's length field, and
// ChildrenStart equals End when there are no children.
struct TNode {
    uint32_t Start;
    uint32_t End;
    uint16_t Type; // 1 text, 0 binary
    uint32_t KeyStart;
    uint32_t KeyUnits;
    uint32_t ValueStart;
    uint32_t ValueBytes;
    uint32_t ChildrenStart;
};

// Parses the node at start, which must end by limit; false when it is malformed.
bool ParseNode(std::span<const uint8_t> raw, uint32_t start, uint32_t limit, TNode& node) {
    // The header holds the length, the value length and the type, 2 bytes each; a length below 6,
    // or one that runs past the limit, is malformed.
    if (uint64_t{start} + 6 > limit)
        return false;
    const uint16_t length = U16(&raw[start]);
    const uint16_t valueLength = U16(&raw[start + 2]);
    if (length < 6 || uint64_t{start} + length > limit)
        return false;
    node.Start = start;
    node.End = start + length;
    node.Type = U16(&raw[start + 4]);
    node.KeyStart = start + 6;
    uint32_t at = node.KeyStart;
    // The key is NUL-terminated UTF-16, and a key whose terminator does not fit inside the node is
    // malformed.
    while (true) {
        if (at + 2 > node.End)
            return false;
        if (U16(&raw[at]) == 0)
            break;
        at += 2;
    }
    node.KeyUnits = (at - node.KeyStart) / 2;
    // The value starts at the next multiple of 4 after the key's NUL. Example: a node at 0 with a
    // 15-unit key has its NUL at 36, so the value starts at Align4(38) = 40.
    node.ValueStart = static_cast<uint32_t>(std::min<uint64_t>(Align4(at + 2), node.End));
    const uint32_t room = node.End - node.ValueStart;
    if (node.Type == 1) {
        // Text lengths count UTF-16 units; some writers count bytes, so take what the node holds.
        node.ValueBytes = std::min<uint32_t>(uint32_t{valueLength} * 2, room);
    } else {
        // A binary value that does not fit is malformed, whereas a text value above is cut to fit.
        if (valueLength > room)
            return false;
        node.ValueBytes = valueLength;
    }
    // Children begin at the next multiple of 4 after the value, clamped to End; a 52-byte binary
    // value at 40 puts them at 92.
    node.ChildrenStart = static_cast<uint32_t>(
        std::min<uint64_t>(Align4(node.ValueStart + node.ValueBytes), node.End));
    return true;
}

// Calls visit(child) for every child of node, in order; false when one is malformed or visit
// answers false.
template <typename Visit>
bool ForEachChild(std::span<const uint8_t> raw, const TNode& node, Visit&& visit) {
    // Each child must end within the parent, and the next child starts at this child's end rounded
    // up to 4. The clamp to End stops the loop when the rounding passes the parent's end.
    uint32_t at = node.ChildrenStart;
    while (at < node.End) {
        TNode child;
        if (!ParseNode(raw, at, node.End, child))
            return false;
        if (!visit(child))
            return false;
        at = static_cast<uint32_t>(std::min<uint64_t>(Align4(child.End), node.End));
    }
    return true;
}

// UTF-16LE units up to the first NUL as UTF-8.
std::string Utf8FromUtf16(const uint8_t* p, uint32_t units) {
    // units caps the scan, so a text without its NUL is cut at the node's end.
    uint32_t length = 0;
    while (length < units && U16(p + 2 * length) != 0)
        ++length;
    return Utf16ToUtf8({reinterpret_cast<const char*>(p), 2 * size_t{length}}, false);
}

// Case folding covers only ASCII: A to Z match their lower-case forms, and every other byte must
// be equal.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Buffer layout: a 16-byte header (magic, raw size, text count, total size), the raw block,
// then one entry per text node (node start, text offset, text length) and the texts.
constexpr uint8_t Magic[4] = {'Z', 'V', 'R', 1};
// The header's four fields are 4 bytes each, as are the three fields of each text entry.
constexpr size_t HeaderSize = 16;
constexpr size_t TextEntrySize = 12;

// A text node's start offset in the raw block, which QueryVersionValue matches to find the text,
// and the node's value as UTF-8.
struct TText {
    uint32_t NodeStart;
    std::string Utf8;
};

bool CollectTexts(std::span<const uint8_t> raw, const TNode& node, int depth,
                  std::vector<TText>& texts) {
    // The root is at depth 0, so up to 9 levels are accepted; deeper nesting fails the whole
    // build.
    if (depth > MaxDepth)
        return false;
    // Texts are collected in document order, each parent before its children; an empty text still
    // gets an entry.
    if (node.Type == 1)
        texts.push_back(
            {node.Start, Utf8FromUtf16(raw.data() + node.ValueStart, node.ValueBytes / 2)});
    return ForEachChild(
        raw, node, [&](const TNode& child) { return CollectTexts(raw, child, depth + 1, texts); });
}

} // namespace

// Comparing count with the room left, instead of adding it to offset, keeps a huge count from
// wrapping around. A zero-byte read at the end succeeds without touching dest.
bool TMemoryBytes::Read(uint64_t offset, void* dest, size_t count) const {
    if (offset > Bytes.size() || count > Bytes.size() - offset)
        return false;
    if (count > 0)
        std::memcpy(dest, Bytes.data() + offset, count);
    return true;
}

std::optional<TByteRange> FindPeVersionResource(const TByteSource& bytes) {
    TPeImage image(bytes);
    uint32_t base;
    // A zero resource RVA means the image has no resource table.
    if (!image.Load(base) || base == 0)
        return std::nullopt;
    // Type, then name, then language; the first two levels lead to subdirectories.
    std::optional<uint32_t> offset = FindDirectoryEntry(image, base, ResourceTypeVersion);
    // The type level must lead to a subdirectory of names, and the first name to a subdirectory of
    // languages; the first language's entry must be a leaf.
    if (!offset || !(*offset & HighBit))
        return std::nullopt;
    offset = FindDirectoryEntry(image, base + uint64_t{*offset & ~HighBit}, std::nullopt);
    if (!offset || !(*offset & HighBit))
        return std::nullopt;
    offset = FindDirectoryEntry(image, base + uint64_t{*offset & ~HighBit}, std::nullopt);
    if (!offset || (*offset & HighBit))
        return std::nullopt;
    // The leaf points at a data entry whose first field is the data's RVA, absolute rather than
    // relative to the resource base, and whose second field is the data's size.
    uint8_t data[8];
    if (!image.ReadAt(base + uint64_t{*offset}, data, sizeof data))
        return std::nullopt;
    const uint32_t size = U32(data + 4);
    const std::optional<uint64_t> fileOffset = image.FileOffset(U32(data), size);
    if (!fileOffset)
        return std::nullopt;
    return TByteRange{*fileOffset, size};
}

std::optional<TByteRange> FindElfVersionSection(const TByteSource& bytes) {
    uint8_t header[64];
    constexpr uint8_t ident[6] = {0x7F, 'E', 'L', 'F', 2 /* 64-bit */, 1 /* little-endian */};
    if (!ReadField(bytes, 0, header) || std::memcmp(header, ident, sizeof ident) != 0)
        return std::nullopt;
    // The section-header table's offset is at 0x28, the entry size at 0x3A, the section count at
    // 0x3C and the section-name table's index at 0x3E.
    const uint64_t table = U64(header + 0x28);
    const uint16_t entrySize = U16(header + 0x3A);
    uint64_t count = U16(header + 0x3C);
    uint32_t namesIndex = U16(header + 0x3E);
    if (table == 0 || entrySize < 64)
        return std::nullopt;
    // Many sections: the real count and the names' index live in section 0.
    TElfSection first;
    if (!ReadElfSection(bytes, table, first))
        return std::nullopt;
    // A count of zero, or a names index of 0xFFFF, means the real value is held in section 0's
    // size or link.
    if (count == 0)
        count = first.Size;
    if (namesIndex == 0xFFFF)
        namesIndex = first.Link;
    // Bounds the loop to no more entries than the file could hold at entrySize each. Entries
    // larger than 64 bytes are read only for their first 64.
    if (count > bytes.Size() / entrySize || namesIndex >= count)
        return std::nullopt;
    TElfSection names;
    if (!ReadElfSection(bytes, table + uint64_t{namesIndex} * entrySize, names))
        return std::nullopt;
    // The wanted name includes its NUL, so a section whose name merely starts with
    // VersionSectionName does not match.
    const std::string_view wanted(VersionSectionName, std::strlen(VersionSectionName) + 1);
    std::string name(wanted.size(), '\0');
    for (uint64_t i = 0; i < count; ++i) {
        TElfSection section;
        if (!ReadElfSection(bytes, table + i * entrySize, section))
            return std::nullopt;
        // Sections whose names lie outside the name table, or cannot be read, are skipped.
        if (uint64_t{section.Name} + wanted.size() > names.Size ||
            !bytes.Read(names.Offset + section.Name, name.data(), name.size()) || name != wanted)
            continue;
        constexpr uint32_t NoBits = 8;
        // The first section with the name decides. If it has no file data or reaches past the end,
        // the result is none, and no later section is tried.
        if (section.Type == NoBits || section.Offset > bytes.Size() ||
            section.Size > bytes.Size() - section.Offset)
            return std::nullopt;
        return TByteRange{section.Offset, section.Size};
    }
    return std::nullopt;
}

std::vector<uint8_t> ReadRawVersionResource(const TByteSource& bytes) {
    // ELF is tried before PE; bytes that are neither give an empty result.
    std::optional<TByteRange> range = FindElfVersionSection(bytes);
    if (!range)
        range = FindPeVersionResource(bytes);
    uint16_t length;
    // The root node's first field is its length, and only that many bytes are read, so any padding
    // after the resource is left out. A length under 6 passes here and is left for ParseNode to
    // refuse.
    if (!range || range->Size < 6 || !ReadU16(bytes, range->Offset, length) || length > range->Size)
        return {};
    std::vector<uint8_t> raw(length);
    if (!bytes.Read(range->Offset, raw.data(), raw.size()))
        return {};
    return raw;
}

std::vector<uint8_t> BuildVersionBuffer(std::span<const uint8_t> resource) {
    TNode root;
    // A root node is never longer than 0xFFFF bytes, so bytes beyond do not matter.
    const auto limit = static_cast<uint32_t>(std::min<size_t>(resource.size(), 0xFFFF));
    if (!ParseNode(resource, 0, limit, root))
        return {};
    // Bytes past the root's end are dropped and never copied.
    const std::span<const uint8_t> raw = resource.first(root.End);
    std::vector<TText> texts;
    if (!CollectTexts(raw, root, 0, texts))
        return {};

    // The raw block is padded to a multiple of 4 so that the table is aligned. Example: a 90-byte
    // block with 2 texts puts the table at 16 + 92 = 108 and the first text at 132.
    const size_t tableAt = HeaderSize + Align4(raw.size());
    size_t total = tableAt + texts.size() * TextEntrySize;
    for (const TText& t : texts)
        total += t.Utf8.size() + 1;
    // The buffer is zero-filled, so the padding and each text's NUL need no writing.
    std::vector<uint8_t> out(total);
    std::memcpy(out.data(), Magic, sizeof Magic);
    PutU32(out, 4, static_cast<uint32_t>(raw.size()));
    PutU32(out, 8, static_cast<uint32_t>(texts.size()));
    PutU32(out, 12, static_cast<uint32_t>(total));
    std::memcpy(out.data() + HeaderSize, raw.data(), raw.size());
    size_t textAt = tableAt + texts.size() * TextEntrySize;
    for (size_t i = 0; i < texts.size(); ++i) {
        const size_t entry = tableAt + i * TextEntrySize;
        PutU32(out, entry, texts[i].NodeStart);
        // Text offsets count from the buffer's start, and each length includes the NUL.
        PutU32(out, entry + 4, static_cast<uint32_t>(textAt));
        PutU32(out, entry + 8, static_cast<uint32_t>(texts[i].Utf8.size() + 1));
        std::memcpy(out.data() + textAt, texts[i].Utf8.data(), texts[i].Utf8.size());
        textAt += texts[i].Utf8.size() + 1;
    }
    return out;
}

bool QueryVersionValue(const void* buffer, const std::string& path, const void*& value,
                       uint32_t& length) {
    const auto* base = static_cast<const uint8_t*>(buffer);
    // Only a buffer that starts with Magic is read, and the path must start with a backslash.
    if (base == nullptr || std::memcmp(base, Magic, sizeof Magic) != 0 || path.empty() ||
        path[0] != '\\')
        return false;
    // The raw block's size comes from the buffer header, and its root is parsed again to start the
    // walk.
    const std::span<const uint8_t> raw(base + HeaderSize, U32(base + 4));
    TNode node;
    if (!ParseNode(raw, 0, static_cast<uint32_t>(raw.size()), node))
        return false;
    // Splits the path at backslashes and skips empty parts, so "\" and "\\" both name the root,
    // and "\a\\b" steps to child a and then to its child b.
    size_t at = 1;
    while (at < path.size()) {
        const size_t end = std::min(path.find('\\', at), path.size());
        const std::string_view wanted = std::string_view(path).substr(at, end - at);
        at = end + 1;
        if (wanted.empty())
            continue;
        bool found = false;
        const TNode parent = node;
        // The first child whose key matches, ignoring ASCII case, becomes the node. visit answers
        // false to stop there, which also makes ForEachChild's result false, so only found tells
        // whether the part matched.
        ForEachChild(raw, parent, [&](const TNode& child) {
            if (SameName(Utf8FromUtf16(&raw[child.KeyStart], child.KeyUnits), wanted)) {
                node = child;
                found = true;
                return false;
            }
            return true;
        });
        if (!found)
            return false;
    }
    // A text node's value is its UTF-8 copy, found in the table by the node's start offset; the
    // length returned includes the NUL.
    if (node.Type == 1) {
        const uint32_t count = U32(base + 8);
        const size_t tableAt = HeaderSize + Align4(raw.size());
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* entry = base + tableAt + size_t{i} * TextEntrySize;
            if (U32(entry) == node.Start) {
                value = base + U32(entry + 4);
                length = U32(entry + 8);
                return true;
            }
        }
        return false;
    }
    // A binary node with no value fails; otherwise the pointer is into the copy of the raw block
    // inside the buffer.
    if (node.ValueBytes == 0)
        return false;
    value = &raw[node.ValueStart];
    length = node.ValueBytes;
    return true;
}
