// Loads arbitrary bytes with every combination of the loading options, runs every operation on
// the result, and checks that, with the options off, the written file reloads to the same lines.
// The first input byte selects the options and the duplicate-section hook; the rest is the file.
#include "FuzzFiles.h"
#include "uBigIni.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Section names can never hold a line break, so this section is never one of the file's.
const std::string ScratchSection = "\n";

// Numbered lists are read only up to this many entries: each entry costs memory.
constexpr int32_t MaxListEntries = 100000;

void Exercise(TBigIniFile& ini) {
    TStringList sections;
    ini.ReadSections(sections);
    for (int32_t s = 0; s < sections.Count() && s < 64; ++s) {
        const std::string section = sections[s];
        TStringList keys;
        ini.ReadSection(section, keys);
        TStringList values;
        ini.ReadSectionValues(section, values);
        for (int32_t k = 0; k < keys.Count() && k < 8; ++k) {
            const std::string value = ini.ReadString(section, keys[k], "");
            ini.ReadInteger(section, keys[k], 0);
            ini.ReadBool(section, keys[k], true);
            try {
                ini.ReadColor(section, keys[k], 0);
            } catch (const EConvertError&) {
            }
            ini.WriteString(section, keys[k], value + "x");
            ini.WriteColor(section, keys[k], static_cast<TColor>(value.size()));
        }
        TStringList list;
        if (ini.ReadInteger(section, "Count", 0) <= MaxListEntries)
            ini.ReadNumberedList(section, list, "?");
        list.Add("extra");
        ini.WriteNumberedList(section, list);
        if (keys.Count() > 0)
            ini.DeleteKey(section, keys[0]);
        if (s % 3 == 2)
            ini.EraseSection(section);
    }
    TStringList lines;
    ini.ReadAllLines(lines);
}

void CheckRoundTrip(const std::string& path) {
    TStringList loaded;
    {
        TBigIniFile ini(path);
        ini.TextBufferSize = FuzzBufferSize;
        ini.ReadAllLines(loaded);
        ini.WriteString(ScratchSection, "k", "v");
        ini.EraseSection(ScratchSection);
        ini.UpdateFile();
    }
    // Sections written as they were read must still give exactly the written format.
    std::string rendered;
    for (const std::string& line : loaded)
        rendered += line + "\r\n";
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (written != rendered) {
        std::fprintf(stderr, "written file differs from its lines\n");
        std::abort();
    }
    TStringList reloaded;
    TBigIniFile(path).ReadAllLines(reloaded);
    if (!SameLines(loaded, reloaded)) {
        std::fprintf(stderr, "written file reloads to different lines\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const std::string path = ScratchFolder() + "/input.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    TBigIniFile ini("");
    ini.SkipComments = flags & 1;
    ini.KeyLinesOnly = flags & 2;
    ini.TrimAroundEquals = flags & 4;
    ini.StripQuotes = flags & 8;
    ini.TrimTrailing = flags & 16;
    if (flags & 32)
        ini.OnDuplicateSection = [](const std::string& name, const TSectionLines& earlier,
                                    const TSectionLines& later) {
            return (name.size() + static_cast<size_t>(earlier.Count() + later.Count())) % 2 == 0;
        };
    ini.TextBufferSize = flags & 64 ? 7 : FuzzBufferSize;
    ini.LoadFromFile(path);
    Exercise(ini);
    const std::string copy = ScratchFolder() + "/copy.ini";
    std::remove(copy.c_str());
    ini.SetFileName(copy);
    ini.WriteString("S", "k", "v");
    ini.UpdateFile();

    if ((flags & 31) == 0)
        CheckRoundTrip(path);
    return 0;
}
