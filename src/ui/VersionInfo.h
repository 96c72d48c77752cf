#pragma once
// Reads the version resource an executable carries: the fixed file version and the string values
// of its string tables. Never reports a failure: a file without one answers 0.0.0.0 and "".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TTranslation {
    uint16_t Language;
    uint16_t CodePage;
};

class TVersionInfo {
public:
    explicit TVersionInfo(const std::string& fileName);
    virtual ~TVersionInfo();
    TVersionInfo(const TVersionInfo&) = delete;
    TVersionInfo& operator=(const TVersionInfo&) = delete;

    uint64_t GetFixedFileVersion() const;
    static std::string VersionToString(uint64_t version);
    std::string GetFileVersion() const;
    std::optional<TTranslation> GetTranslation(int32_t index) const;

    std::string GetValue(const std::string& name) const;
    std::string GetValue(const std::string& name, int32_t translationIndex) const;
    std::string GetValue(const std::string& name, uint16_t language, uint16_t codePage) const;
    std::string GetValue(const std::string& name, const std::string& translationKey) const;

private:
    std::unique_ptr<uint8_t[]> Buffer;
    bool HasInfo = false;
    // The VS_FIXEDFILEINFO record in Buffer; null when the resource has none.
    const uint8_t* FixedInfo = nullptr;
    // Entries of 16-bit language then 16-bit code page, little-endian, in Buffer.
    const uint8_t* Translations = nullptr;
    int32_t TranslationCount = 0;
};
