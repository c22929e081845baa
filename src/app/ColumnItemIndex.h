#pragma once

// The column items of one table of the database tree by name, for matching every
// leaf of a wide input against the table without a search of all its columns each.

#include <wx/string.h>
#include <wx/treebase.h>

#include <unordered_map>

class wxTreeCtrl;

class ColumnItemIndex
{
public:
    // The column items (those holding a TableColumn) under tableItem; empty when the
    // item is not valid.
    ColumnItemIndex(const wxTreeCtrl& tree, const wxTreeItemId& tableItem);

    // The first column item in tree order whose column name equals name: exactly, or
    // letter by letter ignoring case when exact is false. A null item when none does.
    wxTreeItemId find(const wxString& name, bool exact) const;

    // The same lookup by one scan of the table's column items, without an index: for a
    // single name, where building the index would cost more than it saves.
    static wxTreeItemId scan(const wxTreeCtrl& tree, const wxTreeItemId& tableItem,
                             const wxString& name, bool exact);

    // Whether a and b are one name: exactly, or letter by letter ignoring case.
    static bool sameName(const wxString& a, const wxString& b, bool exact);
    // name with each letter in lower case, as the comparison that ignores case sees it.
    static wxString folded(const wxString& name);

private:
    std::unordered_map<wxString, wxTreeItemId> byName, byFoldedName;
};
