// The column items of a database-tree table by name.
#include "app/ColumnItemIndex.h"

#include "database/TableColumn.h"

#include <wx/treectrl.h>

#include <cwctype>

namespace
{
// Calls visit(item, column name) for each column item under tableItem, in tree order,
// until it returns true.
template <class Visit>
void visitColumnItems(const wxTreeCtrl& tree, const wxTreeItemId& tableItem, Visit visit)
{
    // An invalid table item visits nothing, so the constructor leaves both maps empty and scan
    // returns a null item.
    if (!tableItem.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(tableItem, cookie); item.IsOk();
         item = tree.GetNextChild(tableItem, cookie))
    {
        // Children whose item data is not a TableColumn are skipped, so only column items reach
        // visit.
        if (const auto* column = dynamic_cast<const TableColumn*>(tree.GetItemData(item)))
            if (visit(item, column->column))
                return;
    }
}

// Lower-cases one character with the C library's towlower, so which letters fold depends on the
// current locale.
wxUniChar foldedLetter(wxUniChar c)
{
    return wxUniChar(wxUint32(std::towlower(wint_t(c.GetValue()))));
}

} // namespace

ColumnItemIndex::ColumnItemIndex(const wxTreeCtrl& tree, const wxTreeItemId& tableItem)
{
    // The visitor always returns false, so every column item is indexed.
    visitColumnItems(tree, tableItem, [this](const wxTreeItemId& item, const wxString& column) {
        // emplace keeps the first of equal names.
        byName.emplace(column, item);
        // Names differing only in case, such as "Id" and "ID", share one folded key, and the
        // earlier item keeps it.
        byFoldedName.emplace(folded(column), item);
        return false;
    });
}

wxTreeItemId ColumnItemIndex::scan(const wxTreeCtrl& tree, const wxTreeItemId& tableItem,
                                   const wxString& name, bool exact)
{
    wxTreeItemId found;
    visitColumnItems(tree, tableItem, [&](const wxTreeItemId& item, const wxString& column) {
        if (sameName(column, name, exact))
            found = item;
        // Returning true as soon as one matches stops at the first match in tree order, the same
        // item find returns from its maps.
        return found.IsOk();
    });
    return found;
}

wxTreeItemId ColumnItemIndex::find(const wxString& name, bool exact) const
{
    // When matching without case, the lookup folds the query the same way the keys were folded.
    const auto& names = exact ? byName : byFoldedName;
    const auto found = names.find(exact ? name : folded(name));
    return found == names.end() ? wxTreeItemId() : found->second;
}

bool ColumnItemIndex::sameName(const wxString& a, const wxString& b, bool exact)
{
    if (exact)
        return a == b;
    // Letter by letter, without making the folded copies.
    if (a.length() != b.length())
        return false;
    // The lengths are equal, so j never runs past the end of b; "Id" against "ID" compares 'd'
    // with 'd' and matches.
    for (wxString::const_iterator i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (foldedLetter(*i) != foldedLetter(*j))
            return false;
    return true;
}

wxString ColumnItemIndex::folded(const wxString& name)
{
    wxString result;
    // Folding maps each character to one character, so the result has the input's length.
    result.reserve(name.length());
    for (wxString::const_iterator it = name.begin(); it != name.end(); ++it)
        result += foldedLetter(*it);
    return result;
}
