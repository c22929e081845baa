#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

#include <vector>

class wxTreeCtrl;

// The columns of a table made from an input node: its leaves, in their order (nested
// table nodes become tables of their own), and the names they are given, distinct from
// one another, so that the statement and the mapping after it agree.
std::vector<wxTreeItemId> columnLeaves(const wxTreeCtrl& tree, const wxTreeItemId& tableNode);
std::vector<wxString> newColumnIdentifiers(const wxTreeCtrl& tree,
                                           const std::vector<wxTreeItemId>& leaves);
