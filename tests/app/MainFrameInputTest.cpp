// The main frame's input methods: analysis into its own input tree and the run's
// record loops over the settings it holds.
#include "../model/InputTreeFixture.h"

#include "app/MainFrame.h"
#include "engine/InputRecord.h"
#include "model/NodeData.h"

using namespace input_tree_test;

namespace
{
// Notes the mapped values of each record as "ID|NAME"; turns down the record of one id.
class CollectingProcessor : public RecordProcessor
{
public:
    CollectingProcessor(std::vector<wxString>& seen, const wxString& rejectedId)
        : seen(seen), rejectedId(rejectedId) {}
    void prepare(const wxString&) override {}
    bool process(InputRecord& record) override
    {
        wxString line, value;
        for (NodeData* column : columns)
            line += (line.empty() ? "" : "|") + (record.getValue(column, value) ? value : "-");
        seen.push_back(line);
        record.getValue(columns.at(0), value);
        return value != rejectedId;
    }

private:
    std::vector<wxString>& seen;
    wxString rejectedId;
};
} // namespace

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

    // Mapped: the frame's loop reads its own input file through its own tree, hands
    // every data record (not the names line) to the record node's processor, and
    // counts those the processor took.
    NodeData* recordNode = frame->getNodeData(record);
    recordNode->dbName = "PEOPLE";
    std::vector<wxString> seen;
    auto processor = std::make_unique<CollectingProcessor>(seen, "2");
    for (wxTreeItemId column = tree->GetFirstChild(record, cookie); column.IsOk();
         column = tree->GetNextChild(record, cookie))
    {
        NodeData* node = frame->getNodeData(column);
        node->dbName = node->name;
        processor->addColumn(node);
    }
    ProcessorMap processors;
    processors[recordNode] = std::move(processor);
    EXPECT_EQ(2, frame->importCsvFile(processors, nullptr)) << "the rejected record is not counted";
    EXPECT_EQ((std::vector<wxString>{"1|Ann", "2|Bob", "3|Carl"}), seen);
    frame->Destroy();
}
