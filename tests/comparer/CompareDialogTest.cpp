// The data comparer window as a comparison uses it: its map of row stores and a page
// per compared table.
#include "TestHarness.h"

#include <wx/aui/auibook.h>

#include "comparer/CompareDialog.h"
#include "engine/CompareProcessorFactory.h"
#include "model/NodeData.h"

TEST(CompareDialog, HoldsTheStoresAndShowsAPagePerTable)
{
    NodeData people("people", false, false, "", "", "", "."), orders("orders", false, false, "", "", "", ".");
    people.setDbName("PEOPLE", false);
    orders.setDbName("ORDERS", false);

    auto* dialog = new CompareDialog(nullptr);
    EXPECT_EQ("Compare data", dialog->GetTitle());
    EXPECT_EQ(wxSize(780, 550), dialog->GetSize());
    EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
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
    // In the map's order, titled with the tables' names.
    const bool peopleFirst = &people < &orders;
    EXPECT_EQ(peopleFirst ? "PEOPLE" : "ORDERS", notebook->GetPageText(0));
    EXPECT_EQ(peopleFirst ? "ORDERS" : "PEOPLE", notebook->GetPageText(1));
    dialog->Destroy();  // frees the stores
}
