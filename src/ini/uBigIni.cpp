/*
 * Keeps an INI file in memory as a list of named sections, each holding its lines, and writes it
 * back whole when it changed. Loading splits the file's bytes into sections, either over a buffer
 * shared by every section (LoadText) or as lines copied and reshaped by the loading options
 * (LoadTextWithOptions), and then drops sections whose names repeat. Reads and writes find their
 * section through FindKey, which keeps in FSectionPos where its last search ended so the next
 * search starts there. Methods that alter the content set FHasChanged, and UpdateFile writes
 * through an atomic writer only while that flag is set. SetFileName flushes pending changes to the
 * old file before it clears the sections and loads the new one.
 */
#include "uBigIni.h"

#include "IniText.h"
#include "NameIndex.h"
#include "TextCompare.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The loading options that change a content line, applied in their fixed order.
std::string ApplyLineOptions(std::string line, bool trimAroundEquals, bool stripQuotes,
                             bool trimTrailing) {
    // Blanks before the first "=" go first, then blanks after it, so "key  =  value" becomes
    // "key=value". When blanks are all that precede the "=", as in "  = x", the "=" lands at
    // position 0 and the blanks after it are kept, giving "= x".
    if (trimAroundEquals) {
        size_t equals = line.find('=');
        if (equals != std::string::npos) {
            size_t from = equals;
            while (from > 0 && IsBlank(line[from - 1]))
                --from;
            line.erase(from, equals - from);
            equals = from;
            if (equals > 0) {
                size_t to = equals + 1;
                while (to < line.size() && IsBlank(line[to]))
                    ++to;
                line.erase(equals + 1, to - equals - 1);
            }
        }
    }
    // Needs a key before the "=" and a value of at least two bytes whose first and last bytes are
    // the same quote: k="v" becomes k=v, while k=" and k='v" stay as they are. Trailing blanks are
    // trimmed only after this step, so k="v" followed by a space keeps its quotes.
    if (stripQuotes) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos && equals >= 1 && line.size() - equals - 1 >= 2 &&
            line[equals + 1] == line.back() && (line.back() == '"' || line.back() == '\'')) {
            line.pop_back();
            line.erase(equals + 1, 1);
        }
    }
    // Removes every trailing byte from 0 to 32, control characters included, not only blanks.
    if (trimTrailing)
        while (!line.empty() && static_cast<unsigned char>(line.back()) <= 32)
            line.pop_back();
    return line;
}

} // namespace

// SetFileName does the loading; its UpdateFile call has nothing to write yet, because FHasChanged
// starts false.
TBigIniFile::TBigIniFile(const std::string& fileName) { SetFileName(fileName); }

TBigIniFile::~TBigIniFile() {
    try {
        UpdateFile();
    } catch (...) {
        // Destruction must not fail; callers that need the outcome call UpdateFile themselves.
    }
}

void TBigIniFile::SetFileName(const std::string& Name) {
    // Pending changes must reach the old file before FFileName is replaced.
    UpdateFile();
    ClearSections();
    FFileName = Name;
    if (!Name.empty())
        LoadFromFile(Name);
    // LoadFromFile sets the flag when it drops duplicates; clearing it here means a freshly bound
    // file is not rewritten just for that. A direct LoadFromFile call leaves the flag set.
    FHasChanged = false;
}

void TBigIniFile::LoadText(TFileContent Content) {
    // Every section made from this text holds the shared pointer, so the file's bytes stay alive
    // as long as any such section does.
    auto text = std::make_shared<TIniText>(std::move(Content));
    text->Split([&](const TLoadedSection& section) {
        FSections.AddObject(std::string(section.Name),
                            std::make_unique<TSectionLines>(text, section));
    });
}

void TBigIniFile::LoadTextWithOptions(const TFileContent& Content) {
    const char* data = Content.Data.get();
    // Byte 26 (Ctrl-Z) ends the data; anything after it is ignored.
    const void* ctrlZ = std::memchr(data, 26, Content.Size);
    const char* end = ctrlZ ? static_cast<const char*>(ctrlZ) : data + Content.Size;
    TSectionLines* current = nullptr;
    for (const char* start = data; start < end;) {
        const char* stop = start;
        while (stop < end && *stop != '\n' && *stop != '\r')
            ++stop;
        const std::string_view line(start, static_cast<size_t>(stop - start));
        // CR LF counts as one line end, while a lone CR or LF ends a line by itself, so "a\r\n\rb"
        // yields "a", an empty line and "b".
        if (stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n')
            ++stop;
        start = stop + 1;

        // In this path empty lines are always dropped. The comment test looks at the raw first
        // byte, so " ;x" with a leading blank is kept as content.
        if (line.empty() || (SkipComments && line.front() == ';'))
            continue;
        // A header needs brackets as the raw first and last bytes, so "[a] " with a trailing blank
        // is taken as a content line. Header names are not changed by the options.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            auto lines = std::make_unique<TSectionLines>();
            current = lines.get();
            FSections.AddObject(std::string(line.substr(1, line.size() - 2)), std::move(lines));
            continue;
        }
        const std::string changed =
            ApplyLineOptions(std::string(line), TrimAroundEquals, StripQuotes, TrimTrailing);
        // The "=" test runs on the changed line, after the options have reshaped it.
        if (KeyLinesOnly && changed.find('=') == std::string::npos)
            continue;
        // Content lines met before the first header have no section and are dropped in this path.
        if (current != nullptr)
            current->Add(changed);
    }
}

void TBigIniFile::LoadFromFile(const std::string& Name) {
    // Section indexes are about to change, so the search hint restarts at the first section.
    FSectionPos = 0;
    std::optional<TFileContent> content = ReadWholeFile(Name, TextBufferSize);
    if (!content)
        return;
    // Any single option sends the whole file through the copying path.
    if (SkipComments || KeyLinesOnly || TrimAroundEquals || StripQuotes || TrimTrailing)
        LoadTextWithOptions(*content);
    else
        LoadText(std::move(*content));
    // Marking the content as changed makes the next UpdateFile write the file without the dropped
    // sections.
    if (RemoveDuplicateSections())
        FHasChanged = true;
}

bool TBigIniFile::RemoveDuplicateSections() {
    const int32_t count = FSections.Count();
    // With fewer than two sections or no repeated name, nothing is cleared or deleted.
    if (count < 2 || !FSections.HasDuplicates())
        return false;
    // Survivor of each name so far, met in file order: the same pairs as a stable sort by name.
    TNameIndex survivors;
    survivors.Reset(static_cast<size_t>(count));
    std::vector<bool> dropped(static_cast<size_t>(count), false);
    for (int32_t i = 0; i < count; ++i) {
        const std::string& name = FSections[i];
        // A null result means no earlier section had this name, so index i becomes its survivor.
        // Otherwise the slot points at the current survivor's index.
        int32_t* survivor = survivors.FindOrAdd(
            HashText(name), i, [&](int32_t s) { return SameText(FSections[s], name); });
        if (survivor == nullptr)
            continue;
        const int32_t earlier = *survivor;
        const bool keepEarlier =
            !OnDuplicateSection ||
            OnDuplicateSection(FSections[earlier], FSections.Lines(earlier), FSections.Lines(i));
        // For sections "A", "B", "a" with no hook, "a" loses. If the hook returns false, "A" loses
        // instead and "a" becomes the survivor, so a later "A" would be compared with "a".
        const int32_t loser = keepEarlier ? i : earlier;
        FSections.Lines(loser).Clear();
        dropped[static_cast<size_t>(loser)] = true;
        if (!keepEarlier)
            *survivor = i;
    }
    // Deletion waits until the loop ends, so the indexes held in survivors stay valid while it
    // runs.
    FSections.DeleteMarked(dropped);
    return true;
}

void TBigIniFile::WriteContent(TAtomicFileWriter& Writer) const {
    // Sections unchanged since loading go out as the bytes they were read from, runs of
    // neighbours in one piece.
    std::string_view run;
    const TIniText* runSource = nullptr;
    // Sections left without lines are written not at all, not even as a header.
    for (int32_t s = 0; s < FSections.Count(); ++s) {
        const TSectionLines& lines = FSections.Lines(s);
        if (lines.Count() == 0)
            continue;
        if (const std::optional<std::string_view> bytes = lines.Verbatim()) {
            // A run grows only when the next verbatim section comes from the same text and its
            // bytes start exactly where the run ends. A section dropped between two others breaks
            // the run.
            if (!run.empty() && runSource == lines.Source() &&
                run.data() + run.size() == bytes->data()) {
                run = std::string_view(run.data(), run.size() + bytes->size());
            } else {
                Writer.Write(run);
                run = *bytes;
                runSource = lines.Source();
            }
            continue;
        }
        // The pending run is written first, so sections keep their order in the file.
        Writer.Write(run);
        run = {};
        Writer.Write("[");
        Writer.Write(FSections[s]);
        Writer.Write("]\r\n");
        for (int32_t i = 0; i < lines.Count(); ++i) {
            Writer.Write(lines[i]);
            Writer.Write("\r\n");
        }
        Writer.Write("\r\n");
    }
    Writer.Write(run);
}

void TBigIniFile::UpdateFile() {
    // With no change pending, nothing is written and the file is left untouched.
    if (!FHasChanged)
        return;
    if (!FFileName.empty()) {
        TAtomicFileWriter writer(FFileName, TextBufferSize);
        WriteContent(writer);
        // FHasChanged is cleared only after Commit returns; if the writer throws, the flag stays
        // set.
        writer.Commit();
    }
    // Without a file name the changes are not written, yet they still count as stored.
    FHasChanged = false;
}

void TBigIniFile::ClearSections() { FSections.Clear(); }

int32_t TBigIniFile::FindKey(const std::string& Section, const std::string& Key,
                             bool CreateSection, TSectionLines** Lines) {
    const int32_t count = FSections.Count();
    int32_t found = -1;
    if (count > 0) {
        // The search starts at the previous result. On a miss the hint moves one section back,
        // wrapping from 0 to count - 1; with 5 sections and a hint of 0, a miss leaves it at 4.
        found = FSections.Find(Section, FSectionPos);
        if (found >= 0)
            FSectionPos = found;
        else
            FSectionPos = FSectionPos == 0 ? count - 1 : FSectionPos - 1;
    }
    TSectionLines* lines = nullptr;
    int32_t result = -1;
    if (found >= 0) {
        lines = &FSections.Lines(found);
        result = lines->IndexOfName(Key);
    } else if (CreateSection) {
        auto created = std::make_unique<TSectionLines>();
        lines = created.get();
        // A newly appended section has no lines, so result stays -1 while Lines points at the new
        // list.
        FSectionPos = FSections.AddObject(Section, std::move(created));
    }
    if (Lines != nullptr)
        *Lines = lines;
    return result;
}

std::string TBigIniFile::ReadString(const std::string& Section, const std::string& Key,
                                    const std::string& Default) {
    TSectionLines* lines = nullptr;
    const int32_t pos = FindKey(Section, Key, false, &lines);
    if (pos < 0)
        return Default;
    // The line found begins with the key and its "=", so skipping Key.size() + 1 bytes leaves the
    // value: "Size=12" gives "12".
    return std::string((*lines)[pos].substr(Key.size() + 1));
}

void TBigIniFile::WriteString(const std::string& Section, const std::string& Key,
                              const std::string& Value) {
    // An empty key never stores a line. With an empty section and value it only flushes; otherwise
    // it erases the section.
    if (Key.empty()) {
        if (Section.empty() && Value.empty())
            UpdateFile();
        else
            EraseSection(Section);
        return;
    }
    std::string line;
    line.reserve(Key.size() + 1 + Value.size());
    line.append(Key).append("=").append(Value);
    TSectionLines* lines = nullptr;
    const int32_t pos = FindKey(Section, Key, true, &lines);
    if (pos < 0) {
        // FindKey was asked to create the section, so lines is set here even when the section did
        // not exist.
        lines->Add(line);
        FHasChanged = true;
    } else if ((*lines)[pos] != line) {
        lines->Put(pos, line);
        FHasChanged = true;
    }
}

int32_t TBigIniFile::ReadInteger(const std::string& Section, const std::string& Key,
                                 int32_t Default) {
    // An empty default makes a missing key parse as no integer, so Default comes back without
    // going through text.
    return ParseInteger(ReadString(Section, Key, "")).value_or(Default);
}

void TBigIniFile::WriteInteger(const std::string& Section, const std::string& Key, int32_t Value) {
    WriteString(Section, Key, std::to_string(Value));
}

bool TBigIniFile::ReadBool(const std::string& Section, const std::string& Key, bool Default) {
    // "2" reads true and "0" false; text that is no integer yields Default through the 1 or 0
    // passed on.
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TBigIniFile::WriteBool(const std::string& Section, const std::string& Key, bool Value) {
    WriteString(Section, Key, Value ? "1" : "0");
}

void TBigIniFile::ReadSection(const std::string& Section, TStringList& Strings) {
    // IndexOf is used here instead of FindKey, so FSectionPos does not move. The list is appended
    // to and not cleared, unlike in ReadSections.
    const int32_t index = FSections.IndexOf(Section);
    if (index < 0)
        return;
    const TSectionLines& lines = FSections.Lines(index);
    for (int32_t i = 0; i < lines.Count(); ++i) {
        const std::string_view line = lines[i];
        const size_t equals = line.find('=');
        Strings.Add(std::string(equals == std::string_view::npos ? "" : line.substr(0, equals)));
    }
}

void TBigIniFile::ReadSections(TStringList& Strings) {
    Strings.Clear();
    for (const std::string& name : FSections)
        Strings.Add(name);
}

void TBigIniFile::ReadSectionValues(const std::string& Section, TStringList& Strings) {
    const int32_t index = FSections.IndexOf(Section);
    if (index < 0)
        return;
    const TSectionLines& lines = FSections.Lines(index);
    for (int32_t i = 0; i < lines.Count(); ++i)
        Strings.Add(std::string(lines[i]));
}

void TBigIniFile::EraseSection(const std::string& Section) {
    const int32_t index = FSections.IndexOf(Section);
    if (index < 0)
        return;
    FSections.Delete(index);
    FSections.LastIndex = 0;
    FHasChanged = true;
    // Keeps the search hint inside the shortened list.
    if (FSectionPos >= FSections.Count())
        FSectionPos = 0;
}

void TBigIniFile::DeleteKey(const std::string& Section, const std::string& Key) {
    TSectionLines* lines = nullptr;
    // Passing true creates a missing section without setting FHasChanged; the new section stays
    // empty, so WriteContent skips it.
    const int32_t pos = FindKey(Section, Key, true, &lines);
    if (pos < 0)
        return;
    lines->Delete(pos);
    FHasChanged = true;
}

void TBigIniFile::ReadAllLines(TStringList& Strings) {
    for (int32_t s = 0; s < FSections.Count(); ++s) {
        const TSectionLines& lines = FSections.Lines(s);
        // Skips empty sections just as WriteContent does, so the lines match what a write would
        // produce.
        if (lines.Count() == 0)
            continue;
        Strings.Add("[" + FSections[s] + "]");
        for (int32_t i = 0; i < lines.Count(); ++i)
            Strings.Add(std::string(lines[i]));
        Strings.Add("");
    }
}

TColor TBigIniFile::ReadColor(const std::string& Section, const std::string& Key,
                              TColor Default) {
    // The default goes in as text, so a missing key comes back as Default through the same
    // conversion.
    return TextToColor(ReadString(Section, Key, ColorToText(Default)));
}

void TBigIniFile::WriteColor(const std::string& Section, const std::string& Key, TColor Value) {
    WriteString(Section, Key, ColorToText(Value));
}

void TBigIniFile::ReadNumberedList(const std::string& Section, TStringList& Strings,
                                   const std::string& Default) {
    const int32_t count = ReadInteger(Section, "Count", 0);
    // Keys are "1" to "Count"; a count of 0 or less reads nothing.
    for (int32_t i = 1; i <= count; ++i)
        Strings.Add(ReadString(Section, std::to_string(i), Default));
}

void TBigIniFile::WriteNumberedList(const std::string& Section, const TStringList& Strings) {
    // The copy of the section taken first goes through the section search, as a read would.
    FSections.IndexOf(Section);
    // The old count has to be read before WriteInteger replaces it.
    const int32_t oldCount = ReadInteger(Section, "Count", 0);
    WriteInteger(Section, "Count", Strings.Count());
    // Captured after WriteInteger, so a changed "Count" already counts as a change here.
    const bool changedBefore = FHasChanged;
    TSectionLines* lines = nullptr;
    // Only fetches the section's lines; WriteInteger has made sure the section exists.
    FindKey(Section, "Count", true, &lines);
    const bool differs = lines->RewriteNumberedList(oldCount, Strings.ToVector());
    // The list's own result decides only when nothing was pending, so an earlier unsaved change is
    // never dropped.
    if (!changedBefore)
        FHasChanged = differs;
}

bool SameLines(const TStringList& A, const TStringList& B) {
    if (A.Count() != B.Count())
        return false;
    for (int32_t i = 0; i < A.Count(); ++i)
        if (A[i] != B[i])
            return false;
    return true;
}
