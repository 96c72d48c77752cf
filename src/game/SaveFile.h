#pragma once
// The save file: the grid as sections "Row0".."Row7" of keys "Col0".."Col7", the found words as
// the numbered list "Found", the rest in "Header".
#include "GameState.h"

class TBigIniFile;

// Stores the game in the file's sections; values already there are replaced where they stand.
void WriteSaveFile(TBigIniFile& file, const GameState& state);
// Reads a game from the file into the save file's fields of state; a missing key reads as its
// default. The found words are "Count" entries, a missing key an empty word, but never more than
// the highest numbered key the "Found" section holds (a key numbered past the section's size in
// bytes is not counted).
void ReadSaveFile(TBigIniFile& file, GameState& state);
