// The shared tree pictures: six per tree, in the fixed order, each 16x16 with a
// transparent background.
#include "TestHarness.h"

#include "toolkit/TreeImages.h"

#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <cstdlib>

namespace
{
struct ExpectedPicture
{
    int image;
    int x, y;                 // a pixel that carries the picture's colour
    unsigned char r, g, b;    // that colour, within a tolerance
};

bool near(unsigned char a, unsigned char b) { return std::abs(int(a) - int(b)) <= 40; }
} // namespace

TEST(TreeImages, EachTreeGetsItsOwnListOfSixPicturesInOrder)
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

    // Root grey, table header green, column green, key gold, virtual purple, link red.
    const ExpectedPicture expected[] = {
        {treeImageRoot, 6, 7, 0xA8, 0xA8, 0xA8},
        {treeImageTable, 2, 3, 0x40, 0xB0, 0x40},
        {treeImageColumn, 7, 7, 0x30, 0xC0, 0x30},
        {treeImagePrimaryKey, 7, 9, 0xF0, 0xC0, 0x20},
        {treeImageVirtual, 7, 7, 0xA0, 0x40, 0xD0},
        {treeImageMasterLink, 7, 7, 0xE0, 0x20, 0x20},
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.image);
        wxImage picture = list->GetBitmap(e.image).ConvertToImage();
        EXPECT_EQ(16, picture.GetWidth());
        EXPECT_EQ(16, picture.GetHeight());
        EXPECT_TRUE(picture.IsTransparent(0, 0)) << "corner should be transparent";
        EXPECT_FALSE(picture.IsTransparent(e.x, e.y));
        EXPECT_TRUE(near(e.r, picture.GetRed(e.x, e.y)) && near(e.g, picture.GetGreen(e.x, e.y))
                    && near(e.b, picture.GetBlue(e.x, e.y)))
            << int(picture.GetRed(e.x, e.y)) << "," << int(picture.GetGreen(e.x, e.y)) << ","
            << int(picture.GetBlue(e.x, e.y));
    }

    // The column dot is 6 pixels across, centred.
    wxImage column = list->GetBitmap(treeImageColumn).ConvertToImage();
    int across = 0;
    for (int x = 0; x < 16; ++x)
        across += column.IsTransparent(x, 7) ? 0 : 1;
    EXPECT_EQ(6, across);

    frame->Destroy();
}
