#pragma once
// TBigIniFile: one INI text file held in memory. It is loaded whole when the object is created,
// every read and write works on memory, and the whole file is written back by UpdateFile (and,
// as a last resort, by the destructor) when the content changed.
//
// Text is bytes: no character-set conversion, no byte-order mark handling. Section and key names
// compare with ASCII case folding. Lines end at CR LF, LF or a lone CR; Ctrl-Z ends the data.
// The file is written as "[name]" CR LF, the section's lines each ended by CR LF, then an empty
// line, for every section holding lines, in order.
//
// Errors: EIniIOError (IniFileIO.h, a std::runtime_error whose what() names the file and the
// system's reason) when an existing file cannot be read, or when the file cannot be written;
// a failed write leaves the previous file as it was and keeps HasChanged set.
// EConvertError (IniValues.h) from ReadColor on text that is no colour.
#include "IniFileIO.h"
#include "IniValues.h"
#include "SectionLines.h"
#include "SectionList.h"
#include "StringList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Decides which of two equally named sections survives a load: true keeps the earlier one.
using TDuplicateSectionEvent = std::function<bool(
    const std::string& Name, const TSectionLines& Earlier, const TSectionLines& Later)>;

class TBigIniFile {
public:
    // Loading options and settings; the object is created with these values.
    TDuplicateSectionEvent OnDuplicateSection;
    int32_t TextBufferSize = 0x7FFFF; // bytes per read and write; 0 or less: the default size
    bool SkipComments = false;        // lines starting with ";" are dropped
    bool KeyLinesOnly = false;        // lines without "=" are dropped
    bool TrimAroundEquals = false;    // blanks around the first "=" are removed
    bool StripQuotes = false;         // one pair of quotes around a value is removed
    bool TrimTrailing = false;        // trailing characters 0 to 32 are removed

    // Binds the object to FileName (empty: no file) and loads it when it exists.
    // Throws EIniIOError when the file exists but cannot be read.
    explicit TBigIniFile(const std::string& fileName);
    TBigIniFile(const TBigIniFile&) = delete;
    TBigIniFile& operator=(const TBigIniFile&) = delete;
    // Writes pending changes but never throws: a failure there is lost. Callers that must know
    // whether their changes were stored call UpdateFile first.
    virtual ~TBigIniFile();

    const std::string& FileName() const { return FFileName; }
    bool HasChanged() const { return FHasChanged; }
    const TSectionList& Sections() const { return FSections; }
    // Where the last FindKey section search ended.
    int32_t SectionPos() const { return FSectionPos; }

    // Writes pending changes, empties the object, binds it to Name and loads that file.
    void SetFileName(const std::string& Name);
    // Appends the sections of the file (if it exists) to those held, then drops duplicates.
    virtual void LoadFromFile(const std::string& Name);
    // Drops every later section whose name an earlier one already has (or, with the hook,
    // whichever the hook rejects); returns whether any section was dropped.
    bool RemoveDuplicateSections();
    // Writes the whole content when it changed and a file is bound; then clears HasChanged.
    virtual void UpdateFile();
    void ClearSections();

    // Position of the first line named Key in Section, or -1. Lines receives the section's line
    // list, or nullptr when there is no such section; with CreateSection a missing section is
    // appended first. The section search starts where the previous one ended.
    int32_t FindKey(const std::string& Section, const std::string& Key, bool CreateSection,
                    TSectionLines** Lines = nullptr);

    // The value of the first line named Key (everything after its first "="), or Default.
    virtual std::string ReadString(const std::string& Section, const std::string& Key,
                                   const std::string& Default);
    // Replaces the first line named Key or appends one; an empty Key erases the section, and
    // all three empty write the file. Writing the value already stored changes nothing.
    virtual void WriteString(const std::string& Section, const std::string& Key,
                             const std::string& Value);
    // The value as an integer (decimal, "$" or "0x" hexadecimal), or Default when it is none.
    virtual int32_t ReadInteger(const std::string& Section, const std::string& Key,
                                int32_t Default);
    virtual void WriteInteger(const std::string& Section, const std::string& Key, int32_t Value);
    // True when the value is a non-zero integer; Default when it is no integer.
    virtual bool ReadBool(const std::string& Section, const std::string& Key, bool Default);
    // Stores "1" or "0".
    virtual void WriteBool(const std::string& Section, const std::string& Key, bool Value);
    // Appends the name of every line of Section (empty for lines without "=").
    virtual void ReadSection(const std::string& Section, TStringList& Strings);
    // Replaces the content of Strings by every section name, in order.
    virtual void ReadSections(TStringList& Strings);
    // Appends every line of Section unchanged.
    virtual void ReadSectionValues(const std::string& Section, TStringList& Strings);
    virtual void EraseSection(const std::string& Section);
    // Deletes the first line named Key; creates Section, empty, when it does not exist.
    virtual void DeleteKey(const std::string& Section, const std::string& Key);
    // Appends the lines UpdateFile would write, without their line ends.
    virtual void ReadAllLines(TStringList& Strings);
    // The colour stored as a name or an integer; throws EConvertError on any other text.
    virtual TColor ReadColor(const std::string& Section, const std::string& Key, TColor Default);
    virtual void WriteColor(const std::string& Section, const std::string& Key, TColor Value);

    // Appends entries 1 to "Count" of the numbered list in Section; missing ones read Default.
    void ReadNumberedList(const std::string& Section, TStringList& Strings,
                          const std::string& Default);
    // Stores Strings as "Count" and the keys 1 to N; costs time linear in the section's size.
    void WriteNumberedList(const std::string& Section, const TStringList& Strings);

private:
    // The two ways of loading: lines as the file holds them, or changed by the options.
    void LoadText(TFileContent Content);
    void LoadTextWithOptions(const TFileContent& Content);
    void WriteContent(TAtomicFileWriter& Writer) const;

    std::string FFileName;
    bool FHasChanged = false;
    TSectionList FSections;
    int32_t FSectionPos = 0;
};

// True when both lists hold the same number of lines and equal lines, byte for byte, in order.
bool SameLines(const TStringList& A, const TStringList& B);
