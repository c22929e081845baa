// The column items of a database-tree table by name.
#include "app/ColumnItemIndex.h"

#include "database/TableColumn.h"

#include <wx/treectrl.h>

#include <cwctype>

ColumnItemIndex::ColumnItemIndex(const wxTreeCtrl& tree, const wxTreeItemId& tableItem)
{
    if (!tableItem.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(tableItem, cookie); item.IsOk();
         item = tree.GetNextChild(tableItem, cookie))
    {
        // emplace keeps the first of equal names.
        if (const auto* column = dynamic_cast<const TableColumn*>(tree.GetItemData(item)))
        {
            byName.emplace(column->column, item);
            byFoldedName.emplace(folded(column->column), item);
        }
    }
}

wxTreeItemId ColumnItemIndex::find(const wxString& name, bool exact) const
{
    const auto& names = exact ? byName : byFoldedName;
    const auto found = names.find(exact ? name : folded(name));
    return found == names.end() ? wxTreeItemId() : found->second;
}

wxString ColumnItemIndex::folded(const wxString& name)
{
    wxString result;
    result.reserve(name.length());
    for (wxString::const_iterator it = name.begin(); it != name.end(); ++it)
        result += wxUniChar(wxUint32(std::towlower(wint_t((*it).GetValue()))));
    return result;
}
