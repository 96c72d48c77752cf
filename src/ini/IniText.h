#pragma once
// TIniText: the bytes of one INI file loaded with every loading option off, and the table of its
// content lines. The sections loaded from it share it and read their lines from it until they
// are changed, so loading costs no allocation for each line and little memory beyond the file.
#include "IniFileIO.h"
#include "LargeBuffer.h"

#include <cstdint>
#include <functional>
#include <string_view>

struct TLoadedLine {
    uint32_t Offset;   // from the start of the section's header line
    uint32_t NameHash; // HashText of the text before the first "=", 0 when there is no "="
};

// One section as the file holds it.
struct TLoadedSection {
    std::string_view Name;
    const char* Start; // its header line; in the text every line ends with CR or LF
    const TLoadedLine* Lines;
    size_t Count;
    // Its bytes, from the header on, when they are exactly what writing the section produces:
    // the header, the lines and one empty line, each ended by CR LF. Empty otherwise.
    std::string_view Verbatim;
};

class TIniText {
public:
    // The largest section, in bytes; longer ones throw std::length_error.
    static constexpr size_t MaxSectionSize = UINT32_MAX;

    // Takes the file's bytes, which need one spare byte after them.
    explicit TIniText(TFileContent Content);
    TIniText(const TIniText&) = delete;
    TIniText& operator=(const TIniText&) = delete;

    // Calls Found for each section in file order. Headers, lines, line ends, the dropping of
    // empty lines and of the lines in front of the first header, and Ctrl-Z are as in
    // TBigIniFile::LoadFromFile. The sections' lines live as long as this object.
    void Split(const std::function<void(const TLoadedSection&)>& Found);

    // The length of the line at Line: the bytes up to its CR or LF.
    static size_t LineLength(const char* Line);

private:
    TFileContent FContent;
    TLargeBytes FLines; // TLoadedLine records
};
