// Loading, the written format, sections and keys, HasChanged, on real files.
#include "IniTestFolder.h"
#include "uBigIni.h"

#include <sys/stat.h>

namespace {

// The expected strings show each kept section followed by one empty line, so "[S]|a=1||[T]|b=2|"
// is two sections with the empty separator between them.
struct LoadCase {
    const char* Name;
    std::string File;
    std::string AllLines; // ReadAllLines joined with "|"
};
// Lets GoogleTest print the case name in failure output instead of the raw file bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.Name; }

class BigIniLoad : public IniTestFolder, public ::testing::WithParamInterface<LoadCase> {};

// Joining every stored line into one string lets a single comparison check both the order and the
// empty separator lines.
std::string AllLines(TBigIniFile& ini) {
    TStringList lines;
    ini.ReadAllLines(lines);
    return Joined(lines);
}

// Writes the whole content back, whatever it holds.
void ForceWrite(TBigIniFile& ini) {
    // Deleting first makes the following write a real addition, so it marks a change even if the
    // file already held zz-force k=v. The last delete leaves zz-force empty, and an empty section
    // is not written, as HeaderWithoutLinesNotWritten shows.
    ini.DeleteKey("zz-force", "k");
    ini.WriteString("zz-force", "k", "v");
    ini.DeleteKey("zz-force", "k");
    ini.UpdateFile();
}

// Loading alone must not count as a change. The forced save must then write exactly the parsed
// lines, each ended by CRLF, whatever line ends the input used.
TEST_P(BigIniLoad, ReadsLinesAndWritesThemBackWithCrLf) {
    const std::string path = Put("case.ini", GetParam().File);
    TBigIniFile ini(path);
    EXPECT_EQ(AllLines(ini), GetParam().AllLines);
    EXPECT_FALSE(ini.HasChanged());

    // Taken before ForceWrite, so the bytes can be compared with what was loaded, not with the
    // extra key.
    TStringList expected;
    ini.ReadAllLines(expected);
    ForceWrite(ini);
    std::string written;
    for (const std::string& line : expected)
        written += line + "\r\n";
    EXPECT_EQ(Bytes(path), written);
}

// Worked cases: in LinesBeforeFirstHeaderDropped, "a=1" and ";c" precede any header and are lost.
// In BlankAfterBracketIsContent, "[T] " ends in a blank, so it is a line of S rather than a
// header. "[ S ]" and "[S]" are different sections, while "[GAME]" repeats "[Game]" ignoring case
// and is dropped. In NulBytesAreData the explicit lengths 11 and 9 keep the embedded zero byte
// inside each std::string.
INSTANTIATE_TEST_SUITE_P(
    Format, BigIniLoad,
    ::testing::Values(
        LoadCase{"EmptyFile", "", ""},
        LoadCase{"OnlyEmptyLines", "\r\n\n\r\r\n", ""},
        LoadCase{"LinesBeforeFirstHeaderDropped", "a=1\r\n;c\r\n[S]\r\nb=2", "[S]|b=2|"},
        LoadCase{"ByteOrderMarkHidesFirstHeader", "\xEF\xBB\xBF[S]\r\na=1\r\n[T]\r\nb=2\r\n",
                 "[T]|b=2|"},
        LoadCase{"EmptyLinesDroppedBlankLineKept", "[S]\r\n\r\na=1\r\n   \r\n\r\n", "[S]|a=1|   |"},
        LoadCase{"BlankAfterBracketIsContent", "[S]\r\na=1\r\n[T] \r\nb=2\r\n",
                 "[S]|a=1|[T] |b=2|"},
        LoadCase{"BlankAfterBracketBeforeAnySection", "[T] \r\nb=2\r\n", ""},
        LoadCase{"BlanksInsideBracketsAreName", "[ S ]\r\na=1\r\n[S]\r\nb=2",
                 "[ S ]|a=1||[S]|b=2|"},
        LoadCase{"EmptyAndBracketedNames", "[]\r\na=1\r\n[x]y]\r\nb=2", "[]|a=1||[x]y]|b=2|"},
        LoadCase{"BlanksAroundEqualsKept", "[S]\r\n  k \t=  v  \r\n", "[S]|  k \t=  v  |"},
        LoadCase{"LfLoneCrCrLfAndEndOfFile", "[S]\na=1\rb=2\r\nc=3\nd=4", "[S]|a=1|b=2|c=3|d=4|"},
        LoadCase{"CrLfSplitAcrossLines", "[S]\r\r\na=1\n\r", "[S]|a=1|"},
        LoadCase{"CtrlZEndsData", "[S]\r\na=1\r\nb=2\x1A" "c=3\r\n[T]\r\nd=4", "[S]|a=1|b=2|"},
        LoadCase{"NulBytesAreData", std::string("[S]\r\na=\0b\r\n", 11),
                 std::string("[S]|a=\0b|", 9)},
        LoadCase{"HeaderWithoutLinesNotWritten", "[A]\r\n[B]\r\nb=1", "[B]|b=1|"},
        LoadCase{"LaterDuplicateSectionDropped", "[Game]\r\na=1\r\n[GAME]\r\nb=2\r\n[x]\r\nc=3",
                 "[Game]|a=1||[x]|c=3|"},
        LoadCase{"LongLine", "[S]\r\nk=" + std::string(100000, 'v'),
                 "[S]|k=" + std::string(100000, 'v') + "|"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Set switches on loading options before the file is read. Stored is the first line
// ReadSectionValues gives for section S.
struct OptionCase {
    const char* Name;
    void (*Set)(TBigIniFile&);
    std::string Line;
    std::string Stored; // "(dropped)" when the line is not kept
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.Name; }

class BigIniOptions : public IniTestFolder, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(BigIniOptions, ShapeTheStoredLine) {
    const std::string path = Put("options.ini", "[S]\r\n" + GetParam().Line + "\r\n");
    // An empty name loads nothing, so the options set next are in place when LoadFromFile reads
    // the file.
    TBigIniFile ini("");
    GetParam().Set(ini);
    ini.LoadFromFile(path);
    TStringList values;
    ini.ReadSectionValues("S", values);
    // A dropped line leaves S without values, and that is reported as "(dropped)".
    EXPECT_EQ(values.Count() == 0 ? "(dropped)" : values[0], GetParam().Stored);
}

void Skip(TBigIniFile& ini) { ini.SkipComments = true; }
void KeysOnly(TBigIniFile& ini) { ini.KeyLinesOnly = true; }
void TrimEquals(TBigIniFile& ini) { ini.TrimAroundEquals = true; }
void Quotes(TBigIniFile& ini) { ini.StripQuotes = true; }
void Trailing(TBigIniFile& ini) { ini.TrimTrailing = true; }
void AllOptions(TBigIniFile& ini) {
    ini.SkipComments = ini.KeyLinesOnly = ini.TrimAroundEquals = ini.StripQuotes =
        ini.TrimTrailing = true;
}
void NoOptions(TBigIniFile&) {}

// Worked cases: TrimAroundEquals turns "a \t= \tb " into "a=b ", removing blanks and tabs beside
// the first "=" but keeping the trailing blank. OnlyOnePairStripped removes just the outer pair of
// quotes. In AllOptionsTogether the leading blanks survive, since only blanks beside "=" are
// trimmed, and the quotes survive too, even with TrimTrailing on.
INSTANTIATE_TEST_SUITE_P(
    Loading, BigIniOptions,
    ::testing::Values(
        OptionCase{"CommentKeptWithoutOption", NoOptions, ";c=1", ";c=1"},
        OptionCase{"CommentSkipped", Skip, ";c=1", "(dropped)"},
        OptionCase{"KeyLineKept", KeysOnly, "a=b", "a=b"},
        OptionCase{"LineWithoutEqualsDropped", KeysOnly, "abc", "(dropped)"},
        OptionCase{"BlanksAroundEqualsRemoved", TrimEquals, "a \t= \tb ", "a=b "},
        OptionCase{"BlanksBeforeEqualsReachStart", TrimEquals, " \t= x", "= x"},
        OptionCase{"OnlyFirstEqualsTrimmed", TrimEquals, "a = b = c", "a=b = c"},
        OptionCase{"DoubleQuotesStripped", Quotes, "a=\"b c\"", "a=b c"},
        OptionCase{"SingleQuotesStripped", Quotes, "a='b'", "a=b"},
        OptionCase{"EmptyQuotedValue", Quotes, "a=\"\"", "a="},
        OptionCase{"MismatchedQuotesKept", Quotes, "a=\"b'", "a=\"b'"},
        OptionCase{"OneQuoteKept", Quotes, "a=\"", "a=\""},
        OptionCase{"QuotesWithoutKeyKept", Quotes, "=\"b\"", "=\"b\""},
        OptionCase{"OnlyOnePairStripped", Quotes, "a=\"\"b\"\"", "a=\"b\""},
        OptionCase{"TrailingControlsTrimmed", Trailing, "a=b \t\x01", "a=b"},
        OptionCase{"BlankLineBecomesEmptyLine", Trailing, "   ", ""},
        OptionCase{"TrimmedBlankLineNeedsEquals", [](TBigIniFile& ini) {
                       // TrimTrailing turns "   " into an empty line, which KeyLinesOnly then
                       // drops because it has no "=".
                       ini.TrimTrailing = ini.KeyLinesOnly = true;
                   }, "   ", "(dropped)"},
        OptionCase{"AllOptionsTogether", AllOptions, "  a  = \"b\"  ", "  a=\"b\""}),
    [](const auto& info) { return std::string(info.param.Name); });

class BigIniFile : public IniTestFolder {};

// "[T] " is judged as a header before TrimTrailing could strip its blank. It therefore stays a
// line of S, and b=2 is found in S.
TEST_F(BigIniFile, HeaderTestComesBeforeTheOptions) {
    const std::string path = Put("h.ini", "[S]\r\na=1\r\n[T] \r\nb=2\r\n");
    TBigIniFile ini("");
    ini.TrimTrailing = true;
    ini.LoadFromFile(path);
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(Joined(sections), "S");
    EXPECT_EQ(ini.ReadString("S", "b", "?"), "2");
}

// A missing file loads as empty. UpdateFile without a change creates nothing, and the first real
// write creates the file with the section and its empty separator line.
TEST_F(BigIniFile, MissingFileStartsEmptyAndIsCreatedByTheFirstChange) {
    const std::string path = PathOf("new.ini");
    TBigIniFile ini(path);
    EXPECT_FALSE(ini.HasChanged());
    ini.UpdateFile();
    EXPECT_FALSE(std::filesystem::exists(path));
    ini.WriteString("Game", "Score", "5");
    ini.UpdateFile();
    EXPECT_EQ(Bytes(path), "[Game]\r\nScore=5\r\n\r\n");
    EXPECT_FALSE(ini.HasChanged());
}

TEST_F(BigIniFile, FolderIsNotAFile) {
    // A folder name loads as an empty file instead of raising an error. ReadSections still clears
    // the list's "stale" entry.
    TBigIniFile ini(Folder.string());
    TStringList sections{"stale"};
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 0);
}

TEST_F(BigIniFile, UnreadableFileRaisesTheSystemReason) {
    // Reading this file fails with an I/O error at offset 0, even for root.
    try {
        TBigIniFile ini("/proc/self/mem");
        FAIL() << "no error";
    } catch (const EIniIOError& error) {
        // The message must carry both the path and the system's own error text.
        EXPECT_NE(std::string(error.what()).find("/proc/self/mem"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("Input/output error"), std::string::npos);
    }
}

// With no file name, UpdateFile only clears the change flag. The test folder stays empty.
TEST_F(BigIniFile, EmptyFileNameNeverWrites) {
    TBigIniFile ini("");
    ini.WriteString("S", "k", "v");
    EXPECT_TRUE(ini.HasChanged());
    ini.UpdateFile();
    EXPECT_FALSE(ini.HasChanged());
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(BigIniFile, DestructionWritesPendingChanges) {
    const std::string path = Put("d.ini", "[A]\r\nx=1\r\n");
    { TBigIniFile(path).WriteString("B", "y", "2"); }
    EXPECT_EQ(Bytes(path), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n");
}

TEST_F(BigIniFile, UnchangedSaveKeepsBytesAndTimeStamp) {
    // LF line ends and no final newline: any rewrite would visibly change these bytes.
    const std::string original = "[Game]\nScore=5\n[Found]\nCount=2\n1=AB\n2=CD";
    const std::string path = Put("same.ini", original);
    // Setting the time a day back makes any rewrite show as a newer timestamp.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(path, old);
    {
        TBigIniFile ini(path);
        // "game" finds [Game] ignoring case, and every value written equals the stored one, so
        // nothing counts as changed.
        ini.WriteString("game", "Score", "5");
        ini.WriteInteger("Game", "Score", 5);
        ini.WriteNumberedList("Found", TStringList{"AB", "CD"});
        EXPECT_FALSE(ini.HasChanged());
        ini.UpdateFile();
    }
    EXPECT_EQ(Bytes(path), original);
    EXPECT_EQ(std::filesystem::last_write_time(path), old);
}

TEST_F(BigIniFile, DuplicateSectionsStayInTheFileUntilTheNextWrite) {
    const std::string original = "[Game]\r\na=1\r\n[GAME]\r\nb=2\r\n";
    const std::string path = Put("dup.ini", original);
    {
        TBigIniFile ini(path);
        // The later [GAME] was dropped on loading, so key b is not found. Dropping it alone is not
        // a change, so the file keeps it until some real write.
        EXPECT_EQ(ini.ReadString("game", "b", "none"), "none");
        EXPECT_FALSE(ini.HasChanged());
    }
    EXPECT_EQ(Bytes(path), original);
    {
        TBigIniFile ini(path);
        ini.WriteString("Other", "c", "3");
    }
    EXPECT_EQ(Bytes(path), "[Game]\r\na=1\r\n\r\n[Other]\r\nc=3\r\n\r\n");
}

TEST_F(BigIniFile, DuplicateHookChoosesTheSurvivor) {
    const std::string path = Put("hook.ini", "[A]\r\na=1\r\n[b]\r\nx=0\r\n[a]\r\nb=2\r\n[A]\r\nc=3");
    TBigIniFile ini("");
    std::vector<std::string> calls;
    // The hook gets the name of the section held so far, its lines and the duplicate's lines.
    // Returning false here keeps the later one. Trace: [a] replaces [A] (call "A:a=1>b=2"), then
    // the last [A] replaces that survivor (call "a:b=2>c=3"). The survivor ends up at the later
    // position, after [b], and since the content now differs from the file, HasChanged is true.
    ini.OnDuplicateSection = [&](const std::string& name, const TSectionLines& earlier,
                                 const TSectionLines& later) {
        calls.push_back(name + ":" + std::string(earlier[0]) + ">" + std::string(later[0]));
        return false;
    };
    ini.LoadFromFile(path);
    EXPECT_TRUE(ini.HasChanged());
    EXPECT_EQ(Joined(calls), "A:a=1>b=2|a:b=2>c=3");
    TStringList lines;
    ini.ReadAllLines(lines);
    EXPECT_EQ(Joined(lines), "[b]|x=0||[A]|c=3|");
}

TEST_F(BigIniFile, LookupsIgnoreCaseAndUseTheFirstOccurrence) {
    // Value is everything after the first "=", so url reads "a=b".
    TBigIniFile ini(Put("k.ini", "[Game]\r\nScore=5\r\nurl=a=b\r\nk=\r\ndup=1\r\nDUP=2\r\n"));
    EXPECT_EQ(ini.ReadString("game", "SCORE", "?"), "5");
    EXPECT_EQ(ini.ReadString("Game", "url", "?"), "a=b");
    EXPECT_EQ(ini.ReadString("Game", "k", "?"), "");
    EXPECT_EQ(ini.ReadString("Game", "missing", "?"), "?");
    EXPECT_EQ(ini.ReadString("None", "Score", "?"), "?");
    EXPECT_EQ(ini.ReadString("Game", "dup", "?"), "1");
    // Keys match ignoring case and the first of "dup" and "DUP" wins. The write changes that first
    // line and DeleteKey removes it, which exposes "DUP=2".
    ini.WriteString("Game", "dup", "3");
    ini.DeleteKey("Game", "Dup");
    EXPECT_EQ(ini.ReadString("Game", "dup", "?"), "2");
}

TEST_F(BigIniFile, SectionQueries) {
    TBigIniFile ini(Put("q.ini", "[S]\r\na=1\r\n;note\r\nb=2\r\n[T]\r\nc=3\r\n"));
    TStringList names{"kept"};
    // ReadSection appends to the list, keeping "kept". The ";note" line has no "=", so it
    // contributes an empty key name.
    ini.ReadSection("s", names);
    EXPECT_EQ(Joined(names), "kept|a||b");
    TStringList values;
    ini.ReadSectionValues("S", values);
    // A missing section appends nothing and does not clear what the first call gave.
    ini.ReadSectionValues("missing", values);
    EXPECT_EQ(Joined(values), "a=1|;note|b=2");
    TStringList sections{"stale"};
    // Unlike ReadSection, ReadSections replaces the list's content.
    ini.ReadSections(sections);
    EXPECT_EQ(Joined(sections), "S|T");
    TBigIniFile empty("");
    empty.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 0);
}

TEST_F(BigIniFile, EmptyKeyErasesTheSectionAndAllEmptyWritesTheFile) {
    const std::string path = Put("e.ini", "[A]\r\na=1\r\n[B]\r\nb=2\r\n");
    TBigIniFile ini(path);
    // An empty key erases the section, matched ignoring case, in memory only; the file is
    // untouched so far.
    ini.WriteString("a", "", "ignored");
    EXPECT_EQ(Bytes(path), "[A]\r\na=1\r\n[B]\r\nb=2\r\n");
    // With section and key both empty nothing is erased, but the pending content is written at
    // once and the change flag is cleared.
    ini.WriteString("", "", "");
    EXPECT_EQ(Bytes(path), "[B]\r\nb=2\r\n\r\n");
    EXPECT_FALSE(ini.HasChanged());
}

struct ChangeCase {
    const char* Name;
    void (*Apply)(TBigIniFile&);
    bool Changed;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.Name; }

class BigIniHasChanged : public IniTestFolder, public ::testing::WithParamInterface<ChangeCase> {};

// Each case starts from a freshly loaded file, so HasChanged reflects only what Apply did.
TEST_P(BigIniHasChanged, FollowsRealChangesOnly) {
    TBigIniFile ini(Put("c.ini", "[Game]\r\nScore=5\r\nOn=1\r\n[List]\r\nCount=2\r\n1=a\r\n2=b\r\n"));
    GetParam().Apply(ini);
    EXPECT_EQ(ini.HasChanged(), GetParam().Changed);
}

// KeyInOtherCase counts as a change because the stored key text becomes "score", although lookup
// found "Score". Erasing or deleting something missing changes nothing, and a shorter numbered
// list does.
INSTANTIATE_TEST_SUITE_P(
    Operations, BigIniHasChanged,
    ::testing::Values(
        ChangeCase{"ReadsChangeNothing", [](TBigIniFile& ini) {
                       TStringList l;
                       ini.ReadString("Game", "Score", "");
                       ini.ReadInteger("x", "y", 1);
                       ini.ReadSection("Game", l);
                       ini.ReadSectionValues("Game", l);
                       ini.ReadSections(l);
                       ini.ReadAllLines(l);
                       ini.ReadNumberedList("List", l, "");
                   }, false},
        ChangeCase{"SameValue", [](TBigIniFile& ini) { ini.WriteString("GAME", "Score", "5"); }, false},
        ChangeCase{"SameInteger", [](TBigIniFile& ini) { ini.WriteInteger("Game", "Score", 5); }, false},
        ChangeCase{"SameBool", [](TBigIniFile& ini) { ini.WriteBool("Game", "On", true); }, false},
        ChangeCase{"KeyInOtherCase", [](TBigIniFile& ini) { ini.WriteString("Game", "score", "5"); }, true},
        ChangeCase{"NewValue", [](TBigIniFile& ini) { ini.WriteInteger("Game", "Score", 6); }, true},
        ChangeCase{"NewKey", [](TBigIniFile& ini) { ini.WriteBool("Game", "Off", false); }, true},
        ChangeCase{"NewSection", [](TBigIniFile& ini) { ini.WriteString("New", "k", ""); }, true},
        ChangeCase{"EraseMissingSection", [](TBigIniFile& ini) { ini.EraseSection("None"); }, false},
        ChangeCase{"EraseSection", [](TBigIniFile& ini) { ini.EraseSection("game"); }, true},
        ChangeCase{"DeleteMissingKey", [](TBigIniFile& ini) { ini.DeleteKey("Game", "x"); }, false},
        ChangeCase{"DeleteKeyOfMissingSection", [](TBigIniFile& ini) { ini.DeleteKey("None", "x"); }, false},
        ChangeCase{"DeleteKey", [](TBigIniFile& ini) { ini.DeleteKey("Game", "SCORE"); }, true},
        ChangeCase{"SameNumberedList", [](TBigIniFile& ini) {
                       ini.WriteNumberedList("List", TStringList{"a", "b"});
                   }, false},
        ChangeCase{"ShorterNumberedList", [](TBigIniFile& ini) {
                       ini.WriteNumberedList("List", TStringList{"a"});
                   }, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BigIniFile, DeleteKeyInMissingSectionLeavesAnUnwrittenSection) {
    const std::string path = Put("m.ini", "[A]\r\na=1\r\n");
    TBigIniFile ini(path);
    // Deleting from a missing section adds an empty "Ghost" section, which ReadSections lists.
    ini.DeleteKey("Ghost", "k");
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(Joined(sections), "A|Ghost");
    ini.WriteString("A", "a", "2");
    ini.UpdateFile();
    // The empty Ghost section is not written.
    EXPECT_EQ(Bytes(path), "[A]\r\na=2\r\n\r\n");
}

TEST_F(BigIniFile, KeepsPermissionBitsAndWritesThroughSymbolicLinks) {
    const std::string path = Put("p.ini", "[A]\r\na=1\r\n");
    // A mode other than the usual default, so keeping it is really checked.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string link = PathOf("link.ini");
    std::filesystem::create_symlink(path, link);
    TBigIniFile ini(link);
    ini.WriteString("A", "a", "2");
    ini.UpdateFile();
    // The link itself must stay a link, while the file it points to receives the new content with
    // its mode unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Bytes(path), "[A]\r\na=2\r\n\r\n");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

} // namespace
