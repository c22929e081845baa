// The boxes the comparer raises belong to the comparer window. Its modal run disables
// every other window, the main frame too: a box over a disabled window is neither
// painted nor brought back over the comparer when it closes.
#include "ComparedTables.h"
#include "MessageBoxCapture.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/frame.h>

#include <stdexcept>

#include "comparer/CompareDialog.h"
#include "comparer/ComparePanel.h"
#include "comparer/DataGrid.h"
#include "engine/CompareProcessorFactory.h"
#include "toolkit/AdvancedMessageDialog.h"

namespace
{
// Answers the write-back's row prompt with "&Rollback" and records its parent.
class ExpectRowPrompt : public wxExpectModalBase<AdvancedMessageDialog, ExpectRowPrompt>
{
public:
    explicit ExpectRowPrompt(wxWindow*& parent) : parent(&parent) {}

protected:
    int OnInvoked(AdvancedMessageDialog* dlg) const override
    {
        *parent = dlg->GetParent();
        return wxCANCEL;
    }

private:
    wxWindow** parent;
};

// The program as a compare run leaves it: the main frame, the application's top
// window, disabled below the shown comparer, whose one tab compares a table whose
// trigger refuses every update.
class ComparerBoxesTest : public ::testing::Test
{
protected:
    ComparerBoxesTest()
        : db({"create table guarded (id integer not null primary key, v varchar(10))",
              "insert into guarded values (1, 'old')",
              "create exception refused 'Changes are refused here'",
              "create trigger guarded_bu for guarded before update as begin exception refused; end"}),
          guarded("GUARDED", {{"ID", true}, {"V"}})
    {
        mainFrame = new wxFrame(nullptr, wxID_ANY, "main");
        mainFrame->Show();
        wxTheApp->SetTopWindow(mainFrame);
        comparer = new CompareDialog(mainFrame);
        CompareProcessorFactory factory(CompareRecordProcessor(false, true, true, false),
                                        &comparer->getResultStores());
        delete factory.create(guarded.tableNode());
        guarded.compare(*comparer->getResultStores()[guarded.tableNode()], {{"1", "new"}}, false);
        comparer->createResultPages();
        panel = dynamic_cast<ComparePanel*>(comparer->getNotebook()->GetPage(0));
        comparer->Show();
        mainFrame->Disable();
    }
    ~ComparerBoxesTest() override
    {
        delete comparer;
        wxTheApp->SetTopWindow(nullptr);
        delete mainFrame;
    }

    ComparerDatabase db;
    ComparedTable guarded;
    wxFrame* mainFrame = nullptr;
    CompareDialog* comparer = nullptr;
    ComparePanel* panel = nullptr;
};
} // namespace

TEST_F(ComparerBoxesTest, EveryBoxBelongsToTheComparerWindow)
{
    ASSERT_TRUE(panel);
    DataGrid* grid = panel->getGrid();
    ASSERT_EQ(2, grid->GetNumberRows());
    struct Case
    {
        const char* what;
        const char* caption;  // empty: the row prompt
        std::function<void()> act;
    } cases[] = {
        {"an update of the cursor cell refused by a trigger", "Database Error",
         [&] {
             grid->ClearSelection();
             grid->SetGridCursor(0, 1);
             panel->updateChosenCells();
         }},
        {"an update of chosen rows refused by a trigger", "",
         [&] {
             grid->SelectRow(0);
             grid->SelectRow(1, true);
             panel->updateChosenCells();
         }},
        {"a failure that is not the engine's", "Unexpected Error",
         [&] { WriteBackMessageBoxes(panel).showCommandFailed(std::runtime_error("lost")); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxWindow* parent = nullptr;
        if (*c.caption)
        {
            ShownMessageBox shown;
            wxTEST_DIALOG(c.act(), CaptureMessageBox(shown));
            EXPECT_EQ(c.caption, shown.caption);
            parent = shown.parent;
        }
        else
        {
            wxTEST_DIALOG(c.act(), ExpectRowPrompt(parent));
        }
        // A message box is made over the top-level window of the parent it is given.
        EXPECT_EQ(static_cast<wxWindow*>(comparer), wxGetTopLevelParent(parent));
    }
    EXPECT_EQ(std::vector<std::string>{"old"}, db.query("select v from guarded"));
}
