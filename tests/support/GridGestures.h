// The keys and clicks that select from a grid's current cell, played on a grid that
// has none: one without rows, or one with rows that it has not painted yet. The
// toolkit's own handling of several of them asserts there (an extended selection
// without a corner cell), and Ctrl+Up or Ctrl+Left assert for ever; each must do
// nothing instead.
#pragma once

#include <functional>
#include <string>
#include <vector>

class wxGrid;

namespace testing_support
{
struct GridGesture
{
    std::string name;
    std::function<void(wxGrid&)> play;
    bool selectsAll;  // Ctrl+A: selects every cell there is, with or without a cursor
};

// Keys as they reach the grid window from the keyboard, clicks and drags as the mouse
// gives them to it, or to the row and column labels and their borders. The keys the toolkit kept asserting on come last.
const std::vector<GridGesture>& selectionGestures();

// Plays each gesture on the grid that prepare gives, called again before each one,
// with rows or without as withRows says. Expected of every gesture: no wx assert,
// still no current cell, and nothing selected (but what Ctrl+A selects). gridName
// names the grid in failures.
void expectGesturesDoNothing(const std::string& gridName, bool withRows,
                             const std::function<wxGrid&()>& prepare);

// Plays the gesture of that name (one of selectionGestures) on grid.
void playGesture(wxGrid& grid, const std::string& name);

// Leaves grid without a current cell, as a grid with rows is until it is first
// painted, and with nothing selected.
void dropCurrentCell(wxGrid& grid);
} // namespace testing_support
