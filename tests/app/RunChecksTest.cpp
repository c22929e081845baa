// The checks before a run: duplicate mappings among a record node's value nodes and
// character columns shorter than their input, and what the run command makes of them.
#include "AppDatabase.h"
#include "InputTreeFixture.h"
#include "ScriptedRunDialogs.h"

#include "app/CommandIds.h"
#include "database/FRError.h"
#include "engine/ImportOptionsDialog.h"
#include "toolkit/AdvancedMessageDialog.h"

namespace
{
class RunChecksTest : public InputTreeFixture
{
protected:
    void SetUp() override
    {
        InputTreeFixture::SetUp();
        frame->setRunDialogs(std::make_unique<ScriptedRunDialogs>(script));
    }

    wxTreeItemId mapped(const wxTreeItemId& parent, const wxString& name, const wxString& dbName,
                        const std::vector<wxString>& values = {})
    {
        const wxTreeItemId item = add(parent, valueNode(name, values));
        nodeOf(item)->setDbName(dbName, false);
        return item;
    }

    // rec -> T with a (5 characters into VARCHAR(5)), b (6 into VARCHAR(5)), c (11 into
    // INTEGER), and the nested record node sub -> table A, named like column A of T,
    // with x (3 characters into VARCHAR(2)).
    void buildTree()
    {
        rec = mapped(root, "rec", "T");
        mapped(rec, "a", "A", {"12345"});
        mapped(rec, "b", "B", {"123456"});
        mapped(rec, "c", "C", {"12345678901"});
        sub = mapped(rec, "sub", "A");
        mapped(sub, "x", "X", {"abc"});
    }

    RunScript script;
    wxTreeItemId rec, sub;
};

const std::vector<std::string> schema = {
    "create table T (A varchar(5), B varchar(5), C integer)", "create table A (X varchar(2))"};
} // namespace

TEST_F(RunChecksTest, ShortColumnsAreListedInTreeOrder)
{
    AppDatabase db(schema);
    frame->loadDatabaseTree(nullptr, wxString());
    buildTree();
    EXPECT_EQ("T.B\r\nA.X\r\n", frame->checkMappings(root, wxTreeItemId()));

    for (bool answer : {true, false})
    {
        script = RunScript();
        script.truncationAnswer = answer;
        EXPECT_EQ(answer, frame->confirmTruncation());
        EXPECT_EQ(std::vector<std::string>{"truncation: T.B\r\nA.X\r\n"}, script.log);
    }
}

TEST_F(RunChecksTest, ADuplicateValueNodeStopsBeforeTheOptions)
{
    AppDatabase db(schema);
    frame->loadDatabaseTree(nullptr, wxString());
    buildTree();
    mapped(rec, "d", "B");
    EXPECT_THROW(frame->checkMappings(root, wxTreeItemId()), FRError);
    script = RunScript();
    EXPECT_FALSE(frame->confirmTruncation());
    EXPECT_EQ(std::vector<std::string>{"duplicate: T.B b d"}, script.log);

    // The run command stops there: the options dialog would fail the test.
    script = RunScript();
    wxCommandEvent run(wxEVT_MENU, ID_RUN_DATA_IMPORT);
    frame->OnRunDataImport(run);
    EXPECT_EQ(std::vector<std::string>{"duplicate: T.B b d"}, script.log);
}

TEST_F(RunChecksTest, NothingToCheckAndCancelledOptionsRunNothing)
{
    tree->DeleteAllItems();
    EXPECT_TRUE(frame->confirmTruncation());

    AppDatabase db(schema);
    frame->loadDatabaseTree(nullptr, wxString());
    root = tree->AddRoot("root");
    const wxTreeItemId t = mapped(root, "rec", "T");
    mapped(t, "a", "A", {"12345"});
    EXPECT_TRUE(frame->confirmTruncation());
    wxCommandEvent run(wxEVT_MENU, ID_RUN_DATA_IMPORT);
    wxTEST_DIALOG(frame->OnRunDataImport(run), wxExpectDismissableModal<ImportOptionsDialog>(wxID_CANCEL));
    EXPECT_EQ(0, script.progressWindows);
    EXPECT_EQ(std::vector<std::string>{}, script.log);
}

TEST_F(RunChecksTest, TheTruncationWarningContinuesOnlyOnContinue)
{
    // The dialog ends with the result of the button pressed: wxOK for "&Continue",
    // wxCANCEL for "&Stop" and for the close box.
    class Press : public wxExpectModalBase<AdvancedMessageDialog, Press>
    {
    public:
        explicit Press(int result) : result(result) {}

    protected:
        int OnInvoked(AdvancedMessageDialog*) const override { return result; }

    private:
        int result;
    };
    RunDialogs boxes;
    wxTEST_DIALOG(EXPECT_TRUE(boxes.confirmTruncation(frame, "T.B\r\n")), Press(wxOK));
    wxTEST_DIALOG(EXPECT_FALSE(boxes.confirmTruncation(frame, "T.B\r\n")), Press(wxCANCEL));
}

// A fixed value is measured as given, a link as its master's values are stored (trimmed
// here), and a column of NONE by the bytes the UTF8 connection sends: "abcd" and an
// accented letter take six.
TEST_F(RunChecksTest, FixedValuesAndLinksAreMeasuredAsTheRunStoresThem)
{
    AppDatabase db({"create table V (F varchar(5), N varchar(5) character set NONE, "
                    "L varchar(3))"});
    frame->loadDatabaseTree(nullptr, wxString());
    NodeData* master = valueNode("m", {"  abc ", "de"});
    master->trim = true;
    add(root, master);
    rec = mapped(root, "rec", "V");
    for (const char* column : {"F", "N"})
    {
        NodeData* fixed = valueNode(column);
        fixed->type = ntVirtualValue;
        fixed->virtualValue = wxString::FromUTF8("abcd\xC3\xA9");
        fixed->setDbName(column, false);
        add(rec, fixed);
    }
    NodeData* link = new NodeData(master);
    link->name = "l";
    link->setDbName("L", false);
    add(rec, link);
    EXPECT_EQ("V.N\r\n", frame->checkMappings(root, wxTreeItemId()));
}
