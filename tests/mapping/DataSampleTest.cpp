// The data sample window: one column per value column of the table node, the sampled
// values row by row, a window that goes when it is closed, and the keys and clicks its
// grid ignores without a current cell.
#include "GridGestures.h"
#include "MappingFixture.h"
#include "WindowPixels.h"

#include "mapping/DataSampleWindow.h"

#include <wx/app.h>
#include <wx/grid.h>

namespace
{
class DataSampleTest : public MappingFixture
{
protected:
    // The data sample windows the frame holds, newest last.
    std::vector<DataSampleWindow*> windows()
    {
        std::vector<DataSampleWindow*> found;
        for (wxWindow* child : frame->GetChildren())
            if (auto* window = dynamic_cast<DataSampleWindow*>(child))
                if (!wxTheApp->IsScheduledForDestruction(window))
                    found.push_back(window);
        return found;
    }
    DataSampleWindow* show(const wxTreeItemId& item)
    {
        tree->SelectItem(item);
        frame->OnShowDataSample(command);
        return windows().empty() ? nullptr : windows().back();
    }
    std::vector<wxString> columnLabels(wxGrid* grid)
    {
        std::vector<wxString> labels;
        for (int c = 0; c < grid->GetNumberCols(); ++c)
            labels.push_back(grid->GetColLabelValue(c));
        return labels;
    }
};

std::vector<wxString> numbered(const wxString& prefix, int count)
{
    std::vector<wxString> values;
    for (int i = 1; i <= count; ++i)
        values.push_back(prefix + wxString::Format("%d", i));
    return values;
}
} // namespace

TEST_F(DataSampleTest, OneColumnPerValueColumnAndTheSamplesRowByRow)
{
    const wxTreeItemId orders = add(root, recordNode("orders", 25));
    const wxTreeItemId few = add(orders, valueNode("few", {"a", "", "b", "c", "d", "e"}));
    add(orders, valueNode("many", numbered("m", 21)));
    NodeData* virtualNode = valueNode("virtual");
    virtualNode->type = ntVirtualValue;
    virtualNode->virtualValue = "x";
    add(orders, virtualNode);
    auto* link = new NodeData(nodeOf(few));
    link->name = "link";
    add(orders, link);
    const wxTreeItemId nested = add(orders, recordNode("lines", 1));
    add(nested, valueNode("qty", {"1"}));
    add(orders, valueNode("long", {wxString('z', 150)}));

    // From a leaf, the whole table node is shown.
    DataSampleWindow* window = show(few);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("Data sample from: orders", window->GetTitle());
    EXPECT_TRUE(window->IsShown());
    EXPECT_FALSE(window->IsModal());
    wxGrid* grid = window->getGrid();
    EXPECT_EQ((std::vector<wxString>{"few", "many", "link", "long"}), columnLabels(grid));
    ASSERT_EQ(20, grid->GetNumberRows());
    EXPECT_EQ("a", grid->GetCellValue(0, 0));
    EXPECT_EQ("b", grid->GetCellValue(1, 0));  // blank values are no samples
    EXPECT_EQ("", grid->GetCellValue(5, 0));
    EXPECT_EQ("m20", grid->GetCellValue(19, 1));
    EXPECT_EQ("a", grid->GetCellValue(0, 2));  // a link shows its master's samples
    EXPECT_EQ(100u, grid->GetCellValue(0, 3).length());
    EXPECT_FALSE(grid->IsEditable());
}

TEST_F(DataSampleTest, ColumnsWithoutSamplesAndVirtualOnlyNodes)
{
    const wxTreeItemId empty = add(root, recordNode("empty", 3));
    add(empty, valueNode("a", {"", " "}));
    add(empty, valueNode("b"));
    DataSampleWindow* window = show(empty);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(2, window->getGrid()->GetNumberCols());
    EXPECT_EQ(0, window->getGrid()->GetNumberRows());

    const wxTreeItemId virtualOnly = add(root, recordNode("virtual", 3));
    NodeData* virtualNode = valueNode("v");
    virtualNode->type = ntVirtualNull;
    add(virtualOnly, virtualNode);
    window = show(virtualOnly);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(0, window->getGrid()->GetNumberCols());
    EXPECT_EQ(0, window->getGrid()->GetNumberRows());

    tree->Unselect();
    const size_t before = windows().size();
    frame->OnShowDataSample(command);
    EXPECT_EQ(before, windows().size());
}

TEST_F(DataSampleTest, SelectionKeysAndClicksWithoutACurrentCellDoNothing)
{
    std::unique_ptr<NodeData> blank(valueNode("blank", {"", " "}));
    std::unique_ptr<NodeData> full(valueNode("full", {"1", "2"}));
    std::unique_ptr<DataSampleWindow> window;
    // Built, not shown: a shown grid with rows takes a current cell when first painted.
    const auto freshGrid = [&](const NodeData* column) -> wxGrid& {
        window = std::make_unique<DataSampleWindow>(frame, "sample",
                                                    std::vector<const NodeData*>{column});
        testing_support::dropCurrentCell(*window->getGrid());
        return *window->getGrid();
    };
    testing_support::expectGesturesDoNothing(
        "data sample", false, [&]() -> wxGrid& { return freshGrid(blank.get()); });
    testing_support::expectGesturesDoNothing(
        "data sample", true, [&]() -> wxGrid& { return freshGrid(full.get()); });
}

TEST_F(DataSampleTest, EachCallOpensAWindowThatGoesWhenClosed)
{
    const wxTreeItemId orders = add(root, recordNode("orders", 1));
    add(orders, valueNode("a", {"1"}));
    DataSampleWindow* first = show(orders);
    DataSampleWindow* second = show(orders);
    ASSERT_NE(nullptr, first);
    EXPECT_NE(first, second);
    EXPECT_EQ(2u, windows().size());
    // Its close box only hid a modeless dialog: this one is destroyed with its grid.
    first->Close();
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(first));
    EXPECT_EQ((std::vector<DataSampleWindow*>{second}), windows());
}

TEST_F(DataSampleTest, FirstSizeIsThatOfTheEmptyGridWhateverTheData)
{
    const wxTreeItemId small = add(root, recordNode("small", 1));
    add(small, valueNode("a", {"1"}));
    const wxTreeItemId wide = add(root, recordNode("wide", 20));
    for (int c = 0; c < 12; ++c)
        add(wide, valueNode(wxString::Format("a rather long column name %d", c),
                            numbered(wxString('w', 60), 20)));
    DataSampleWindow* smallWindow = show(small);
    DataSampleWindow* wideWindow = show(wide);
    ASSERT_NE(nullptr, smallWindow);
    ASSERT_NE(nullptr, wideWindow);
    // Also once the toolkit has dealt with the windows' first showing.
    settleWindows();
    EXPECT_EQ(smallWindow->GetSize(), wideWindow->GetSize());

    // Room for 9 columns and 20 rows of the grid's default sizes.
    const wxGrid* grid = smallWindow->getGrid();
    const wxSize client = smallWindow->GetClientSize();
    EXPECT_GE(client.x, 9 * grid->GetDefaultColSize() + grid->GetRowLabelSize());
    EXPECT_GE(client.y, 20 * grid->GetDefaultRowSize() + grid->GetColLabelSize());
}
