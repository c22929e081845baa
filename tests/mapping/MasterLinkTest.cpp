// Master links of nested XML: the candidates the dialog offers, its automatic title,
// the link the command adds, and a detail table filled through a link and a virtual
// column after the project was saved and loaded again.
#include "../model/InputTreeFixture.h"
#include "MappingFixture.h"
#include "MessageBoxCapture.h"

#include "mapping/MasterColumnDialog.h"
#include "mapping/VirtualColumnDialog.h"
#include "toolkit/TreeImages.h"

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace
{
class MasterLinkTest : public MappingFixture
{
protected:
    // root: a, b (values), group (table node: g1, g2 (values), v (virtual), detail
    // (table node: d1), other (table node: o1)).
    void build()
    {
        a = add(root, valueNode("a"));
        b = add(root, valueNode("b"));
        group = add(root, recordNode("group", 2));
        g1 = add(group, valueNode("g1"));
        g2 = add(group, valueNode("g2"));
        // The virtual leaf is left out of the dialog's master tree, which lists g1 and g2 but not
        // v, detail or other.
        NodeData* virtualNode = valueNode("v");
        virtualNode->type = ntVirtualValue;
        add(group, virtualNode);
        detail = add(group, recordNode("detail", 3));
        d1 = add(detail, valueNode("d1"));
        // other is held only in a local because no test selects it; it merely must not show up
        // among the candidates.
        const wxTreeItemId other = add(group, recordNode("other", 1));
        add(other, valueNode("o1"));
    }

    // The master tree as indented lines, "*" marking the selected item.
    std::vector<std::string> shape(wxTreeCtrl* masterTree)
    {
        std::vector<std::string> lines;
        // This is a std::function rather than a plain lambda because the walk calls itself. Each
        // level adds two spaces, so group's children read "    g1".
        std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& item, int depth) {
            lines.push_back(std::string(size_t(depth) * 2, ' ')
                            + masterTree->GetItemText(item).utf8_string()
                            + (masterTree->GetSelection() == item ? "*" : ""));
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = masterTree->GetFirstChild(item, cookie); c.IsOk();
                 c = masterTree->GetNextChild(item, cookie))
                walk(c, depth + 1);
        };
        walk(masterTree->GetRootItem(), 0);
        return lines;
    }

    // Selects the first item, in depth-first order, whose label equals text. Because ASSERT_TRUE
    // only returns from this helper, a missing label fails the test while the calling lambda
    // carries on.
    void selectInMasterTree(MasterColumnDialog* d, const std::string& text)
    {
        wxTreeCtrl* masterTree = d->getMasterTree();
        std::function<wxTreeItemId(const wxTreeItemId&)> find = [&](const wxTreeItemId& item) {
            if (masterTree->GetItemText(item).utf8_string() == text)
                return item;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = masterTree->GetFirstChild(item, cookie); c.IsOk();
                 c = masterTree->GetNextChild(item, cookie))
                if (wxTreeItemId found = find(c); found.IsOk())
                    return found;
            return wxTreeItemId();
        };
        const wxTreeItemId item = find(masterTree->GetRootItem());
        ASSERT_TRUE(item.IsOk()) << text;
        masterTree->SelectItem(item);
    }

    wxTreeItemId a, b, group, g1, g2, detail, d1;
};
} // namespace

TEST_F(MasterLinkTest, DialogOffersTheAncestorsValueLeavesAndFollowsTheSelection)
{
    // The choice lists only DETAIL's columns: with ID and G_REF it holds three entries, and the
    // quoted table "Detail" adds none.
    connect({"create table DETAIL (ID integer not null primary key, G_REF integer)",
             "create table \"Detail\" (X integer)"});
    build();
    map(detail, "DETAIL");
    tree->SelectItem(d1);
    // Receives the message box that the refused title "d1" raises while the dialog is open.
    ShownMessageBox duplicate;
    // wxTEST_DIALOG expects the dialogs in the order given: the master column dialog first, then
    // the message box shown from inside it.
    wxTEST_DIALOG(frame->OnMapMasterColumns(command),
                  Drive<MasterColumnDialog>([&](MasterColumnDialog* d) {
                      EXPECT_EQ("Link master column for: detail", d->GetTitle());
                      // Each ancestor's value leaves first, then the next ancestor; the
                      // last leaf at the node's own level is chosen.
                      EXPECT_EQ((std::vector<std::string>{"root", "  a", "  b", "  group",
                                                          "    g1", "    g2*"}),
                                shape(d->getMasterTree()));
                      EXPECT_EQ("g2", d->getColumnTitle());
                      EXPECT_EQ(nodeOf(g2), d->getSelectedMaster());
                      EXPECT_EQ(3u, d->getColumnChoice()->GetCount());  // [none], ID, G_REF
                      // The title follows the selection...
                      selectInMasterTree(d, "a");
                      EXPECT_EQ("a", d->getColumnTitle());
                      // ...until the user types one; an item with children can't be linked.
                      d->getTitleControl()->SetValue("group ref");
                      selectInMasterTree(d, "group");
                      EXPECT_EQ("group ref", d->getColumnTitle());
                      // The button's state is read by running its update-UI handler: group has
                      // children, so the button stays disabled.
                      EXPECT_FALSE(enabledByUpdateUi(d->getCreateButton()));
                      selectInMasterTree(d, "g1");
                      EXPECT_EQ("group ref", d->getColumnTitle());
                      EXPECT_TRUE(enabledByUpdateUi(d->getCreateButton()));
                      // A title that a child of the table node bears is refused.
                      d->getTitleControl()->SetValue("d1");
                      // The click is refused, with the message box captured above, because d1 is
                      // already a child of detail.
                      EXPECT_FALSE(clickReachesDialog(d, d->getCreateButton()));
                      d->getTitleControl()->SetValue("group ref");
                      EXPECT_TRUE(clickReachesDialog(d, d->getCreateButton()));
                      // Index 2 is G_REF, after [none] and ID.
                      d->getColumnChoice()->SetSelection(2);
                      return wxID_OK;
                  }),
                  CaptureMessageBox(duplicate));
    EXPECT_TRUE(duplicate.message.Contains("\"d1\""));

    // The new link is appended as detail's last child, and it becomes the tree's selection.
    const wxTreeItemId link = childrenOf(detail).back();
    const NodeData* node = nodeOf(link);
    EXPECT_EQ("group ref", node->name);
    EXPECT_EQ(ntMasterLink, node->type);
    // The master is g1, the item selected when OK was returned, not the g2 the dialog started
    // with.
    EXPECT_EQ(nodeOf(g1), node->masterNode);
    EXPECT_EQ("G_REF", node->dbName);
    EXPECT_FALSE(node->isPrimaryKey());
    EXPECT_TRUE(tree->IsBold(link));
    EXPECT_EQ(treeImageMasterLink, tree->GetItemImage(link));
    EXPECT_TRUE(tree->GetItemText(link).EndsWith("[link: g1]"));
    EXPECT_EQ(link, tree->GetSelection());
}

TEST_F(MasterLinkTest, TableNodeWhoseParentHoldsNoValueLeaf)
{
    connect({});
    // outer is inner's only ancestor and holds no value leaf, so the master tree lists it with
    // nothing beneath.
    const wxTreeItemId outer = add(root, recordNode("outer", 1));
    const wxTreeItemId inner = add(outer, recordNode("inner", 1));
    add(inner, valueNode("x"));
    tree->SelectItem(inner);
    wxTEST_DIALOG(frame->OnMapMasterColumns(command),
                  Drive<MasterColumnDialog>([&](MasterColumnDialog* d) {
                      // Nothing is chosen and the title starts empty; the unmapped table
                      // node offers no column.
                      EXPECT_EQ((std::vector<std::string>{"root", "  outer"}),
                                shape(d->getMasterTree()));
                      EXPECT_EQ("", d->getColumnTitle());
                      EXPECT_EQ(nullptr, d->getSelectedMaster());
                      // There is a single entry, against three for the mapped DETAIL above,
                      // because inner maps to no table.
                      EXPECT_EQ(1u, d->getColumnChoice()->GetCount());
                      return wxID_CANCEL;
                  }));
    // Cancelling adds no link: inner still has only x.
    EXPECT_EQ(1u, childrenOf(inner).size());
}

TEST_F(MasterLinkTest, DetailTableFilledThroughALinkAfterSaveAndReload)
{
    connect({"create table PURCHASE (ID integer not null primary key, CUSTOMER varchar(20))",
             "create table ITEM (SKU varchar(10) not null primary key, QTY integer,"
             " PURCHASE_ID integer, SOURCE varchar(10))"});
    // Each PURCHASE carries an ID attribute and its ITEMs, so every ITEM row must take PURCHASE_ID
    // through the link from its enclosing PURCHASE.
    const std::string input = input_tree_test::writeFile(
        "<?xml version='1.0' encoding='UTF-8'?><ORDERS>"
        "<PURCHASE ID='1'><CUSTOMER>Ann</CUSTOMER><ITEM SKU='A1'><QTY>2</QTY></ITEM>"
        "<ITEM SKU='B2'><QTY>5</QTY></ITEM></PURCHASE>"
        "<PURCHASE ID='2'><CUSTOMER>Bob</CUSTOMER><ITEM SKU='C3'><QTY>1</QTY></ITEM></PURCHASE>"
        "</ORDERS>",
        "orders.xml");
    ProjectSettings settings = input_tree_test::xmlSettings(input);
    settings.setSetting("case", "1");
    settings.setSetting("quote_names", "0");

    // Analyses the input into a fresh tree, maps it by name and returns the ITEM node.
    auto analyse = [&]() {
        frame->getSettings() = settings;
        tree->DeleteAllItems();
        EXPECT_TRUE(frame->analyzeXmlInput(wxString::FromUTF8(input)));
        frame->mapNodesAutomatically(tree->GetRootItem());
        const wxTreeItemId orders = childrenOf(tree->GetRootItem()).at(0);
        const wxTreeItemId purchase = childrenOf(orders).at(0);
        return std::make_pair(purchase, childrenOf(purchase).back());
    };
    auto [purchase, item] = analyse();
    // Automatic mapping must already have mapped ITEM to its table, since an unmapped table node
    // offers no column in the dialog.
    ASSERT_EQ("ITEM", nodeOf(item)->dbName);

    tree->SelectItem(item);
    wxTEST_DIALOG(frame->OnMapMasterColumns(command),
                  Drive<MasterColumnDialog>([&](MasterColumnDialog* d) {
                      // PURCHASE's first child is its ID attribute, as checked below. The master
                      // tree is searched by the label that the input tree shows for it.
                      selectInMasterTree(d, frame->getInputTree()->GetItemText(childrenOf(purchase)[0]).utf8_string());
                      d->getTitleControl()->SetValue("purchase id");
                      // Passing true makes FindString match the case exactly.
                      d->getColumnChoice()->SetSelection(d->getColumnChoice()->FindString("PURCHASE_ID", true));
                      return wxID_OK;
                  }));
    EXPECT_EQ("ID", nodeOf(childrenOf(item).back())->masterNode->name);
    // Adds a virtual column with the fixed value "xml" for every row, stored in SOURCE.
    wxTEST_DIALOG(frame->OnAddVirtualColumn(command),
                  Drive<VirtualColumnDialog>([&](VirtualColumnDialog* d) {
                      d->getNameControl()->SetValue("source");
                      d->getSpecificRadio()->SetValue(true);
                      d->getValueControl()->SetValue("xml");
                      d->getColumnChoice()->SetSelection(d->getColumnChoice()->FindString("SOURCE", true));
                      return wxID_OK;
                  }));
    const wxString project = wxString::FromUTF8(testing_support::makeTempDir("project")) + "/p.dip";
    ASSERT_TRUE(frame->getSettings().saveProject(project, tree));

    // Loaded again over a fresh analysis: the two nodes come back, mapped, and the
    // link finds its master in the new tree.
    std::tie(purchase, item) = analyse();
    ASSERT_TRUE(frame->getSettings().loadProject(project, tree));
    const std::vector<wxTreeItemId> leaves = childrenOf(item);
    // ITEM then has four leaves: two from the file, then the link and the virtual column in the
    // order they were added.
    ASSERT_EQ(4u, leaves.size());
    const NodeData* link = nodeOf(leaves[2]);
    const NodeData* source = nodeOf(leaves[3]);
    EXPECT_EQ("purchase id", link->name);
    EXPECT_EQ(ntMasterLink, link->type);
    EXPECT_EQ("PURCHASE_ID", link->dbName);
    EXPECT_EQ(nodeOf(childrenOf(purchase)[0]), link->masterNode);
    EXPECT_EQ("source", source->name);
    EXPECT_EQ("xml", source->virtualValue);
    EXPECT_EQ("SOURCE", source->dbName);

    EXPECT_TRUE(runQuickInsert());
    // PURCHASE_ID arrives through the link from each item's enclosing PURCHASE: A1 and B2 sit in
    // purchase 1 and C3 in purchase 2. SOURCE holds the virtual "xml" on every row.
    EXPECT_EQ((std::vector<std::string>{"A1|2|1|xml", "B2|5|1|xml", "C3|1|2|xml"}),
              database->rows("select SKU, cast(QTY as varchar(5)), cast(PURCHASE_ID as varchar(5)),"
                             " SOURCE from ITEM order by SKU"));
}
