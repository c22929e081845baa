#pragma once

class wxTreeCtrl;

// The six pictures shared by every tree of the program (input tree, database tree,
// the mapping dialogs' trees), so that one image number means one kind of item
// everywhere.
enum TreeImage
{
    treeImageRoot = 0,      // the database, or an item without data
    treeImageTable = 1,     // a table, or an input node with children
    treeImageColumn = 2,    // a plain column
    treeImagePrimaryKey = 3,
    treeImageVirtual = 4,   // a virtual column
    treeImageMasterLink = 5 // a link to a master column
};

// Builds a fresh list of the six 16x16 pictures and hands it to the tree, which
// deletes it with itself. Call once per tree.
void assignTreeImageList(wxTreeCtrl* tree);
