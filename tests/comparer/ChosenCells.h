// What the comparer grid's user has chosen, and what is drawn as chosen: the gestures
// that choose (a click on a cell, a click of a button) and the cells drawn in a colour of
// the selection, as the table tells the grid to draw them and as the X server shows them.
#pragma once

#include <string>
#include <vector>

class DataGrid;
class wxButton;
class wxGrid;

// Whether the button's update-UI handler enables it now.
bool enabled(wxButton* button);

// A click of the button, whatever its update-UI says: the command must hold by itself.
void press(wxButton* button);

// A left click on the cell, as the mouse gives it to the grid.
void clickCell(wxGrid& grid, int row, int col);

// The cells the grid draws as selected, whether selected or standing in for a
// selection: "row:col" for every such cell. A merged cell counts once, as its upper
// cell (the cell it covers is left out).
std::vector<std::string> cellsDrawnSelected(DataGrid& grid);

// The cells that the X server shows in a colour of the selection ("row:col"), once the
// grid has painted itself anew: the grid's selection colour, or the one the toolkit
// gives a selection while the grid has no focus. A cell counts when most of it, inside the
// cursor's frame, has one of them; a merged cell counts once, as its upper cell. Read
// from the screen: only on a display of the test's own (ranInAChildOnOwnDisplay).
std::vector<std::string> cellsShownChosen(DataGrid& grid);
