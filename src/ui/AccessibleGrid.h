#pragma once
class Game;
class QTableWidget;

// Names every cell of the letter grid for assistive technology by its letter, row and column
// (counted from 1, as a player counts) and describes whether the game would accept a pick there
// now. Call whenever the letters or the last pick may have changed.
void DescribeGridCells(QTableWidget& grid, const Game& game);
