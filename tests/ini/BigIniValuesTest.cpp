// Typed values, colours and numbered lists.
#include "IniTestFolder.h"
#include "uBigIni.h"

namespace {

struct IntegerCase {
    const char* Name;
    std::string Stored;
    // The test reads with -99 as the default, so -99 marks text that fails to parse.
    int32_t Expected; // with -99 as the default
};
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.Name; }

class ReadInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ReadInteger, ParsesTheStoredText) {
    // With no file name the values live only in memory.
    TBigIniFile ini("");
    ini.WriteString("S", "k", GetParam().Stored);
    EXPECT_EQ(ini.ReadInteger("S", "k", -99), GetParam().Expected);
}

// Worked cases: "$FFFFFFFF" reads as the 32-bit pattern -1, while "$100000000" needs more than 32
// bits and fails. 255 characters are accepted and 256 are not. A leading blank is allowed before
// decimal digits, but not before a "0x" prefix, and a trailing blank fails.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadInteger,
    ::testing::Values(
        IntegerCase{"Decimal", "42", 42}, IntegerCase{"LeadingBlank", " 42", 42},
        IntegerCase{"LeadingTabAndZeros", "\t007", 7}, IntegerCase{"Plus", "+7", 7},
        IntegerCase{"Minus", "-5", -5}, IntegerCase{"HexLowerX", "0x1F", 31},
        IntegerCase{"HexUpperX", "0X1f", 31}, IntegerCase{"Dollar", "$1F", 31},
        IntegerCase{"NegativeDollar", "-$10", -16}, IntegerCase{"Max", "2147483647", INT32_MAX},
        IntegerCase{"Min", "-2147483648", INT32_MIN},
        IntegerCase{"HexBitPattern", "$FFFFFFFF", -1},
        IntegerCase{"LongestAccepted", std::string(254, '0') + "1", 1},
        IntegerCase{"TrailingBlank", "42 ", -99}, IntegerCase{"TrailingLetters", "12abc", -99},
        IntegerCase{"Empty", "", -99}, IntegerCase{"PrefixOnly", "0x", -99},
        IntegerCase{"SignOnly", "-", -99}, IntegerCase{"DollarOnly", "$", -99},
        IntegerCase{"HexAfterBlankNotPrefix", " 0x1F", -99},
        IntegerCase{"DecimalOverflow", "2147483648", -99},
        IntegerCase{"HexOverflow", "$100000000", -99},
        IntegerCase{"TooLong", std::string(255, '0') + "1", -99}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ReadBool, NonZeroIsTrueAndNonNumbersGiveTheDefault) {
    TBigIniFile ini("");
    // An expected value of -1 marks text that is not a number, so ReadBool returns whichever
    // fallback it was given.
    const std::vector<std::pair<std::string, int>> cases{
        {"1", 1}, {"2", 1}, {"-1", 1}, {"0", 0}, {"0x0", 0}, {"yes", -1}};
    for (const auto& [text, expected] : cases) {
        ini.WriteString("S", "k", text);
        for (const bool fallback : {false, true})
            EXPECT_EQ(ini.ReadBool("S", "k", fallback), expected < 0 ? fallback : expected == 1)
                << text;
    }
    ini.WriteBool("S", "t", true);
    ini.WriteBool("S", "f", false);
    ini.WriteInteger("S", "n", -5);
    TStringList lines;
    ini.ReadSectionValues("S", lines);
    // WriteBool stores 1 or 0, and WriteInteger stores plain decimal text.
    EXPECT_EQ(Joined(lines), "k=yes|t=1|f=0|n=-5");
}

TEST(Colors, EveryColourRoundTripsThroughItsText) {
    std::vector<TColor> colors{0x000000, 0x000080, 0x800000, 0x0000FF, 0xFFFFFF, 0x123456,
                               0x1FFFFFFF, 0x20000000, -1, INT32_MIN};
    // Adds 0x80000000 combined with each number from 0 to 40, which is the form of clBtnFace
    // below.
    for (int32_t system = 0; system <= 40; ++system)
        colors.push_back(static_cast<TColor>(0x80000000u | static_cast<uint32_t>(system)));
    TBigIniFile ini("");
    for (const TColor color : colors) {
        ini.WriteColor("C", "c", color);
        // On failure, the stored text is printed to show how the colour was written.
        EXPECT_EQ(ini.ReadColor("C", "c", 0), color) << ini.ReadString("C", "c", "");
    }
}

TEST(Colors, NamesNumbersAndErrors) {
    TBigIniFile ini("");
    ini.WriteColor("C", "red", 0xFF);
    ini.WriteColor("C", "face", static_cast<TColor>(0x8000000F));
    ini.WriteColor("C", "odd", 0x123456);
    TStringList lines;
    ini.ReadSectionValues("C", lines);
    // Named colours are written by name, and others as "$" followed by eight hex digits.
    EXPECT_EQ(Joined(lines), "red=clRed|face=clBtnFace|odd=$00123456");

    ini.WriteString("C", "lower", "CLNAVY");
    ini.WriteString("C", "hex", "0x00FF00");
    ini.WriteString("C", "bad", "reddish");
    EXPECT_EQ(ini.ReadColor("C", "lower", 0), 0x800000);
    EXPECT_EQ(ini.ReadColor("C", "hex", 0), 0x00FF00);
    EXPECT_EQ(ini.ReadColor("C", "missing", 0x8000), 0x8000);
    // Text that is no colour throws EConvertError, while a missing key gives the default.
    EXPECT_THROW(ini.ReadColor("C", "bad", 0), EConvertError);
}

class NumberedList : public IniTestFolder {};

std::string SectionOf(TBigIniFile& ini, const std::string& section) {
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    return Joined(lines);
}

TEST_F(NumberedList, ReadAppendsEntriesWithDefaultsForMissingKeys) {
    TBigIniFile ini(Put("r.ini", "[L]\r\nCount=3\r\n1=a\r\n3=c\r\n[N]\r\n1=x\r\n[M]\r\nCount=-2\r\n"));
    TStringList list{"kept"};
    // Entries are appended after "kept", and "l" finds [L] ignoring case. Count=3 with no key 2
    // adds "?". [N] has no Count and [M] a negative one, so both add nothing.
    ini.ReadNumberedList("l", list, "?");
    ini.ReadNumberedList("N", list, "?");
    ini.ReadNumberedList("M", list, "?");
    EXPECT_EQ(Joined(list), "kept|a|?|c");
}

struct RewriteCase {
    const char* Name;
    std::string Section;
    std::vector<std::string> Entries;
    std::string After;
    bool Changed;
};
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.Name; }

class WriteNumberedList : public IniTestFolder,
                          public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(WriteNumberedList, RewritesTheSectionAsDeleteAndWriteWould) {
    const std::string path = Put("w.ini", "[L]\r\n" + GetParam().Section);
    TBigIniFile ini(path);
    ini.WriteNumberedList("L", TStringList(GetParam().Entries));
    EXPECT_EQ(SectionOf(ini, "L"), GetParam().After);
    EXPECT_EQ(ini.HasChanged(), GetParam().Changed);
}

// Worked cases: in StaleKeysWithoutCount no old Count exists, so keys 3 to 5 stay, and Count is
// appended after the rewritten 1 and 2. In OtherKeyMovesTheList the entries are removed and
// appended after Z=9. In LeadingZeroIsNotANumber "01" is not entry 1, so nothing changes. In
// HugeOldCount entry 7 goes too, and EmptyList leaves only Count=0.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteNumberedList,
    ::testing::Values(
        RewriteCase{"SameEntries", "Count=2\r\n1=a\r\n2=b", {"a", "b"}, "Count=2|1=a|2=b", false},
        RewriteCase{"OneFewer", "Count=2\r\n1=a\r\n2=b", {"a"}, "Count=1|1=a", true},
        RewriteCase{"StaleKeysWithoutCount", "1=a\r\n2=b\r\n3=c\r\n4=d\r\n5=e", {"x", "y"},
                    "1=x|2=y|3=c|4=d|5=e|Count=2", true},
        RewriteCase{"OtherKeyMovesTheList", "Count=2\r\n1=a\r\n2=b\r\nZ=9", {"a", "b"},
                    "Count=2|Z=9|1=a|2=b", true},
        RewriteCase{"SecondOccurrenceReplacedInPlace", "Count=1\r\n1=a\r\nX=0\r\n1=b", {"c"},
                    "Count=1|X=0|1=c", true},
        RewriteCase{"LeadingZeroIsNotANumber", "Count=1\r\n01=a\r\n1=a", {"a"},
                    "Count=1|01=a|1=a", false},
        RewriteCase{"HugeOldCount", "Count=2000000000\r\n1=a\r\n7=q", {"a"}, "Count=1|1=a", true},
        RewriteCase{"EmptyList", "Count=2\r\n1=a\r\n2=b", {}, "Count=0", true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NumberedList, WritesIntoANewSectionAtTheEnd) {
    const std::string path = Put("n.ini", "[A]\r\na=1\r\n");
    {
        TBigIniFile ini(path);
        ini.WriteNumberedList("Words", TStringList{"CAT", "DOG"});
    }
    // The new section is appended after [A], with an empty line separating the sections and ending
    // the file.
    EXPECT_EQ(Bytes(path), "[A]\r\na=1\r\n\r\n[Words]\r\nCount=2\r\n1=CAT\r\n2=DOG\r\n\r\n");
}

} // namespace
