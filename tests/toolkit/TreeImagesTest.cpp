// The shared tree pictures: six per tree, in their own list for each tree, each
// 16x16, and no two alike, so that every kind of item can be told from the others.
#include "PicturePixels.h"
#include "TestHarness.h"

#include "toolkit/TreeImages.h"

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

TEST(TreeImages, EachTreeGetsItsOwnListOfSixDistinctPictures)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "trees");
    auto* first = new wxTreeCtrl(frame, wxID_ANY);
    auto* second = new wxTreeCtrl(frame, wxID_ANY);
    assignTreeImageList(first);
    assignTreeImageList(second);

    ASSERT_NE(nullptr, first->GetImageList());
    ASSERT_NE(nullptr, second->GetImageList());
    EXPECT_NE(first->GetImageList(), second->GetImageList());

    wxImageList* list = first->GetImageList();
    ASSERT_EQ(6, list->GetImageCount());
    const int kinds[] = {treeImageRoot, treeImageTable, treeImageColumn, treeImagePrimaryKey,
                         treeImageVirtual, treeImageMasterLink};
    std::vector<std::string> seen;
    for (int kind : kinds)
    {
        SCOPED_TRACE(kind);
        const wxBitmap picture = list->GetBitmap(kind);
        EXPECT_EQ(wxSize(16, 16), picture.GetSize());
        const std::string pixels = picturePixels(picture);
        for (const std::string& earlier : seen)
            EXPECT_NE(earlier, pixels) << "two kinds of item look alike";
        seen.push_back(pixels);
        // The second tree shows the same picture for the same kind.
        EXPECT_EQ(pixels, picturePixels(second->GetImageList()->GetBitmap(kind)));
    }
    frame->Destroy();
}
