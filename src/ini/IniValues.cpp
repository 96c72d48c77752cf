/*
 * Parses integer value text by hand and converts colours through a table of names, with
 * hexadecimal text for any colour without one. TextToColor reads back every text ColorToText
 * writes: each name is listed once, and the eight hexadecimal digits are taken as the colour's bit
 * pattern.
 */
#include "IniValues.h"

#include "TextCompare.h"

#include <array>
#include <cstdio>

namespace {

struct TColorName {
    TColor Color;
    const char* Name;
};

// Sets the top bit over the index: index 5 gives 0x80000005, clWindow.
constexpr TColor SystemColor(int32_t index) { return static_cast<TColor>(0x80000000u | index); }

// Each value once, so the name written for a colour is the name read back.
constexpr std::array<TColorName, 56> ColorNames{{
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
    {SystemColor(0), "clScrollBar"},
    {SystemColor(1), "clBackground"},
    {SystemColor(2), "clActiveCaption"},
    {SystemColor(3), "clInactiveCaption"},
    {SystemColor(4), "clMenu"},
    {SystemColor(5), "clWindow"},
    {SystemColor(6), "clWindowFrame"},
    {SystemColor(7), "clMenuText"},
    {SystemColor(8), "clWindowText"},
    {SystemColor(9), "clCaptionText"},
    {SystemColor(10), "clActiveBorder"},
    {SystemColor(11), "clInactiveBorder"},
    {SystemColor(12), "clAppWorkSpace"},
    {SystemColor(13), "clHighlight"},
    {SystemColor(14), "clHighlightText"},
    {SystemColor(15), "clBtnFace"},
    {SystemColor(16), "clBtnShadow"},
    {SystemColor(17), "clGrayText"},
    {SystemColor(18), "clBtnText"},
    {SystemColor(19), "clInactiveCaptionText"},
    {SystemColor(20), "clBtnHighlight"},
    {SystemColor(21), "cl3DDkShadow"},
    {SystemColor(22), "cl3DLight"},
    {SystemColor(23), "clInfoText"},
    {SystemColor(24), "clInfoBk"},
    {SystemColor(26), "clHotLight"},
    {SystemColor(27), "clGradientActiveCaption"},
    {SystemColor(28), "clGradientInactiveCaption"},
    {SystemColor(29), "clMenuHighlight"},
    {SystemColor(30), "clMenuBar"},
    {SystemColor(31), "clForm"},
    {SystemColor(32), "clLink"},
    {SystemColor(33), "clVisitedLink"},
    {SystemColor(34), "clInfoHighlight"},
}};

// -1 for any other character, which makes ParseInteger refuse the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<int32_t> ParseInteger(std::string_view Text) {
    std::string text(Text);
    // Only at the very start: " 0x10" and "-0x10" keep the x and are refused. The swap shortens
    // the text by one before the length check.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.replace(0, 2, "$");
    if (text.size() >= 256)
        return std::nullopt;

    // Only leading blanks are skipped; a trailing one is not a digit and refuses the text.
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    const bool hex = pos < text.size() && text[pos] == '$';
    if (hex)
        ++pos;
    // Nothing after the sign or "$": "", "-" and "$" are refused.
    if (pos == text.size())
        return std::nullopt;

    // A negative decimal may reach 0x80000000, so -2147483648 is accepted. The check after every
    // digit keeps the value below 2^32, so the 64-bit product cannot overflow.
    const uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = hex ? HexDigit(text[pos]) : (text[pos] >= '0' && text[pos] <= '9'
                                                           ? text[pos] - '0'
                                                           : -1);
        if (digit < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
        if (value > limit)
            return std::nullopt;
    }
    // Negated as unsigned: "-$1" gives 0xFFFFFFFF, which is -1, and "-$FFFFFFFF" gives 1.
    const auto bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

std::string ColorToText(TColor Color) {
    for (const TColorName& entry : ColorNames)
        if (entry.Color == Color)
            return entry.Name;
    // Nine characters and the terminator: 0x123456 becomes "$00123456"; a colour from 0x80000000
    // on prints its bit pattern, which ParseInteger reads back as the same value.
    char text[10];
    std::snprintf(text, sizeof text, "$%08X", static_cast<uint32_t>(Color));
    return text;
}

TColor TextToColor(std::string_view Text) {
    // Only the name comparison sees the cut text; ParseInteger gets it whole and refuses 256
    // characters or more.
    const std::string_view name = Text.substr(0, 255);
    for (const TColorName& entry : ColorNames)
        if (SameText(name, entry.Name))
            return entry.Color;
    if (const auto value = ParseInteger(Text))
        return *value;
    throw EConvertError("'" + std::string(Text) + "' is not a valid colour");
}
