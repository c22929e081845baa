// The record prompt: what it lists, how its answers are remembered per kind of
// problem, and that "&Stop" ends the run.
#include "RecordPromptExpectation.h"

#include <algorithm>
#include <memory>

#include "engine/InputRecord.h"
#include "engine/StopImportException.h"
#include "model/NodeData.h"

namespace
{
class RecordPromptTest : public ::testing::Test
{
protected:
    void SetUp() override { resetRecordErrorAnswers(); }

    NodeData* node(const wxString& dbName, bool key = false)
    {
        nodes.push_back(std::make_unique<NodeData>("in", false, false, "", "", "", "."));
        nodes.back()->setDbName(dbName, key);
        return nodes.back().get();
    }

    int ask(const wxString& kind, bool keysOnly = false, bool allowSetNull = false)
    {
        return askRecordError(record, "message", kind, keysOnly, allowSetNull);
    }

    std::vector<std::unique_ptr<NodeData>> nodes;
    InputRecord record;
};
} // namespace

TEST_F(RecordPromptTest, ListsTheRecordsMappedColumns)
{
    NodeData* key = node("ID", true);
    NodeData* name = node("NAME");
    node("NOTE");  // mapped, but no value in this record: no row
    NodeData* unmapped = node("");
    NodeData* table = node("PEOPLE");
    record.setValue(key, "1");
    record.setValue(name, "Ann");
    record.setValue(unmapped, "x");
    record.setRecordNodeValue(table, "text of the record element");

    ShownRecordPrompt all, keys;
    int answer = 0;
    wxTEST_DIALOG(answer = ask("RECORD_FAIL"), wxExpectModal<RecordDialog>(wxID_OK).into(all));
    EXPECT_EQ(wxID_OK, answer);
    EXPECT_EQ("message", all.message);
    std::sort(all.rows.begin(), all.rows.end());  // any stable order will do
    const std::vector<std::pair<wxString, wxString>> expected{{"ID", "1"}, {"NAME", "Ann"}};
    EXPECT_EQ(expected, all.rows);
    EXPECT_FALSE(all.offersSetNull);

    wxTEST_DIALOG(ask("RECORD_EXISTS", true, true), wxExpectModal<RecordDialog>(wxID_OK).into(keys));
    ASSERT_EQ(1u, keys.rows.size());
    EXPECT_EQ("ID", keys.rows[0].first);
    EXPECT_TRUE(keys.offersSetNull);
}

TEST_F(RecordPromptTest, ManyColumnsAreAllListed)
{
    for (int i = 0; i < 30; ++i)
        record.setValue(node(wxString::Format("C%02d", i)), wxString::Format("%d", i));
    ShownRecordPrompt shown;
    wxTEST_DIALOG(ask("RECORD_FAIL"), wxExpectModal<RecordDialog>(wxID_OK).into(shown));
    EXPECT_EQ(30u, shown.rows.size());
}

TEST_F(RecordPromptTest, AnswerIsRememberedPerKindUntilReset)
{
    record.setValue(node("ID", true), "1");

    // Kept ticked: asked again.
    wxTEST_DIALOG(ask("RECORD_EXISTS"), wxExpectModal<RecordDialog>(wxID_OK));
    // Cleared: remembered for this kind only.
    wxTEST_DIALOG(EXPECT_EQ(wxID_APPLY, ask("INVALID_VALUE", false, true)),
                  wxExpectModal<RecordDialog>(wxID_APPLY).keepAlwaysShow(false));
    EXPECT_EQ(wxID_APPLY, ask("INVALID_VALUE", false, true)) << "no window";
    EXPECT_EQ(wxID_APPLY, ask("INVALID_VALUE", false, true));
    wxTEST_DIALOG(ask("RECORD_EXISTS"), wxExpectModal<RecordDialog>(wxID_OK).keepAlwaysShow(false));
    EXPECT_EQ(wxID_OK, ask("RECORD_EXISTS"));

    resetRecordErrorAnswers();
    wxTEST_DIALOG(ask("INVALID_VALUE", false, true), wxExpectModal<RecordDialog>(wxID_OK));
}

TEST_F(RecordPromptTest, StopEndsTheRunAndIsNeverRemembered)
{
    record.setValue(node("ID", true), "1");
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        bool stopped = false;
        wxTEST_DIALOG(
            try { ask("RECORD_FAIL"); } catch (const StopImportException& e) {
                stopped = e.getMessage().empty();
            },
            wxExpectModal<RecordDialog>(wxID_CANCEL).keepAlwaysShow(false));
        EXPECT_TRUE(stopped);
    }
}
