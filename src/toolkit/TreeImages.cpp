/*
 * Builds the tree image list from the embedded XPM pictures, in the order given by the TreeImage
 * enum.
 */
#include "toolkit/TreeImages.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include "../../resources/tree_root.xpm"
#include "../../resources/tree_table.xpm"
#include "../../resources/tree_column.xpm"
#include "../../resources/tree_key.xpm"
#include "../../resources/tree_virtual.xpm"
#include "../../resources/tree_link.xpm"

void assignTreeImageList(wxTreeCtrl* tree)
{
    // In TreeImage order: the index in this table is the image number.
    static const char* const* const pictures[] = {
        tree_root_xpm, tree_table_xpm, tree_column_xpm,
        tree_key_xpm, tree_virtual_xpm, tree_link_xpm,
    };

    // The list holds 16x16 images with masks and starts with room for one.
    auto* images = new wxImageList(16, 16, true, 1);
    for (const char* const* picture : pictures)
    {
        wxBitmap bitmap(picture);
        if (!bitmap.IsOk())
            continue;
        wxIcon icon;
        icon.CopyFromBitmap(bitmap);
        images->Add(icon);
    }
    // The tree takes ownership and deletes the list.
    tree->AssignImageList(images);
}
