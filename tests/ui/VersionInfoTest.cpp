/*
 * Tests the reader of version resources against the built program, a stripped copy of it, fixture
 * PE and ELF files, and damaged copies of those fixtures. Each test builds a TVersionInfo from a
 * path and asks it for the fixed version, the translation table and string values. A file with no
 * usable resource must answer exactly as a reader built from an empty path does. Answers folds
 * every query into one string, and EmptyAnswers holds that string for the empty path. The
 * truncation and garbling tests first find where the resource bytes lie, using
 * FindPeVersionResource or FindElfVersionSection over TMemoryBytes. They then write altered copies
 * to a scratch file and check that the reader gives all or nothing.
 */
#include "VersionInfo.h"
#include "VersionResourceFormat.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

// Both macros are string literals supplied by the build, joined to the suffix by adjacent-literal
// concatenation.
const std::string Executable = ZENTREL_BIN_DIR "/zentrel";
const std::string Fixtures = ZENTREL_TEST_DATA "/version/";

// Reads the whole file into memory; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of this test's own that is removed again at the end.
class TScratchFile {
public:
    // The name joins the process id and the running test's name, so concurrent test processes and
    // different tests never share a file. Because it reads current_test_info(), it must be
    // constructed inside a test body.
    TScratchFile()
        : Path(testing::TempDir() + "zentrel-version-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name()) {}
    ~TScratchFile() { std::remove(Path.c_str()); }
    // Writes only the first count bytes, replacing any earlier contents. The temporary stream is
    // closed at the end of the statement, so the bytes are on disk when the path is returned for a
    // reader to open.
    const std::string& Write(const std::vector<uint8_t>& bytes, size_t count) {
        std::ofstream(Path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(count));
        return Path;
    }

private:
    const std::string Path;
};

// Everything a reader answers for the names these fixtures use, as one text.
std::string Answers(const TVersionInfo& info) {
    std::string all = info.GetFileVersion();
    // The result has 1 + 3 × 4 = 13 parts joined by "|". Indexes 0 to 2 cover both tables of
    // two_translations.dll plus one index past it, which must answer empty.
    for (int32_t i = 0; i < 3; ++i)
        for (const char* name : {"ProductVersion", "FileDescription", "Comments", "LegalCopyright"})
            all += "|" + info.GetValue(name, i);
    return all;
}

// This is computed during static initialisation, so a reader for an empty path must work before
// any test starts.
const std::string EmptyAnswers = Answers(TVersionInfo(""));

TEST(VersionInfoTest, OwnExecutableCarriesItsVersionResource) {
    const TVersionInfo info(Executable);
    EXPECT_EQ(info.GetFixedFileVersion(), 0x0002000000000012u);
    EXPECT_EQ(info.GetFileVersion(), "2.0.0.18");
    const std::optional<TTranslation> first = info.GetTranslation(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Language, 0x0409);
    EXPECT_EQ(first->CodePage, 1252);
    // The program carries exactly one translation, so index 1 is already out of range.
    EXPECT_FALSE(info.GetTranslation(1));
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"FileVersion", "2.0.0.18"},
        {"ProductVersion", "v1.0.0.0"},
        {"FileDescription", "Zentrel Word Finding Game"},
        {"Comments", "Zentrel V2.0"},
        {"InternalName", "ZentrelV2.exe"},
        {"OriginalFilename", "ZentrelV2.exe"},
        {"ProductName", "Norvane Games"},
        {"CompanyName", "Norvane Design"},
        {"LegalCopyright", "Copyright (C) 2026 Norvane Design"},
        {"LegalTrademarks", ""},
        {"PrivateBuild", ""},
    };
    // Each name is looked up two ways: through the first translation, and through the explicit key
    // "040904E4". That key is language 0409 and code page 04E4 (1252) in hex, so both routes must
    // give the same value.
    for (const auto& [name, value] : strings) {
        EXPECT_EQ(info.GetValue(name), value) << name;
        EXPECT_EQ(info.GetValue(name, "040904E4"), value) << name;
    }
}

TEST(VersionInfoTest, StrippedExecutableKeepsItsVersionResource) {
    // Only a fixed-version string and one value are checked; the point is that the resource
    // survives in the stripped copy.
    const TVersionInfo info(ZENTREL_STRIPPED);
    EXPECT_EQ(info.GetFileVersion(), "2.0.0.18");
    EXPECT_EQ(info.GetValue("ProductVersion"), "v1.0.0.0");
}

TEST(VersionInfoTest, FilesWithoutResourceAnswerEmpty) {
    // The inputs are a missing file, the fixture folder itself, an empty path, a text file, and
    // the test's own executable.
    for (const std::string& file :
         {Fixtures + "missing.dll", Fixtures, std::string(), Fixtures + "v.rc",
          // an ELF executable without the section
          std::string("/proc/self/exe")}) {
        const TVersionInfo info(file);
        EXPECT_EQ(info.GetFileVersion(), "0.0.0.0") << file;
        EXPECT_EQ(info.GetValue("ProductVersion"), "") << file;
        EXPECT_FALSE(info.GetTranslation(0)) << file;
    }
}

struct TFixtureCase {
    const char* File;
    const char* FileVersion;
    std::vector<TTranslation> Translations;
};

// Each case gives the expected version string and the full translation table, in order.
TEST(VersionInfoTest, FixedVersionAndTranslationTable) {
    const std::vector<TFixtureCase> cases = {
        {"v.dll", "1.2.3.4", {{0x0409, 1252}}},
        {"v32.dll", "1.2.3.4", {{0x0409, 1252}}},
        {"parts_2_0_0_15.dll", "2.0.0.15", {{0x0409, 1252}}},
        {"max_parts.dll", "65535.65535.65535.65535", {{0x0409, 1252}}},
        {"two_translations.dll", "3.1.0.7", {{0x0409, 1252}, {0x0407, 1200}}},
        {"key_mismatch.dll", "1.0.0.0", {{0x0409, 1200}}},
        {"no_translation.dll", "1.0.0.1", {}},
        {"no_fixed_part.elf", "0.0.0.0", {{0x0409, 1252}}},
    };
    for (const TFixtureCase& c : cases) {
        const TVersionInfo info(Fixtures + c.File);
        EXPECT_EQ(info.GetFileVersion(), c.FileVersion) << c.File;
        const auto count = static_cast<int32_t>(c.Translations.size());
        // The index runs from -1 to count, so both a negative index and the first index past the
        // table must give no value.
        for (int32_t i = -1; i <= count; ++i) {
            const std::optional<TTranslation> t = info.GetTranslation(i);
            ASSERT_EQ(t.has_value(), i >= 0 && i < count) << c.File << " index " << i;
            if (t) {
                EXPECT_EQ(t->Language, c.Translations[i].Language) << c.File << " index " << i;
                EXPECT_EQ(t->CodePage, c.Translations[i].CodePage) << c.File << " index " << i;
            }
        }
    }
}

// This mirrors TTranslation's two fields, so the variant can select the GetValue overload that
// takes language and code page separately.
struct TLanguage {
    uint16_t Language;
    uint16_t CodePage;
};
using TLookup = std::variant<int32_t, std::string, TLanguage>;

struct TValueCase {
    const char* File;
    const char* Name;
    TLookup How;
    const char* Expected;
};

TEST(VersionInfoTest, StringValues) {
    // The cases establish several rules. The lowercase name finds the same value, so name matching
    // ignores case. Language 0409 with code page 1200 finds nothing in v.dll, whose strings sit
    // under 040904E4. key_mismatch.dll lists 0409/1200 in its table but stores its strings under
    // 040904E4, so index 0 and the listed pair find nothing while the explicit key does.
    // no_translation.dll answers only to an explicit key.
    const std::vector<TValueCase> cases = {
        {"v.dll", "ProductVersion", 0, "1.2 beta"},
        {"v.dll", "FileDescription", 0, "Fixture library"},
        {"v.dll", "LegalCopyright", 0, "\u00A9 2026 Norvane Design"},
        {"v.dll", "productversion", 0, "1.2 beta"},
        {"v.dll", "LegalTrademarks", 0, ""},
        {"v.dll", "Absent", 0, ""},
        {"v.dll", "ProductVersion", std::string("040904E4"), "1.2 beta"},
        {"v.dll", "ProductVersion", TLanguage{0x0409, 1252}, "1.2 beta"},
        {"v.dll", "ProductVersion", TLanguage{0x0409, 1200}, ""},
        {"v32.dll", "ProductVersion", 0, "1.2 beta"},
        {"two_translations.dll", "FileDescription", 0, "English"},
        {"two_translations.dll", "FileDescription", 1, "Deutsch"},
        {"two_translations.dll", "FileDescription", 2, ""},
        {"two_translations.dll", "FileDescription", -1, ""},
        {"two_translations.dll", "Comments", 0, ""},
        {"two_translations.dll", "Comments", 1, "nur Deutsch"},
        {"two_translations.dll", "Comments", TLanguage{0x0407, 1200}, "nur Deutsch"},
        {"key_mismatch.dll", "FileDescription", 0, ""},
        {"key_mismatch.dll", "FileDescription", TLanguage{0x0409, 1200}, ""},
        {"key_mismatch.dll", "FileDescription", std::string("040904E4"),
         "Listed under another code page"},
        {"no_translation.dll", "FileDescription", 0, ""},
        {"no_translation.dll", "FileDescription", std::string("040904E4"), "No translation table"},
        {"no_fixed_part.elf", "ProductVersion", 0, "v1.0.0.0"},
        {"no_fixed_part.elf", "Comments", 0, "No fixed part"},
        {"max_parts.dll", "ProductVersion", 0, "65535"},
    };
    for (const TValueCase& c : cases) {
        const TVersionInfo info(Fixtures + c.File);
        // An index or a key string goes straight to the two-argument GetValue; a TLanguage is
        // unpacked into the three-argument form.
        const std::string value = std::visit(
            [&](const auto& how) {
                using T = std::decay_t<decltype(how)>;
                if constexpr (std::is_same_v<T, TLanguage>)
                    return info.GetValue(c.Name, how.Language, how.CodePage);
                else
                    return info.GetValue(c.Name, how);
            },
            c.How);
        // The variant index identifies the kind of lookup in a failure message: 0 is an index, 1
        // is a key, 2 is a language pair.
        EXPECT_EQ(value, c.Expected) << c.File << " " << c.Name << " lookup " << c.How.index();
    }
}

TEST(VersionInfoTest, VersionToStringWritesFourPartsWithoutLeadingZeros) {
    EXPECT_EQ(TVersionInfo::VersionToString(0), "0.0.0.0");
    EXPECT_EQ(TVersionInfo::VersionToString(0x0002000000030004u), "2.0.3.4");
    // 0x000A, 0x0063, 0x0100 and 0xFFFF read as 10, 99, 256 and 65535, with no leading zeros.
    EXPECT_EQ(TVersionInfo::VersionToString(0x000A00630100FFFFu), "10.99.256.65535");
    EXPECT_EQ(TVersionInfo::VersionToString(~uint64_t{0}), "65535.65535.65535.65535");
}

// Every cut of a file either keeps the whole resource or gives a reader that knows nothing; a
// cut inside the resource or the headers that lead to it always does the latter.
TEST(VersionInfoTest, TruncatedFilesGiveAllOrNothing) {
    for (const char* name : {"v.dll", "v32.dll", "no_fixed_part.elf"}) {
        const std::vector<uint8_t> bytes = ReadBytes(Fixtures + name);
        const std::string full = Answers(TVersionInfo(Fixtures + name));
        const TMemoryBytes memory(bytes);
        // The PE lookup is tried first and the ELF section is the fallback. resourceEnd is the
        // first byte past the resource.
        std::optional<TByteRange> range = FindPeVersionResource(memory);
        if (!range)
            range = FindElfVersionSection(memory);
        ASSERT_TRUE(range) << name;
        const uint64_t resourceEnd = range->Offset + range->Size;
        TScratchFile scratch;
        const std::string& path = scratch.Write(bytes, bytes.size());
        // Cutting the same file shorter and shorter is much cheaper than writing every copy.
        for (size_t length = bytes.size() - 1; length != size_t(-1); --length) {
            ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(length)), 0);
            const std::string answers = Answers(TVersionInfo(path));
            // A cut before resourceEnd must give nothing at all. A later cut may still lose
            // headers that point to the resource, so either answer is allowed, but never a partial
            // one.
            if (length < resourceEnd)
                ASSERT_EQ(answers, EmptyAnswers) << name << " cut at " << length;
            else
                ASSERT_TRUE(answers == full || answers == EmptyAnswers)
                    << name << " cut at " << length << ": " << answers;
        }
    }
}

TEST(VersionInfoTest, TruncatedExecutableGivesNothing) {
    const std::vector<uint8_t> bytes = ReadBytes(Executable);
    TScratchFile scratch;
    const std::string& path = scratch.Write(bytes, bytes.size());
    // The section table sits at the end of the file.
    for (const size_t length : {bytes.size() - 1, bytes.size() - 64, bytes.size() / 2}) {
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(length)), 0);
        EXPECT_EQ(Answers(TVersionInfo(path)), EmptyAnswers) << length;
    }
}

// Writes value as a little-endian number of size bytes at offset.
void Patch(std::vector<uint8_t>& bytes, uint64_t offset, uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

struct TGarbleCase {
    const char* What;
    const char* File;
    // Offset, counted from the start of the resource when FromResource, else of the file.
    bool FromResource;
    uint64_t Offset;
    uint64_t Value;
    int Size;
};

TEST(VersionInfoTest, MalformedFilesGiveNothing) {
    // v.dll's resource: root header and key (38 bytes), fixed part at 40 (52 bytes), then
    // StringFileInfo at 92, its key and table 040904E4 at 128.
    const std::vector<TGarbleCase> cases = {
        {"PE header offset past the end", "v.dll", false, 0x3C, 0xFFFFFF00, 4},
        {"PE signature", "v.dll", false, 0x80, 0x4551, 4},
        {"root longer than the resource", "v.dll", true, 0, 0xFFFF, 2},
        {"root shorter than its header", "v.dll", true, 0, 5, 2},
        {"fixed part longer than the root", "v.dll", true, 2, 0xFFFF, 2},
        {"child longer than its parent", "v.dll", true, 92, 0xFFFF, 2},
        {"zero-length child", "v.dll", true, 128, 0, 2},
        {"key without its NUL", "v.dll", true, 128, 20, 2},
        {"ELF section table past the end", "no_fixed_part.elf", false, 0x28, 0xFFFFFFFF, 8},
        {"ELF section past the end", "no_fixed_part.elf", true, 0, 0xFFFF, 2},
    };
    // Each case damages one length or offset field. The root header's length is at resource offset
    // 0 and the fixed part's length at offset 2. The other offsets lead to StringFileInfo and to
    // the string table. File offsets 0x3C and 0x28 hold the PE header offset and the ELF section
    // table offset the cases name.
    for (const TGarbleCase& c : cases) {
        std::vector<uint8_t> bytes = ReadBytes(Fixtures + c.File);
        uint64_t base = 0;
        if (c.FromResource) {
            const TMemoryBytes memory(bytes);
            std::optional<TByteRange> range = FindPeVersionResource(memory);
            if (!range)
                range = FindElfVersionSection(memory);
            ASSERT_TRUE(range) << c.What;
            // For resource-relative cases the offset is rebased onto where the resource starts in
            // the unpatched file.
            base = range->Offset;
        }
        Patch(bytes, base + c.Offset, c.Value, c.Size);
        TScratchFile scratch;
        // The scratch file is named after the test, so each case overwrites and then removes the
        // same file.
        EXPECT_EQ(Answers(TVersionInfo(scratch.Write(bytes, bytes.size()))), EmptyAnswers)
            << c.What;
    }
}

} // namespace
