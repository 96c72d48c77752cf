#pragma once
// Conversions between INI value text and integers and colours.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A colour as a 32-bit value, red in the low byte and blue in the high byte (0x800000 is navy);
// values from 0x80000000 on name the system's colours (0x8000000F is the button face).
using TColor = int32_t;

// Raised when a text is not a colour.
class EConvertError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The integer a value text spells, or nothing. Accepted: optional spaces or tabs, an optional
// "+" or "-", then decimal digits or "$" and hexadecimal digits; a leading "0x" or "0X" counts as
// "$". Decimal values must fit in 32 bits signed; hexadecimal ones in 32 bits, taken as the bit
// pattern ($FFFFFFFF is -1). Texts of 256 characters or more are refused.
std::optional<int32_t> ParseInteger(std::string_view Text);

// The colour's name when the table holds one (clRed, clBtnFace, ...), otherwise "$" and eight
// upper-case hexadecimal digits.
std::string ColorToText(TColor Color);

// The colour a name (ASCII case folded; the text is cut to 255 characters first) or an integer
// text stands for; throws EConvertError for any other text.
TColor TextToColor(std::string_view Text);
