// The data comparer window as a comparison uses it: its map of row stores filled
// through the compare factory, a tab per compared table, and closing tabs.
#include "ComparedTables.h"

#include <wx/aui/auibook.h>

#include "comparer/CompareDialog.h"
#include "comparer/ComparePanel.h"
#include "comparer/DataGrid.h"
#include "engine/CompareProcessorFactory.h"
#include "model/NodeData.h"

namespace
{
// Closes a tab as its close button does: the page-close event, then the page goes
// unless the event was vetoed.
void closeTab(wxAuiNotebook* notebook, size_t index)
{
    wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_PAGE_CLOSE, notebook->GetId());
    event.SetSelection(int(index));
    event.SetEventObject(notebook);
    if (!notebook->GetEventHandler()->ProcessEvent(event) || event.IsAllowed())
        notebook->DeletePage(index);
}
} // namespace

TEST(CompareDialog, HoldsTheStoresAndShowsAPagePerTable)
{
    NodeData people("people", false, false, "", "", "", "."), orders("orders", false, false, "", "", "", ".");
    people.setDbName("PEOPLE", false);
    orders.setDbName("ORDERS", false);

    auto* dialog = new CompareDialog(nullptr);
    EXPECT_EQ("Compare data", dialog->GetTitle());
    EXPECT_EQ(wxSize(780, 550), dialog->GetSize());
    EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(dialog->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(dialog->getResultStores().empty());

    // The run fills the map through the factory, which may also drop an entry again.
    CompareProcessorFactory factory(CompareRecordProcessor(false, true, true, false),
                                    &dialog->getResultStores());
    NodeData* nodes[] = {&people, &orders};
    for (NodeData* node : nodes)
        delete factory.create(node);
    EXPECT_EQ(2u, dialog->getResultStores().size());

    dialog->createResultPages();
    wxAuiNotebook* notebook = dialog->getNotebook();
    ASSERT_EQ(2u, notebook->GetPageCount());
    // In the map's order (by node, not by name), titled with the tables' names.
    const bool peopleFirst = &people < &orders;
    EXPECT_EQ(peopleFirst ? "PEOPLE" : "ORDERS", notebook->GetPageText(0));
    EXPECT_EQ(peopleFirst ? "ORDERS" : "PEOPLE", notebook->GetPageText(1));
    EXPECT_TRUE(dynamic_cast<ComparePanel*>(notebook->GetPage(0)));
    delete dialog;  // its tabs first, then the stores
}

TEST(CompareDialog, AnEmptyMapGivesAnEmptyNotebook)
{
    CompareDialog dialog(nullptr);
    dialog.createResultPages();
    EXPECT_EQ(0u, dialog.getNotebook()->GetPageCount());
}

TEST(CompareDialog, ClosingTheLastTabClosesTheWindow)
{
    ComparerDatabase db({"create table a (id integer not null primary key, v varchar(5))",
                         "create table b (id integer not null primary key, v varchar(5))",
                         "insert into a values (1, 'x')", "insert into b values (1, 'y')"});
    ComparedTable a("A", {{"ID", true}, {"V"}}), b("B", {{"ID", true}, {"V"}});
    auto* dialog = new CompareDialog(nullptr);
    // Two table nodes, as the compare run registers them.
    CompareProcessorFactory factory(CompareRecordProcessor(false, true, true, true),
                                    &dialog->getResultStores());
    delete factory.create(a.tableNode());
    delete factory.create(b.tableNode());
    a.compare(*dialog->getResultStores()[a.tableNode()], {{"1", "x"}, {"2", "z"}});
    b.compare(*dialog->getResultStores()[b.tableNode()], {{"1", "x"}});
    dialog->createResultPages();
    wxAuiNotebook* notebook = dialog->getNotebook();
    ASSERT_EQ(2u, notebook->GetPageCount());

    // The modal run itself belongs to the toolkit: what the window decides is to close
    // itself when its last tab goes, which ends a modal run with Cancel.
    int closeRequests = 0;
    dialog->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++closeRequests;
        EXPECT_TRUE(event.CanVeto());
    });
    closeTab(notebook, 0);
    EXPECT_EQ(0, closeRequests) << "a tab remains";
    EXPECT_EQ(1u, notebook->GetPageCount());
    closeTab(notebook, 0);
    EXPECT_EQ(1, closeRequests);
    EXPECT_EQ(0u, notebook->GetPageCount());
    // A closed tab's grid has emptied its store; the store itself stays in the map.
    EXPECT_EQ(2u, dialog->getResultStores().size());
    EXPECT_EQ(0, dialog->getResultStores()[a.tableNode()]->getRowCount());
    delete dialog;
}
