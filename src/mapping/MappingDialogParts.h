#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/treebase.h>

#include <initializer_list>

class wxButton;
class wxChoice;
class wxDialog;
class wxPanel;
class wxSizer;
class wxTreeCtrl;
class wxWindow;

// Small rules and layout pieces the mapping dialogs share.

// Fills choice with "[none]" followed by the columns of table (exact name), in the
// order of the database's metadata; the list is read afresh. Nothing is selected.
void fillColumnChoice(wxChoice* choice, const wxString& table);

// The chosen entry of a table or column choice; "[none]" and no choice give the empty
// text.
wxString chosenEntry(const wxChoice* choice);

// The names that the children of a table node bear (every child with NodeData), which
// a new virtual column or link must not take: the project loader matches stored nodes
// to tree items by exact name, so two children of one name would become one.
wxArrayString childNames(const wxTreeCtrl& tree, const wxTreeItemId& tableNode);

// When name is one of takenNames (exact comparison), tells the user so over parent and
// returns false; true otherwise.
bool confirmUnusedName(wxWindow* parent, const wxString& name,
                       const wxArrayString& takenNames);

// Selects the entry whose text is exactly name (the toolkit's own lookup ignores
// letter case); true when there was one.
bool selectExactly(wxChoice* choice, const wxString& name);

// A row across the width: stretchable space, then the buttons, each with a border of
// 5 pixels, so that they sit at the right.
wxSizer* rightAlignedButtons(std::initializer_list<wxButton*> buttons);

// Puts inner, inside a margin of margin pixels, on panel, lets the panel fill the
// dialog, and fits both to their contents.
void layoutInPanel(wxDialog* dialog, wxPanel* panel, wxSizer* inner, int margin);
