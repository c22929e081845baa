// Finding the input node a stored project node is laid over: the order of preference
// among nodes of one name, and the index kept right while the load changes the tree.
#include "TestHarness.h"

#include "model/NodeData.h"
#include "model/StoredNodeIndex.h"

#include <wx/frame.h>
#include <wx/treectrl.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// One child of the parent: its name, whether it is an attribute, whether it has a
// child of its own; "-" for a child without NodeData.
struct Child
{
    const char* name;
    bool attribute;
    bool withChildren;
};

// One look-up: name and kind of the stored node; the expected child's position in the
// parent (-1: none). The found node is claimed before the next look-up, as a load does.
struct Lookup
{
    const char* name;
    bool attribute;
    bool withChildren;
    int expected;
};

class StoredNodeIndexTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "stored node index test");
        tree = new wxTreeCtrl(frame, wxID_ANY);
        root = tree->AddRoot("root");
    }
    void TearDown() override { delete frame; }

    wxTreeItemId add(const wxTreeItemId& parent, const Child& c)
    {
        if (std::string(c.name) == "-")
            return tree->AppendItem(parent, "no data");
        NodeData* data = new NodeData(c.name, false, false, "", "", "", ".");
        data->xmlProperty = c.attribute;
        const wxTreeItemId item = tree->AppendItem(parent, c.name, -1, -1, data);
        if (c.withChildren)
            tree->AppendItem(item, "inner", -1, -1,
                             new NodeData("inner", false, false, "", "", "", "."));
        return item;
    }

    wxFrame* frame = nullptr;
    wxTreeCtrl* tree = nullptr;
    wxTreeItemId root;
};
}  // namespace

TEST_F(StoredNodeIndexTest, PrefersUnclaimedSameKindThenSameKindThenFirstOfTheName)
{
    struct
    {
        const char* title;
        std::vector<Child> children;
        std::vector<Lookup> lookups;
    } cases[] = {
        {"two columns of one name, each found once; a third stored one merges into the first",
         {{"a", false, false}, {"a", false, false}},
         {{"a", false, false, 0}, {"a", false, false, 1}, {"a", false, false, 0}}},
        {"element and its leaf copy, stored in either order",
         {{"p", false, true}, {"p", false, false}},
         {{"p", false, false, 1}, {"p", false, true, 0}}},
        {"attribute and element of one name",
         {{"id", true, false}, {"id", false, false}},
         {{"id", false, false, 1}, {"id", true, false, 0}}},
        {"no node of the stored kind: the first of the name, claimed or not",
         {{"x", false, true}, {"x", true, false}},
         {{"x", false, false, 0}, {"x", false, false, 0}}},
        {"no node of the name, and children without data passed over",
         {{"-", false, false}, {"b", false, false}},
         {{"c", false, false, -1}, {"b", false, false, 1}, {"no data", false, false, -1}}},
        {"names differing in letter case are different",
         {{"Name", false, false}},
         {{"name", false, false, -1}, {"Name", false, false, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        tree->DeleteChildren(root);
        std::vector<wxTreeItemId> items;
        for (const Child& child : c.children)
            items.push_back(add(root, child));
        StoredNodeIndex index;
        std::set<const NodeData*> claimed;
        for (const Lookup& l : c.lookups)
        {
            SCOPED_TRACE(l.name);
            const wxTreeItemId found =
                index.find(*tree, root, l.name, l.withChildren, l.attribute, claimed);
            if (l.expected < 0)
            {
                EXPECT_FALSE(found.IsOk());
                continue;
            }
            ASSERT_TRUE(found.IsOk());
            EXPECT_EQ(items[size_t(l.expected)], found);
            claimed.insert(nodeDataOf(*tree, found));
        }
    }
}

TEST_F(StoredNodeIndexTest, FollowsTheTreeAsTheLoadChangesIt)
{
    const wxTreeItemId table = add(root, {"t", false, false});
    const wxTreeItemId leaf = add(table, {"v", false, false});
    StoredNodeIndex index;
    std::set<const NodeData*> claimed;
    EXPECT_EQ(leaf, index.find(*tree, table, "v", false, false, claimed));
    claimed.insert(nodeDataOf(*tree, leaf));

    // A node re-created for a stored one is found by the stored nodes after it.
    const wxTreeItemId made = add(table, {"w", false, false});
    index.appended(*tree, table, made);
    EXPECT_EQ(made, index.find(*tree, table, "w", false, false, claimed));
    // Appended under a parent not looked at yet: indexed on its first look-up.
    const wxTreeItemId late = add(leaf, {"z", false, false});
    index.appended(*tree, leaf, late);
    EXPECT_EQ(late, index.find(*tree, leaf, "z", false, false, claimed));

    // The leaf has gained a child since it was indexed: it is now of the kind with
    // children, so a stored node of that kind finds it as its own.
    EXPECT_EQ(leaf, index.find(*tree, table, "v", true, false, claimed));
    // An attribute flag read from the stored options is seen too.
    nodeDataOf(*tree, made)->xmlProperty = true;
    EXPECT_EQ(made, index.find(*tree, table, "w", false, true, claimed));
}
