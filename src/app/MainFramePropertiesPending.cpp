// Stand-in until the properties grid is built: the commands that refill the grid
// after a mapping change can already call it.
#include "app/MainFrame.h"

void MainFrame::fillPropertiesGrid()
{
}
