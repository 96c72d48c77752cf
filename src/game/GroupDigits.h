#pragma once
#include <cstdint>
#include <string>

// The value in decimal with a comma between groups of three digits ("-1,234"), whatever
// the locale.
std::string GroupDigits(int64_t value);
