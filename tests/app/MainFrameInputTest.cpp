// The main frame's input methods: analysis into its own input tree and the run's
// record loops over the settings it holds.
#include "../model/InputTreeFixture.h"

#include "app/MainFrame.h"
#include "model/NodeData.h"

using namespace input_tree_test;

TEST(MainFrameInput, AnalysisFillsTheFramesTreeAndLoopsReadItsInputFile)
{
    const std::string path = writeFile("ID,NAME\n1,Ann\n2,Bob\n3,Carl\n", "people.csv");
    MainFrame* frame = new MainFrame();
    frame->getSettings() = csvSettings(path, true);
    ASSERT_TRUE(frame->analyzeCsvInput(wxString::FromUTF8(path)));

    wxTreeCtrl* tree = frame->getInputTree();
    wxTreeItemIdValue cookie;
    wxTreeItemId record = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(record.IsOk());
    EXPECT_EQ(2u, tree->GetChildrenCount(record, false));
    EXPECT_EQ(4u, frame->getLongestNodeName());

    NodeData* made = frame->createDefaultNode("X");
    EXPECT_TRUE(made->treatEmptyAsNull);
    EXPECT_EQ("%Y-%m-%d", made->dateFormat);
    delete made;

    ProcessorMap none;  // nothing mapped: nothing read, nothing imported
    EXPECT_EQ(0, frame->importCsvFile(none, nullptr));
    frame->Destroy();
}
