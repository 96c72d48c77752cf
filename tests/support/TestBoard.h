#pragma once
// A known grid for tests: CAT and DOG read along the top row, and every letter of a row differs
// from the row above, so picks can be told apart.
#include "GameState.h"

#include <array>
#include <string>

inline const std::array<std::string, GridSize> Board = {
    "CATDOGXY", //
    "QAERTYUI", //
    "ASTFGHJK", //
    "ZXCVBNMP", //
    "POIUYTRE", //
    "LKJHGFDS", //
    "MNBVCXZQ", //
    "ABCDEFGH", //
};
