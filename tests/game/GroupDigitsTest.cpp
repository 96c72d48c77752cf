/*
 * Checks that GroupDigits puts a comma before every group of three digits counted from the right,
 * keeps a minus sign outside the groups, and handles values at and past the 32-bit limits.
 */
#include "GroupDigits.h"

#include <gtest/gtest.h>

TEST(GroupDigits, PutsACommaBetweenGroupsOfThreeDigits) {
    const std::pair<int64_t, const char*> table[] = {
        {0, "0"},
        {74, "74"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-5, "-5"},
        {-1234, "-1,234"},
        {-123456, "-123,456"},
        {-2147483648, "-2,147,483,648"},
        {2147483648, "2,147,483,648"}, // the grid after the last countable one
    };
    for (const auto& [value, expected] : table)
        EXPECT_EQ(GroupDigits(value), expected) << value;
}
