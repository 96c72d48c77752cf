// Sections left unchanged are written back as the bytes they were read from, alone or in runs of
// neighbours; the file must still be exactly the written format, whatever surrounds them.
#include "IniTestFolder.h"
#include "uBigIni.h"

namespace {

// One row of the table: the bytes put in the file, the change applied to the loaded model, and the
// bytes expected both from the model's lines and in the file after the write.
struct WriteBackCase {
    const char* Name;
    std::string File;
    void (*Change)(TBigIniFile&);
    std::string Written;
};
// gtest prints a failing parameter through this overload, so a failure names the row instead of
// dumping its strings.
void PrintTo(const WriteBackCase& c, std::ostream* os) { *os << c.Name; }

// Sets HasChanged without changing any section that was read.
void Touch(TBigIniFile& ini) {
    // No row's file holds a section "zz", so adding and erasing it leaves every section that was
    // read as it was.
    ini.WriteString("zz", "k", "v");
    ini.EraseSection("zz");
}
void ChangeB(TBigIniFile& ini) { ini.WriteString("B", "b", "9"); }
void AddToA(TBigIniFile& ini) { ini.WriteString("A", "n", "new"); }
void DeleteFromC(TBigIniFile& ini) { ini.DeleteKey("C", "c"); }
void EraseB(TBigIniFile& ini) { ini.EraseSection("B"); }
void ListInB(TBigIniFile& ini) { ini.WriteNumberedList("B", TStringList{"x", "y"}); }

// Three sections, each closed by an empty line; C holds two keys so that deleting one leaves it
// shorter but not empty.
const std::string Three = "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n[C]\r\nc=3\r\nd=4\r\n\r\n";

class BigIniWriteBack : public IniTestFolder,
                        public ::testing::WithParamInterface<std::tuple<WriteBackCase, int>> {};

// Each row runs once per buffer size. The expected texts show what reading keeps: LF ends become
// CR LF, and each section ends with one empty line. Empty lines inside a section, lines before the
// first header, sections without lines, a later section whose name differs only in case, and
// everything after a Ctrl-Z are dropped.
TEST_P(BigIniWriteBack, WritesTheFormatWhateverSurroundsUnchangedSections) {
    const auto& [row, bufferSize] = GetParam();
    const std::string path = Put("w.ini", row.File);
    {
        // The scope ends the object's life before the file is read, so anything its destruction
        // writes is part of what is compared.
        TBigIniFile ini(path);
        ini.TextBufferSize = bufferSize;
        row.Change(ini);
        TStringList lines;
        ini.ReadAllLines(lines);
        std::string rendered;
        for (const std::string& line : lines)
            rendered += line + "\r\n";
        // ASSERT stops the test before UpdateFile when the model is already wrong, so no file is
        // written from a bad model.
        ASSERT_EQ(rendered, row.Written);
        ini.UpdateFile();
    }
    // However the sections were copied, the file must equal the rendering byte for byte: in
    // LfEnds, A is unchanged and was read with LF ends, yet must come out with CR LF.
    EXPECT_EQ(Bytes(path), row.Written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BigIniWriteBack,
    ::testing::Combine(
        ::testing::Values(
            WriteBackCase{"AllAsWritten", Three, Touch, Three},
            WriteBackCase{"MiddleChanged", Three, ChangeB,
                          "[A]\r\na=1\r\n\r\n[B]\r\nb=9\r\n\r\n[C]\r\nc=3\r\nd=4\r\n\r\n"},
            WriteBackCase{"FirstGrows", Three, AddToA,
                          "[A]\r\na=1\r\nn=new\r\n\r\n[B]\r\nb=2\r\n\r\n[C]\r\nc=3\r\nd=4\r\n\r\n"},
            WriteBackCase{"LastShrinks", Three, DeleteFromC,
                          "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n[C]\r\nd=4\r\n\r\n"},
            WriteBackCase{"MiddleErased", Three, EraseB,
                          "[A]\r\na=1\r\n\r\n[C]\r\nc=3\r\nd=4\r\n\r\n"},
            WriteBackCase{"MiddleRewrittenAsList", Three, ListInB,
                          "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\nCount=2\r\n1=x\r\n2=y\r\n\r\n"
                          "[C]\r\nc=3\r\nd=4\r\n\r\n"},
            WriteBackCase{"LfEnds", "[A]\na=1\n\n[B]\r\nb=2\r\n\r\n", Touch,
                          "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n"},
            WriteBackCase{"NoEmptyLineAfterLast", "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n", Touch,
                          "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n"},
            WriteBackCase{"NoLineEndAtAll", "[A]\r\na=1\r\n\r\n[B]\r\nb=2", Touch,
                          "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n"},
            WriteBackCase{"TwoEmptyLines", "[A]\r\na=1\r\n\r\n\r\n[B]\r\nb=2\r\n\r\n", Touch,
                          "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n"},
            WriteBackCase{"EmptyLineInside", "[A]\r\n\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n", Touch,
                          "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n"},
            WriteBackCase{"LinesBeforeFirstHeader", "x=0\r\n\r\n[A]\r\na=1\r\n\r\n", Touch,
                          "[A]\r\na=1\r\n\r\n"},
            WriteBackCase{"SectionWithoutLinesBetween",
                          "[A]\r\na=1\r\n\r\n[E]\r\n\r\n[B]\r\nb=2\r\n\r\n", Touch,
                          "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n"},
            WriteBackCase{"DuplicateBetween",
                          "[A]\r\na=1\r\n\r\n[a]\r\nx=0\r\n\r\n[B]\r\nb=2\r\n\r\n", Touch,
                          "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n"},
            WriteBackCase{"CtrlZAfterLast", "[A]\r\na=1\r\n\r\n\x1A[B]\r\nb=2\r\n\r\n", Touch,
                          "[A]\r\na=1\r\n\r\n"},
            WriteBackCase{"CtrlZInsideLine", "[A]\r\na=1\r\n\r\n[B]\r\nb=2\x1Ax\r\n\r\n", Touch,
                          "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n"},
            WriteBackCase{"NotAHeaderIsALine", "[A]\r\na=1\r\n[B] \r\n\r\n", Touch,
                          "[A]\r\na=1\r\n[B] \r\n\r\n"}),
        ::testing::Values(0x7FFFF, 5)),
    [](const auto& info) {
        // Names a test after its row and buffer, as "MiddleChanged_Buffer5", or
        // "MiddleChanged_Buffer524287" for 0x7FFFF.
        return std::string(std::get<0>(info.param).Name) + "_Buffer" +
               std::to_string(std::get<1>(info.param));
    });

} // namespace
