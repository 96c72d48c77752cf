/*
 * Formats an integer in decimal with commas between groups of three digits, counted from the
 * right.
 */
#include "GroupDigits.h"

std::string GroupDigits(int64_t value) {
    const std::string plain = std::to_string(value);
    const size_t firstDigit = value < 0 ? 1 : 0;
    std::string grouped;
    grouped.reserve(plain.size() + plain.size() / 3);
    for (size_t i = 0; i < plain.size(); ++i) {
        const size_t digitsToTheRight = plain.size() - i;
        // For -1234 a comma goes before the 2, which has three digits to its right; none goes
        // before the first digit.
        if (i > firstDigit && digitsToTheRight % 3 == 0)
            grouped += ',';
        grouped += plain[i];
    }
    return grouped;
}
