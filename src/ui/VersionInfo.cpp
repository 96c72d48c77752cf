/*
 * Loads a file's version resource into an owned buffer and answers every query by pointing into
 * it. The constructor sizes and reads the resource, then locates the fixed record and the
 * translation table once; the getters only read those pointers. When a step fails, HasInfo or the
 * pointer stays unset, and the getters fall back to 0 or "". The GetValue overloads chain from a
 * translation index, to a language and code page, to an eight-hex-digit key, to the string-table
 * path.
 */
#include "VersionInfo.h"

#include "FileVersionResource.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t FixedInfoSignature = 0xFEEF04BD;
constexpr uint32_t FixedInfoSize = 52;

// Assembles four bytes little-endian, so p must have four readable bytes.
uint32_t U32(const uint8_t* p) {
    return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

TVersionInfo::TVersionInfo(const std::string& fileName) {
    const uint32_t size = VersionResourceSize(fileName);
    // Zero means there is no resource to read, so HasInfo stays false and every getter returns 0
    // or "".
    if (size == 0)
        return;
    Buffer = std::make_unique<uint8_t[]>(size);
    if (!ReadVersionResource(fileName, size, Buffer.get())) {
        Buffer.reset();
        return;
    }
    HasInfo = true;
    const void* value;
    uint32_t length;
    // The record is kept only when it is long enough to reach the version words and starts with
    // the expected signature; otherwise FixedInfo stays null and the file version reads 0.0.0.0.
    if (QueryVersionValue(Buffer.get(), "\\", value, length) && length >= FixedInfoSize &&
        U32(static_cast<const uint8_t*>(value)) == FixedInfoSignature)
        FixedInfo = static_cast<const uint8_t*>(value);
    if (QueryVersionValue(Buffer.get(), "\\VarFileInfo\\Translation", value, length)) {
        Translations = static_cast<const uint8_t*>(value);
        // Each entry takes four bytes, and a remainder of fewer than four bytes is dropped.
        TranslationCount = static_cast<int32_t>(length / 4);
    }
}

TVersionInfo::~TVersionInfo() {
    HasInfo = false;
}

uint64_t TVersionInfo::GetFixedFileVersion() const {
    if (!HasInfo || FixedInfo == nullptr)
        return 0;
    // dwFileVersionMS and dwFileVersionLS follow the signature and the structure version.
    return static_cast<uint64_t>(U32(FixedInfo + 8)) << 32 | U32(FixedInfo + 12);
}

std::string TVersionInfo::VersionToString(uint64_t version) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>(version >> 48 & 0xFFFF),
                  static_cast<int>(version >> 32 & 0xFFFF),
                  static_cast<int>(version >> 16 & 0xFFFF), static_cast<int>(version & 0xFFFF));
    return text;
}

std::string TVersionInfo::GetFileVersion() const {
    return VersionToString(GetFixedFileVersion());
}

std::optional<TTranslation> TVersionInfo::GetTranslation(int32_t index) const {
    if (!HasInfo || index < 0 || index >= TranslationCount)
        return std::nullopt;
    const uint8_t* entry = Translations + static_cast<size_t>(index) * 4;
    return TTranslation{static_cast<uint16_t>(entry[0] | entry[1] << 8),
                        static_cast<uint16_t>(entry[2] | entry[3] << 8)};
}

std::string TVersionInfo::GetValue(const std::string& name) const {
    return GetValue(name, int32_t{0});
}

std::string TVersionInfo::GetValue(const std::string& name, int32_t translationIndex) const {
    const std::optional<TTranslation> translation = GetTranslation(translationIndex);
    if (!translation)
        return "";
    return GetValue(name, translation->Language, translation->CodePage);
}

std::string TVersionInfo::GetValue(const std::string& name, uint16_t language,
                                   uint16_t codePage) const {
    char key[9];
    // For example, language 0x0409 and code page 0x04B0 give "040904B0"; the nine-byte buffer
    // holds the eight digits and the terminator.
    std::snprintf(key, sizeof key, "%.4X%.4X", language, codePage);
    return GetValue(name, std::string(key));
}

std::string TVersionInfo::GetValue(const std::string& name,
                                   const std::string& translationKey) const {
    if (!HasInfo)
        return "";
    const void* value;
    uint32_t length;
    if (!QueryVersionValue(Buffer.get(), "\\StringFileInfo\\" + translationKey + "\\" + name, value,
                           length))
        return "";
    const auto* text = static_cast<const char*>(value);
    // The value need not end in a NUL within length, so the text stops at the first NUL or at
    // length, whichever comes first.
    return std::string(text, strnlen(text, length));
}
