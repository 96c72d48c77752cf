/*
 * Performs one workload three ways: through TBigIniFile, through SimpleIni, and through inih
 * parsing into a nested std::map that is then written back by hand. Each reads every key of
 * sections 1 to Sections and keys 1 to Keys, using names built by SectionName and KeyName, and
 * sums the value lengths. It then sets Key01 of Section00001 to "changed" and saves over the same
 * path, so the caller must hand each run a fresh copy of the file.
 */
#include "IniWorkloads.h"

#include "uBigIni.h"

#include <SimpleIni.h>
#include <cstdio>
#include <ini.h>
#include <map>
#include <stdexcept>

std::string SectionName(int section) {
    char name[32];
    // Pads to five digits, so 42 gives "Section00042"; the 32-byte buffer leaves room for wider
    // numbers.
    std::snprintf(name, sizeof name, "Section%05d", section);
    return name;
}

std::string KeyName(int key) {
    char name[16];
    // 7 gives "Key07"; numbers above 99 just grow wider.
    std::snprintf(name, sizeof name, "Key%02d", key);
    return name;
}

size_t RunZentrel(const std::string& path, TIniShape shape) {
    TBigIniFile ini(path);
    size_t total = 0;
    for (int s = 1; s <= shape.Sections; ++s) {
        const std::string section = SectionName(s);
        for (int k = 1; k <= shape.Keys; ++k)
            total += ini.ReadString(section, KeyName(k), "").size();
    }
    ini.WriteString(SectionName(1), KeyName(1), "changed");
    ini.UpdateFile();
    return total;
}

size_t RunSimpleIni(const std::string& path, TIniShape shape) {
    CSimpleIniA ini;
    if (ini.LoadFile(path.c_str()) < 0)
        throw std::runtime_error("SimpleIni cannot load " + path);
    size_t total = 0;
    for (int s = 1; s <= shape.Sections; ++s) {
        const std::string section = SectionName(s);
        for (int k = 1; k <= shape.Keys; ++k)
            total += std::string(ini.GetValue(section.c_str(), KeyName(k).c_str(), "")).size();
    }
    ini.SetValue(SectionName(1).c_str(), KeyName(1).c_str(), "changed");
    if (ini.SaveFile(path.c_str()) < 0)
        throw std::runtime_error("SimpleIni cannot save " + path);
    return total;
}

namespace {

using TIniMap = std::map<std::string, std::map<std::string, std::string>>;

// Called by inih once per key; a repeated key keeps its last value, and returning nonzero tells
// inih to go on parsing.
int StoreValue(void* user, const char* section, const char* name, const char* value) {
    (*static_cast<TIniMap*>(user))[section][name] = value;
    return 1;
}

} // namespace

size_t RunInihWithMap(const std::string& path, TIniShape shape) {
    TIniMap ini;
    if (ini_parse(path.c_str(), StoreValue, &ini) != 0)
        throw std::runtime_error("inih cannot load " + path);
    size_t total = 0;
    for (int s = 1; s <= shape.Sections; ++s) {
        // operator[] inserts an empty section when one is missing, so absent sections add zero
        // instead of failing.
        const auto& section = ini[SectionName(s)];
        for (int k = 1; k <= shape.Keys; ++k) {
            const auto found = section.find(KeyName(k));
            total += found == section.end() ? 0 : found->second.size();
        }
    }
    ini[SectionName(1)][KeyName(1)] = "changed";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        throw std::runtime_error("cannot write " + path);
    // std::map iterates in sorted order, so the file is rewritten sorted; zero-padded names keep
    // that equal to numeric order for generated files.
    for (const auto& [section, keys] : ini) {
        std::fprintf(out, "[%s]\r\n", section.c_str());
        for (const auto& [key, value] : keys)
            std::fprintf(out, "%s=%s\r\n", key.c_str(), value.c_str());
        std::fputs("\r\n", out);
    }
    if (std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + path);
    return total;
}
