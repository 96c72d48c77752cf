#pragma once
// Finding and decoding version resources in bytes, apart from files, so that tests and fuzz
// targets can feed them directly. FileVersionResource.h is the interface for the game.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Read-only bytes of a file or of memory.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Copies count bytes from offset; false when they do not all lie inside the source or cannot
    // be read.
    virtual bool Read(uint64_t offset, void* dest, size_t count) const = 0;
};

class TMemoryBytes : public TByteSource {
public:
    explicit TMemoryBytes(std::span<const uint8_t> bytes) : Bytes(bytes) {}
    uint64_t Size() const override { return Bytes.size(); }
    bool Read(uint64_t offset, void* dest, size_t count) const override;

private:
    std::span<const uint8_t> Bytes;
};

// The place of a resource in its source.
struct TByteRange {
    uint64_t Offset;
    uint64_t Size;
};

// The data of the first RT_VERSION resource of a PE (Windows) executable; none when the bytes
// are not a PE file, have no such resource or point outside themselves.
std::optional<TByteRange> FindPeVersionResource(const TByteSource& bytes);

// The contents of the VersionSectionName section of a 64-bit little-endian ELF file; none when
// the bytes are not such a file, lack the section or point outside themselves.
std::optional<TByteRange> FindElfVersionSection(const TByteSource& bytes);

// The version resource's bytes (as long as its root node says), found in a PE or ELF file;
// empty when there is none or it cannot be read.
std::vector<uint8_t> ReadRawVersionResource(const TByteSource& bytes);

// The buffer that ReadVersionResource delivers for a raw VS_VERSIONINFO block: the block
// followed by the UTF-8 forms of its texts. Empty when the block is not well formed: a node
// that overruns its parent, a key without its NUL, a binary value that overruns its node, or
// nodes nested deeper than a version resource ever is.
std::vector<uint8_t> BuildVersionBuffer(std::span<const uint8_t> resource);
