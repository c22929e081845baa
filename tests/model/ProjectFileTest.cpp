// The project file: layout, round trips of settings and node trees, node matching,
// refused and failing saves, and the automatic copy.
#include "TestHarness.h"

#include "model/Config.h"
#include "model/NodeData.h"
#include "model/ProjectFile.h"
#include "model/ProjectSettings.h"
#include "model/XmlLoader.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
// Builds a plain element node with the given name, passing the two flags and the date, time,
// timestamp and decimal formats positionally. The date and time formats end in three spaces, and
// NodeTreeRoundTrip checks that those spaces survive a round trip on an untouched node. The node
// belongs to the caller until add() hands it to a tree as item data.
NodeData* column(const wxString& name)
{
    return new NodeData(name, true, false, "%Y-%m-%d   ", "%H:%M:%S   ",
                        "%Y-%m-%dT%H:%M:%S", ".");
}

// Same as column() but with xmlProperty set. This flag alone tells an attribute from an element of
// the same name when a load matches stored nodes to input nodes.
NodeData* attribute(const wxString& name)
{
    NodeData* node = column(name);
    node->xmlProperty = true;
    return node;
}

// The type and value are set after construction. The value defaults to empty for the kinds that
// carry none, such as ntVirtualNull and ntVirtualOmitted.
NodeData* virtualColumn(const wxString& name, NodeType type, const wxString& value = "")
{
    NodeData* node = column(name);
    node->type = type;
    node->virtualValue = value;
    return node;
}

// Built from its master through NodeData(master). The tests read back the result as an
// ntMasterLink whose masterNode is that master. The name is replaced afterwards, so the given
// label is the one saved.
NodeData* link(const wxString& name, NodeData* master)
{
    NodeData* node = new NodeData(master);
    node->name = name;
    return node;
}

std::string readFile(const wxString& path)
{
    // Binary mode keeps the bytes exact, so CR LF and trailing spaces in the saved text are
    // compared as written.
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const wxString& path, const std::string& content)
{
    // Binary and truncating, so the file holds exactly the given bytes. An empty string gives an
    // empty file, which UnreadableFilesAreRefused relies on.
    std::ofstream out(path.fn_str(), std::ios::binary);
    out << content;
}

std::vector<std::string> filesIn(const wxString& dir)
{
    // Sorted so the result can be compared with a literal list. The tests use it to show that a
    // refused or failed save leaves no second file beside the project.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.ToStdString()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string token(const NodeData* node)
{
    // The node's address printed with %p. LayoutOfTheFile expects the saved id and masterNode
    // texts to be exactly this, so a link's masterNode equals the id of the node it points to.
    return wxString::Format("%p", static_cast<const void*>(node)).ToStdString();
}

// Hands the same settings back as a fresh object loaded from a file, so that the
// tests look at what a later session of the program gets.
class ProjectFileTest : public testing::Test
{
protected:
    // Each test gets its own temporary folder. The frame parents every tree the test makes.
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "project file test");
        dir = testing_support::makeTempDir("project");
        path = dir + "/project.dip";
    }

    // Deleting the frame destroys every tree made by newTree(), and wxTreeCtrl deletes the item
    // data of its items with them. That is why the tests never delete the NodeData they add.
    void TearDown() override { delete frame; }

    wxTreeCtrl* newTree()
    {
        wxTreeCtrl* tree = new wxTreeCtrl(frame, wxID_ANY);
        // The root carries no NodeData. Every node under test hangs below it, as the analysed XML
        // does.
        tree->AddRoot("XML import");
        return tree;
    }

    static wxTreeItemId add(wxTreeCtrl* tree, const wxTreeItemId& parent, NodeData* data)
    {
        // No images (-1, -1). The tree takes ownership of data, and the label is taken from
        // data->name once, at the moment of adding.
        return tree->AppendItem(parent, data->name, -1, -1, data);
    }

    static NodeData* dataOf(wxTreeCtrl* tree, const wxTreeItemId& item)
    {
        // For an item without data, such as the root, the cast yields null.
        return dynamic_cast<NodeData*>(tree->GetItemData(item));
    }

    // The n-th child of parent whose label is name.
    static wxTreeItemId child(wxTreeCtrl* tree, const wxTreeItemId& parent,
                              const wxString& name, int n = 0)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
             c = tree->GetNextChild(parent, cookie))
        {
            // The post-decrement makes the first match count as number 0. For example, n = 1 skips
            // the first match and returns the second.
            if (tree->GetItemText(c) == name && n-- == 0)
                return c;
        }
        // Reports the miss and returns an invalid id, so the test goes on and records the failure
        // instead of stopping.
        ADD_FAILURE() << "no child " << name << " #" << n;
        return wxTreeItemId();
    }

    static std::vector<wxString> childNames(wxTreeCtrl* tree, const wxTreeItemId& parent)
    {
        // Labels in tree order. The tests use it to see where a load appended re-created nodes and
        // that it added nothing twice.
        std::vector<wxString> names;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
             c = tree->GetNextChild(parent, cookie))
            names.push_back(tree->GetItemText(c));
        return names;
    }

    // What the XML analysis builds for
    //   <order id="1"><id>7</id><price currency="EUR">1.5</price><item><sku/><qty/></item></order>
    // an attribute and an element of one name, an element with an attribute (with its
    // text link and its leaf copy), and a nested record.
    struct Input
    {
        // order holds idAttribute, idElement, price, item and priceCopy. price holds currency and
        // then priceText. item holds sku and qty.
        wxTreeItemId order, idAttribute, idElement, price, currency, priceText, item, sku,
            qty, priceCopy;
    };

    Input buildInput(wxTreeCtrl* tree)
    {
        Input in;
        // The order of the appends fixes the sibling order that the loader meets. A different
        // order would change which node of a shared name counts as first.
        in.order = add(tree, tree->GetRootItem(), column("order"));
        in.idAttribute = add(tree, in.order, attribute("id"));
        in.idElement = add(tree, in.order, column("id"));
        in.price = add(tree, in.order, column("price"));
        in.currency = add(tree, in.price, attribute("currency"));
        in.item = add(tree, in.order, column("item"));
        in.sku = add(tree, in.item, column("sku"));
        in.qty = add(tree, in.item, column("qty"));
        // The text link comes after currency, so it is price's last child. It is named "NodeData",
        // like the innermost link in TheDeepestInputTreeRoundTrips.
        in.priceText = add(tree, in.price, link("NodeData", dataOf(tree, in.price)));
        // A leaf copied from price's data and placed beside price under order. The two siblings
        // share a label and differ in kind, one with children and one without, which the load must
        // keep apart.
        in.priceCopy = add(tree, in.order, new NodeData(*dataOf(tree, in.price)));
        tree->SetItemText(in.priceCopy, "price");
        return in;
    }

    // Owner of every tree the test creates, deleted in TearDown.
    wxFrame* frame = nullptr;
    wxString dir;
    // The project file inside the test's own folder.
    wxString path;
};
}  // namespace

TEST_F(ProjectFileTest, LayoutOfTheFile)
{
    ProjectSettings settings;
    // Keys are chosen so the expected text shows the order of the wizard entries: b_empty sorts
    // before blank, since '_' comes before 'l'. The value tests escaping of <, > and &.
    settings.setSetting("text", "a<b>&c");
    settings.setSetting("blank", " ");
    settings.setSetting("b_empty", "");

    wxTreeCtrl* tree = newTree();
    NodeData* file = column("file");
    file->dbName = "T";
    file->trim = true;
    // A quote in the name tests escaping inside the name attribute. This fixed-value node is the
    // only one written with a virtualValue element.
    add(tree, tree->GetRootItem(), virtualColumn("fixed \"q\"", ntVirtualValue, "v"));
    wxTreeItemId rec = add(tree, tree->GetRootItem(), column("rec"));
    // Added after rec, yet the expected text writes it before rec. Either way, file's id comes
    // before the masterNode of lnk that names it, which a load needs, since a master named before
    // its id resolves to nothing (see HandWrittenFiles).
    add(tree, tree->GetRootItem(), file);
    NodeData* lnk = link("lnk", file);
    add(tree, rec, lnk);

    ASSERT_TRUE(settings.saveProject(path, tree)) << settings.getSaveError();

    // The ten option elements in their fixed order, built from the node's own fields, so the
    // expected text follows each node's values. indent grows by two spaces per nesting level.
    auto nodeOptions = [](const std::string& indent, const NodeData* n) {
        return indent + "<id>" + token(n) + "</id>\n"
            + indent + "<dbName>" + n->dbName.ToStdString() + "</dbName>\n"
            + indent + "<isPrimaryKey>0</isPrimaryKey>\n"
            + indent + "<treatEmptyAsNull>" + (n->treatEmptyAsNull ? "1" : "0") + "</treatEmptyAsNull>\n"
            + indent + "<trim>" + (n->trim ? "1" : "0") + "</trim>\n"
            + indent + "<includeWhenComparing>1</includeWhenComparing>\n"
            + indent + "<dateFormat>" + n->dateFormat.ToStdString() + "</dateFormat>\n"
            + indent + "<timeFormat>" + n->timeFormat.ToStdString() + "</timeFormat>\n"
            + indent + "<timestampFormat>" + n->timestampFormat.ToStdString() + "</timestampFormat>\n"
            + indent + "<decimalSeparator>" + n->decimalSeparator.ToStdString() + "</decimalSeparator>\n";
    };
    wxTreeItemIdValue cookie;
    // fixed is the root's first child. rec's data is read back because it was made inside the add
    // call.
    const NodeData* fixed = dataOf(tree, tree->GetFirstChild(tree->GetRootItem(), cookie));
    const NodeData* recData = dataOf(tree, rec);
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<root>\n"
        "  <wizard>\n"
        "    <b_empty></b_empty>\n"
        "    <blank> </blank>\n"
        "    <text>a&lt;b&gt;&amp;c</text>\n"
        "  </wizard>\n"
        "  <node name=\"fixed &quot;q&quot;\" type=\"3\">\n"
        + nodeOptions("    ", fixed) +
        "    <virtualValue>v</virtualValue>\n"
        "  </node>\n"
        "  <node name=\"file\" type=\"0\">\n"
        + nodeOptions("    ", file) +
        "  </node>\n"
        "  <node name=\"rec\" type=\"0\">\n"
        + nodeOptions("    ", recData) +
        "    <node name=\"lnk\" type=\"4\">\n"
        + nodeOptions("      ", lnk) +
        "      <masterNode>" + token(file) + "</masterNode>\n"
        "    </node>\n"
        "  </node>\n"
        "</root>\n";
    // Compares the whole file byte for byte, declaration and final newline included.
    EXPECT_EQ(expected, readFile(path));
}

TEST_F(ProjectFileTest, SettingsRoundTrip)
{
    ProjectSettings settings;
    // Values that are easily lost: a value that is only a space, an empty value, trailing and
    // leading spaces, CR, LF and tab, XML markup including the CDATA end sequence, and text beyond
    // ASCII.
    const std::pair<const char*, wxString> values[] = {
        {"blank", " "},
        {"empty", ""},
        {"date", "%Y-%m-%d   "},
        {"controls", "a\r\nb\tc\rd"},
        {"markup", "<&>\"' ]]>"},
        {"unicode", wxString::FromUTF8("\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E")},
        {"padded", "  x  "},
    };
    for (const auto& v : values)
        settings.setSetting(v.first, v.second);
    ASSERT_TRUE(settings.saveProject(path, nullptr)) << settings.getSaveError();
    // An ordinary save clears the modified flag. AutomaticCopy shows the exception.
    EXPECT_FALSE(settings.isModified());

    ProjectSettings loaded;
    ASSERT_TRUE(loaded.loadProject(path, nullptr));
    EXPECT_FALSE(loaded.isModified());
    // Both sides are turned into maps, so the comparison ignores the order in which the settings
    // iterate.
    std::map<wxString, wxString> expected(settings.begin(), settings.end());
    std::map<wxString, wxString> actual(loaded.begin(), loaded.end());
    EXPECT_EQ(expected, actual);

    // Settings are read only without a tree, nodes only with one.
    ProjectSettings withTree;
    wxTreeCtrl* tree = newTree();
    add(tree, tree->GetRootItem(), column("a"));
    ASSERT_TRUE(withTree.loadProject(path, tree));
    EXPECT_EQ(withTree.begin(), withTree.end());
    EXPECT_EQ("", withTree.getMissingNodes());
    EXPECT_EQ(std::vector<wxString>{"a"}, childNames(tree, tree->GetRootItem()));
}

TEST_F(ProjectFileTest, NodeTreeRoundTrip)
{
    wxTreeCtrl* before = newTree();
    Input in = buildInput(before);
    // The second argument of setDbName is the primary-key flag, which is checked through
    // isPrimaryKey() after the load.
    dataOf(before, in.order)->setDbName("ORDERS", false);
    dataOf(before, in.idAttribute)->setDbName("ID_ATTR", true);
    dataOf(before, in.idElement)->setDbName("ID_ELEM", false);
    dataOf(before, in.price)->setDbName("PRICES", false);
    dataOf(before, in.priceCopy)->setDbName("PRICE", false);
    // The copy gets a separator different from price's, so a mix-up between the two same-named
    // siblings shows in the result.
    dataOf(before, in.priceCopy)->decimalSeparator = ",";
    dataOf(before, in.priceText)->setDbName("AMOUNT", false);
    dataOf(before, in.item)->setDbName("ITEMS", false);
    NodeData* sku = dataOf(before, in.sku);
    sku->setDbName("SKU", true);
    sku->trim = true;
    sku->treatEmptyAsNull = false;
    sku->includeWhenComparing = false;
    sku->dateFormat = "%d.%m.%Y";
    sku->timeFormat = "";
    sku->timestampFormat = "%s";
    // What the mapping adds: virtual columns and a link to the master's key.
    NodeData* source = virtualColumn("source", ntVirtualValue, "web & <shop>");
    source->setDbName("SRC", false);
    add(before, in.item, source);
    add(before, in.item, virtualColumn("nothing", ntVirtualNull));
    add(before, in.item, virtualColumn("skipped", ntVirtualOmitted));
    NodeData* orderId = link("order_id", dataOf(before, in.idAttribute));
    orderId->setDbName("ORDER_ID", true);
    add(before, in.item, orderId);

    ProjectSettings settings;
    settings.setSetting("input_file", "orders.xml");
    ASSERT_TRUE(settings.saveProject(path, before)) << settings.getSaveError();

    // A second tree built the same way stands for a new analysis of the same XML. The stored
    // mapping must be found by name and kind on fresh NodeData.
    wxTreeCtrl* after = newTree();
    Input out = buildInput(after);
    ProjectSettings loader;
    ASSERT_TRUE(loader.loadProject(path, after));
    EXPECT_EQ("", loader.getMissingNodes());

    struct
    {
        wxTreeItemId item;
        const char* dbName;
        bool key;
    } mapped[] = {
        {out.order, "ORDERS", false},   {out.idAttribute, "ID_ATTR", true},
        {out.idElement, "ID_ELEM", false}, {out.price, "PRICES", false},
        {out.priceCopy, "PRICE", false}, {out.priceText, "AMOUNT", false},
        {out.item, "ITEMS", false},     {out.sku, "SKU", true},
        {out.qty, "", false},           {out.currency, "", false},
    };
    for (const auto& m : mapped)
    {
        EXPECT_EQ(wxString(m.dbName), dataOf(after, m.item)->dbName)
            << after->GetItemText(m.item);
        EXPECT_EQ(m.key, dataOf(after, m.item)->isPrimaryKey())
            << after->GetItemText(m.item);
    }
    EXPECT_EQ(",", dataOf(after, out.priceCopy)->decimalSeparator);
    EXPECT_EQ(".", dataOf(after, out.price)->decimalSeparator);
    // The link now points at the new price node, so the saved ids were turned back into nodes of
    // the new tree.
    EXPECT_EQ(dataOf(after, out.price), dataOf(after, out.priceText)->masterNode);
    EXPECT_TRUE(dataOf(after, out.idAttribute)->xmlProperty);
    EXPECT_FALSE(dataOf(after, out.idElement)->xmlProperty);

    const NodeData* skuAfter = dataOf(after, out.sku);
    EXPECT_TRUE(skuAfter->trim);
    EXPECT_FALSE(skuAfter->treatEmptyAsNull);
    EXPECT_FALSE(skuAfter->includeWhenComparing);
    EXPECT_EQ("%d.%m.%Y", skuAfter->dateFormat);
    EXPECT_EQ("", skuAfter->timeFormat);
    EXPECT_EQ("%s", skuAfter->timestampFormat);
    // qty keeps column()'s default, which shows that sku's options did not spill onto its
    // neighbour.
    EXPECT_EQ("%H:%M:%S   ", dataOf(after, out.qty)->timeFormat);

    // Virtual and link nodes come back at the end of their record, in stored order.
    ASSERT_EQ((std::vector<wxString>{"sku", "qty", "source", "nothing", "skipped", "order_id"}),
              childNames(after, out.item));
    const NodeData* sourceAfter = dataOf(after, child(after, out.item, "source"));
    EXPECT_EQ(ntVirtualValue, sourceAfter->type);
    EXPECT_EQ("web & <shop>", sourceAfter->virtualValue);
    EXPECT_EQ("SRC", sourceAfter->dbName);
    EXPECT_EQ(ntVirtualNull, dataOf(after, child(after, out.item, "nothing"))->type);
    EXPECT_EQ(ntVirtualOmitted, dataOf(after, child(after, out.item, "skipped"))->type);
    const NodeData* linkAfter = dataOf(after, child(after, out.item, "order_id"));
    EXPECT_EQ(ntMasterLink, linkAfter->type);
    EXPECT_EQ(dataOf(after, out.idAttribute), linkAfter->masterNode);
    EXPECT_TRUE(linkAfter->isPrimaryKey());
    EXPECT_EQ("ORDER_ID", linkAfter->dbName);

    // Loading the same file again finds the re-created nodes instead of adding more.
    ASSERT_TRUE(loader.loadProject(path, after));
    // Still the two input columns plus the four nodes re-created by the first load.
    EXPECT_EQ(6u, childNames(after, out.item).size());
}

TEST_F(ProjectFileTest, NodesOfOneNameAreMatchedByKind)
{
    struct
    {
        const char* title;
        // For each case, stored nodes are saved and named S0, S1 … in order, and input nodes are
        // loaded. A true flag adds an "inner" child, which makes the node a record rather than a
        // leaf.
        std::vector<std::pair<const char*, bool>> stored;   // name, has children
        std::vector<std::pair<const char*, bool>> input;
        std::vector<const char*> expected;  // dbName of each input node after loading
    } cases[] = {
        {"two columns of one name", {{"a", false}, {"a", false}},
         {{"a", false}, {"a", false}}, {"S0", "S1"}},
        {"leaf copy after its element", {{"p", true}, {"p", false}},
         {{"p", true}, {"p", false}}, {"S0", "S1"}},
        {"kinds swapped in the input order", {{"p", false}, {"p", true}},
         {{"p", true}, {"p", false}}, {"S1", "S0"}},
        {"no node of the stored kind: first by name", {{"x", false}},
         {{"x", true}}, {"S0"}},
        {"one input node for two stored ones: the later wins", {{"y", false}, {"y", false}},
         {{"y", false}}, {"S1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        wxTreeCtrl* before = newTree();
        int n = 0;
        for (const auto& s : c.stored)
        {
            NodeData* node = column(s.first);
            // The dbName records the stored position that each input node should end up with.
            node->dbName = wxString::Format("S%d", n++);
            wxTreeItemId item = add(before, before->GetRootItem(), node);
            if (s.second)
                add(before, item, column("inner"));
        }
        ProjectSettings settings;
        ASSERT_TRUE(settings.saveProject(path, before));

        wxTreeCtrl* after = newTree();
        std::vector<NodeData*> inputs;
        for (const auto& s : c.input)
        {
            inputs.push_back(column(s.first));
            wxTreeItemId item = add(after, after->GetRootItem(), inputs.back());
            if (s.second)
                add(after, item, column("inner"));
        }
        // The input nodes are read through kept pointers. The tree owns them.
        ASSERT_TRUE(settings.loadProject(path, after));
        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ(wxString(c.expected[i]), inputs[i]->dbName) << "input node " << i;
    }

    // An attribute and an element of one name, both leaves.
    wxTreeCtrl* before = newTree();
    NodeData* element = column("id");
    element->dbName = "ELEMENT";
    add(before, before->GetRootItem(), element);
    NodeData* attr = attribute("id");
    attr->dbName = "ATTRIBUTE";
    add(before, before->GetRootItem(), attr);
    ProjectSettings settings;
    ASSERT_TRUE(settings.saveProject(path, before));
    wxTreeCtrl* after = newTree();
    NodeData* attrAfter = attribute("id");
    NodeData* elementAfter = column("id");
    // The attribute is added before the element, the reverse of the stored order. Only xmlProperty
    // can then pair them correctly.
    add(after, after->GetRootItem(), attrAfter);  // the other order this time
    add(after, after->GetRootItem(), elementAfter);
    ASSERT_TRUE(settings.loadProject(path, after));
    EXPECT_EQ("ATTRIBUTE", attrAfter->dbName);
    EXPECT_EQ("ELEMENT", elementAfter->dbName);
}

TEST_F(ProjectFileTest, MissingAndCollidingNodes)
{
    // doc: customer(cid), order(total, link cust_id -> cid, virtual "cid2" = "x",
    //      virtual "total" = "y")
    wxTreeCtrl* before = newTree();
    // Stored: doc holds customer(cid) and order. order holds the column total, a link cust_id to
    // cid, and a fixed value also named total.
    wxTreeItemId doc = add(before, before->GetRootItem(), column("doc"));
    wxTreeItemId customer = add(before, doc, column("customer"));
    wxTreeItemId cid = add(before, customer, column("cid"));
    wxTreeItemId order = add(before, doc, column("order"));
    add(before, order, column("total"));
    add(before, order, link("cust_id", dataOf(before, cid)));
    add(before, order, virtualColumn("total", ntVirtualValue, "y"));
    ProjectSettings settings;
    ASSERT_TRUE(settings.saveProject(path, before));

    // The input has lost the customer records; order still has its total column.
    wxTreeCtrl* after = newTree();
    wxTreeItemId doc2 = add(after, after->GetRootItem(), column("doc"));
    wxTreeItemId order2 = add(after, doc2, column("order"));
    NodeData* total = column("total");
    add(after, order2, total);
    // The input has no customer and no cid. Only "customer" is reported, not its child as well,
    // each name ending in CR LF.
    ASSERT_TRUE(settings.loadProject(path, after));

    EXPECT_EQ("customer\r\n", settings.getMissingNodes());
    EXPECT_EQ((std::vector<wxString>{"order"}), childNames(after, doc2));
    // The link is re-created without its master; the virtual column named like an
    // input column is laid over that column instead of being re-created.
    EXPECT_EQ((std::vector<wxString>{"total", "cust_id"}), childNames(after, order2));
    const NodeData* custId = dataOf(after, child(after, order2, "cust_id"));
    EXPECT_EQ(ntMasterLink, custId->type);
    // The link is re-created because its kind needs no input node, but cid is gone, so it has no
    // master.
    EXPECT_EQ(nullptr, custId->masterNode);
    // The input column total keeps its input kind and only takes the stored fixed value "y". No
    // second total is added.
    EXPECT_EQ(ntInputValue, total->type);
    EXPECT_EQ("y", total->virtualValue);

    // The next load starts the list afresh.
    ASSERT_TRUE(settings.loadProject(path, after));
    EXPECT_EQ("customer\r\n", settings.getMissingNodes());
    // A load without a tree reads no nodes, so nothing can be missing.
    ASSERT_TRUE(settings.loadProject(path, nullptr));
    EXPECT_EQ("", settings.getMissingNodes());
}

TEST_F(ProjectFileTest, HandWrittenFiles)
{
    // A file no save would write. It has a declaration without an encoding, b without a type, an
    // element repeated inside one node, an unknown element, links whose masters come late, point
    // at themselves or close a circle, a type no node has, and a node without a name.
    writeFile(path,
        "<?xml version=\"1.0\"?>\n"
        "<root><wizard><user>u</user></wizard>\n"
        "<node name=\"a\" type=\"0\"><dbName>[none]</dbName><isPrimaryKey>1</isPrimaryKey></node>\n"
        "<node name=\"late\" type=\"4\"><masterNode>M</masterNode></node>\n"
        "<node name=\"b\"><id>M</id><dbName>B</dbName><isPrimaryKey>1</isPrimaryKey>"
        "<dbName>B2</dbName><unknown>x</unknown></node>\n"
        "<node name=\"self\" type=\"4\"><id>S</id><masterNode>S</masterNode></node>\n"
        "<node name=\"ring1\" type=\"4\"><id>R1</id></node>\n"
        "<node name=\"ring2\" type=\"4\"><id>R2</id><masterNode>R1</masterNode></node>\n"
        "<node name=\"ring1\" type=\"4\"><masterNode>R2</masterNode></node>\n"
        "<node name=\"odd\" type=\"9\"/>\n"
        "<node type=\"3\"><virtualValue>no name</virtualValue></node>\n"
        "</root>\n");
    wxTreeCtrl* tree = newTree();
    NodeData* a = column("a");
    a->dbName = "A";
    NodeData* b = column("b");
    add(tree, tree->GetRootItem(), a);
    add(tree, tree->GetRootItem(), b);
    ProjectSettings settings;
    // ring1 appears twice in the file. The second entry adds only a master to the node the first
    // one created, which is why childNames lists ring1 once.
    ASSERT_TRUE(settings.loadProject(path, tree));

    EXPECT_EQ("", a->dbName);         // "[none]" unmaps
    EXPECT_TRUE(a->isPrimaryKey());   // the key flag that follows still applies
    EXPECT_EQ("B2", b->dbName);       // a repeated element: the later wins ...
    EXPECT_FALSE(b->isPrimaryKey());  // ... and dbName clears the key flag
    // Only "odd" is reported. The type 4 entries without an input node are created as links, and
    // the nameless entry is neither created nor reported.
    EXPECT_EQ("odd\r\n", settings.getMissingNodes());
    EXPECT_EQ((std::vector<wxString>{"a", "b", "late", "self", "ring1", "ring2"}),
              childNames(tree, tree->GetRootItem()));
    // A master named before its id resolves to nothing; a link to itself or around a
    // circle is refused.
    EXPECT_EQ(nullptr, dataOf(tree, child(tree, tree->GetRootItem(), "late"))->masterNode);
    EXPECT_EQ(nullptr, dataOf(tree, child(tree, tree->GetRootItem(), "self"))->masterNode);
    const NodeData* ring1 = dataOf(tree, child(tree, tree->GetRootItem(), "ring1"));
    const NodeData* ring2 = dataOf(tree, child(tree, tree->GetRootItem(), "ring2"));
    EXPECT_EQ(ring1, ring2->masterNode);
    // R2 points back to ring1 through ring2, so this link would close a circle and ring1 keeps no
    // master.
    EXPECT_EQ(nullptr, ring1->masterNode);
    // ring2's SQL type text shows a link whose master is itself a link, which ends the chain at
    // ring1.
    EXPECT_EQ("[link: [link]]", ring2->getSqlType(false));
}

TEST_F(ProjectFileTest, UnreadableFilesAreRefused)
{
    ProjectSettings settings;
    // setSetting marks the settings modified. A refused load must leave both the value and the
    // flag as they were.
    settings.setSetting("user", "kept");
    const std::string bad[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?><root><wizard><user>x</user></wizard>",  // unclosed
        "<?xml version=\"1.0\"?><project><wizard><user>x</user></wizard></project>",
    };
    for (const std::string& content : bad)
    {
        writeFile(path, content);
        EXPECT_FALSE(settings.loadProject(path, nullptr)) << content;
        EXPECT_EQ("kept", settings.getSetting("user"));
        EXPECT_TRUE(settings.isModified());
    }
    // A missing file and a folder are refused as well.
    EXPECT_FALSE(settings.loadProject(dir + "/nothere.dip", nullptr));
    EXPECT_FALSE(settings.loadProject(dir, nullptr));
}

// Files that once crashed the program (nesting deep enough to overflow the stack) or
// loaded with a setting silently empty (a declared entity) are refused before anything
// of the settings or the tree changes, with a message that names the file.
TEST_F(ProjectFileTest, DeepOrEntityFilesAreRefusedAndChangeNothing)
{
    std::string deep = "<?xml version=\"1.0\"?>\n<root><wizard><user>deep</user></wizard>";
    // 100000 open elements, far beyond what the message below names, followed by their closing
    // tags.
    for (int i = 0; i < 100000; ++i)
        deep += "<node name=\"a\" type=\"0\">";
    for (int i = 0; i < 100000; ++i)
        deep += "</node>";
    deep += "</root>\n";
    const struct
    {
        std::string content;
        wxString reason;
    } cases[] = {
        {deep, "nests its elements more than 1003 levels deep"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE root [<!ENTITY u \"deep\">]>\n"
         "<root><wizard><user>&u;</user></wizard><node name=\"a\" type=\"0\">"
         "<dbName>&u;</dbName></node></root>\n",
         "declares the entity \"u\""},
    };
    for (const auto& c : cases)
    {
        writeFile(path, c.content);
        // A fresh object per case, so each refusal is checked against untouched settings.
        ProjectSettings settings;
        settings.setSetting("user", "kept");
        EXPECT_FALSE(settings.loadProject(path, nullptr));
        EXPECT_EQ("kept", settings.getSetting("user"));
        EXPECT_TRUE(settings.isModified());
        EXPECT_TRUE(settings.getLoadError().StartsWith("The XML file \"" + path + "\" " + c.reason))
            << settings.getLoadError();

        wxTreeCtrl* tree = newTree();
        NodeData* a = column("a");
        a->dbName = "A";
        add(tree, tree->GetRootItem(), a);
        EXPECT_FALSE(settings.loadProject(path, tree));
        EXPECT_EQ("A", a->dbName);
        // Counted recursively: the single node a and nothing re-created below the root.
        EXPECT_EQ(1u, tree->GetChildrenCount(tree->GetRootItem(), true));
        // Empty because the refusal comes before any node is matched.
        EXPECT_EQ("", settings.getMissingNodes());
    }

    // What the messages say of files that cannot be read or are no project file.
    ProjectSettings settings;
    EXPECT_FALSE(settings.loadProject(dir + "/nothere.dip", nullptr));
    EXPECT_EQ("The file \"" + dir + "/nothere.dip\" cannot be read.", settings.getLoadError());
    EXPECT_FALSE(settings.loadProject(dir, nullptr));
    EXPECT_EQ("\"" + dir + "\" is a folder, not a project file.", settings.getLoadError());
    writeFile(path, "<project/>");
    EXPECT_FALSE(settings.loadProject(path, nullptr));
    EXPECT_EQ("The file \"" + path + "\" is not a project file.", settings.getLoadError());
    writeFile(path, "<root/>");
    // A bare root is the smallest file accepted, and a successful load clears the previous load
    // error.
    EXPECT_TRUE(settings.loadProject(path, nullptr));
    EXPECT_EQ("", settings.getLoadError());
}

// The deepest input the XML loader admits gives a tree one level deeper (the text link
// of its innermost element): its project file is read back whole.
TEST_F(ProjectFileTest, TheDeepestInputTreeRoundTrips)
{
    wxTreeCtrl* tree = newTree();
    wxTreeItemId item = tree->GetRootItem();
    // One node per level down to XmlLoader::maxDepth, each the only child of the one before.
    for (int level = 1; level <= XmlLoader::maxDepth; ++level)
        item = add(tree, item, column(wxString::Format("e%d", level)));
    NodeData* innermost = dataOf(tree, item);
    innermost->dbName = "INNER";
    // The extra level a text link adds below the innermost element.
    add(tree, item, link("NodeData", innermost));
    ProjectSettings settings;
    ASSERT_TRUE(settings.saveProject(path, tree)) << settings.getSaveError();

    // Cleared before loading, so the name seen afterwards can only come from the file.
    innermost->dbName = "";
    ASSERT_TRUE(settings.loadProject(path, tree)) << settings.getLoadError();
    EXPECT_EQ("INNER", innermost->dbName);
    // The link is the innermost element's last and only child.
    EXPECT_EQ(innermost, dataOf(tree, tree->GetLastChild(item))->masterNode);
    EXPECT_EQ("", settings.getMissingNodes());
}

TEST_F(ProjectFileTest, UnstorableTextIsRefusedAndOldFileKept)
{
    ProjectSettings good;
    good.setSetting("user", "u");
    ASSERT_TRUE(good.saveProject(path, nullptr));
    const std::string original = readFile(path);

    struct
    {
        const char* title;
        wxString key;
        wxString value;
        wxString nodeName;
        wxString virtualValue;
        const char* mentioned;
    } cases[] = {
        {"setting value", "user", wxString("a") + wxUniChar(1), "n", "", "user"},
        {"setting name", "bad key", "v", "n", "", "bad key"},
        {"node name", "user", "u", wxString("col") + wxUniChar(0x1B), "", "col?"},
        {"fixed value", "user", "u", "n", wxString(wxUniChar(0xFFFE)), "\"n\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        ProjectSettings settings;
        settings.setSetting(c.key, c.value);
        wxTreeCtrl* tree = newTree();
        add(tree, tree->GetRootItem(), virtualColumn(c.nodeName, ntVirtualValue, c.virtualValue));
        // Nothing is written: the flag stays set, the old file is unchanged, and no second file is
        // left in the folder.
        EXPECT_FALSE(settings.saveProject(path, tree));
        EXPECT_TRUE(settings.isModified());
        EXPECT_NE(wxNOT_FOUND, settings.getSaveError().Find(c.mentioned))
            << settings.getSaveError();
        EXPECT_EQ(original, readFile(path));
        EXPECT_EQ(std::vector<std::string>{"project.dip"}, filesIn(dir));
    }

    // Characters XML can carry are fine, control characters it allows included.
    ProjectSettings fine;
    // Tab, CR, LF and the highest code point are all characters XML allows.
    fine.setSetting("tab", wxString("\t\r\n") + wxUniChar(0x10FFFF));
    EXPECT_TRUE(fine.saveProject(path, nullptr)) << fine.getSaveError();
    EXPECT_EQ("", fine.getSaveError());
}

TEST_F(ProjectFileTest, FailedWriteLeavesOldFile)
{
    ProjectSettings old;
    old.setSetting("user", "old");
    ASSERT_TRUE(old.saveProject(path, nullptr));
    const std::string original = readFile(path);

    ProjectSettings big;
    big.setSetting("user", "new");
    // 8000 characters push the file past the 1 KB limit set below.
    big.setSetting("long", wxString('x', 8000));
    ASSERT_TRUE(big.isModified());

    // Let no file of this process grow beyond 1 KB while the save runs.
    rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    small.rlim_cur = 1024;
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would end the process. Ignored, the write
    // fails with an error instead, and the save has to report it.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    bool saved_ok = big.saveProject(path, nullptr);
    // Restored right after the save, before anything else the process writes could hit the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_NE("", big.getSaveError());
    EXPECT_TRUE(big.isModified());
    EXPECT_EQ(original, readFile(path));
    EXPECT_EQ(std::vector<std::string>{"project.dip"}, filesIn(dir));

    // With the limit gone, the same object saves, replaces the old file and still leaves a single
    // file.
    ASSERT_TRUE(big.saveProject(path, nullptr));
    EXPECT_NE(original, readFile(path));
    EXPECT_EQ(std::vector<std::string>{"project.dip"}, filesIn(dir));
}

TEST_F(ProjectFileTest, SaveCreatesOneFolderLevel)
{
    ProjectSettings settings;
    settings.setSetting("user", "u");
    // The parent folder exists, so the missing folder "new" is created.
    EXPECT_TRUE(settings.saveProject(dir + "/new/p.dip", nullptr));
    EXPECT_TRUE(wxFileName::FileExists(dir + "/new/p.dip"));
    settings.setSetting("user", "v");
    // Two missing levels: the save is refused and the flag stays set.
    EXPECT_FALSE(settings.saveProject(dir + "/a/b/p.dip", nullptr));
    EXPECT_TRUE(settings.isModified());
    EXPECT_FALSE(wxFileName::DirExists(dir + "/a/b"));
}

TEST_F(ProjectFileTest, AutomaticCopy)
{
    // The automatic copy is last.dip in the configuration folder, which already exists.
    const wxString last = lastProjectPath();
    EXPECT_EQ(wxFileName(Config::getConfigDir(), "last.dip").GetFullPath(), last);
    EXPECT_TRUE(wxFileName::DirExists(Config::getConfigDir()));

    wxTreeCtrl* tree = newTree();
    add(tree, tree->GetRootItem(), column("col"));
    ProjectSettings settings;
    settings.setSetting("user", "u");

    // The automatic copy never clears the flag, in either direction.
    ASSERT_TRUE(settings.saveProject(last, tree));
    EXPECT_TRUE(settings.isModified());
    ProjectSettings reused;
    ASSERT_TRUE(reused.loadProject(last, nullptr));
    // The settings are read into the new object with setSetting, which sets the flag, and a load
    // of the automatic copy leaves it set.
    EXPECT_TRUE(reused.isModified());  // set by reading the new keys, kept by the load
    EXPECT_EQ("u", reused.getSetting("user"));

    // A path that differs only in letter case is another file.
    wxFileName otherCase(last);
    otherCase.SetName("LAST");
    // A name that differs in case only counts as an ordinary project file, so this save clears the
    // flag.
    ASSERT_TRUE(settings.saveProject(otherCase.GetFullPath(), tree));
    EXPECT_FALSE(settings.isModified());
    wxRemoveFile(otherCase.GetFullPath());

    // markModified with a tree rewrites the copy; without one it only sets the flag.
    wxRemoveFile(last);
    settings.markModified(nullptr);
    EXPECT_TRUE(settings.isModified());
    EXPECT_FALSE(wxFileName::FileExists(last));
    settings.markModified(tree);
    EXPECT_TRUE(wxFileName::FileExists(last));
    EXPECT_NE(std::string::npos, readFile(last).find("<node name=\"col\" type=\"0\">"));
}

namespace
{
mode_t modeOf(const wxString& path)
{
    struct stat info;
    // Only the permission, setuid, setgid and sticky bits, so results compare with octal literals.
    // A failed stat gives mode_t(-1), which matches no expected mode.
    return ::stat(path.fn_str(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

// Sets the process's umask for one scope.
struct UmaskScope
{
    // umask returns the previous mask, which the destructor puts back. This also happens when an
    // ASSERT leaves the test early inside the scope.
    explicit UmaskScope(mode_t mask) : saved(::umask(mask)) {}
    ~UmaskScope() { ::umask(saved); }
    mode_t saved;
};
} // namespace

TEST_F(ProjectFileTest, TheAutomaticCopyIsTheOwnersAloneAndProjectFilesKeepTheirRights)
{
    // The automatic copy holds the password: readable by its owner alone, whatever the
    // copy it replaces or the umask allowed. A file the user saves keeps the rights of
    // the file it replaces, or gets the umask's when it is new.
    const wxString last = lastProjectPath();
    struct Case
    {
        const char* what;
        bool automaticCopy;
        mode_t umask;
        // The expected mode is the same whatever umask or old mode came before. For a project file
        // it is 0666 less the umask bits when the file is new (022 gives 0644, 077 gives 0600), or
        // the old file's mode otherwise.
        mode_t oldMode;  // 0: no old file
        mode_t expected;
    } cases[] = {
        {"a first automatic copy", true, 022, 0, 0600},
        {"over a copy readable by all", true, 022, 0644, 0600},
        {"over a copy writable by the group", true, 002, 0664, 0600},
        {"under a umask that takes the owner's writing", true, 0277, 0644, 0600},
        {"a new project file", false, 022, 0, 0644},
        {"a new project file under a strict umask", false, 077, 0, 0600},
        {"over a project file the user shares", false, 077, 0664, 0664},
        {"over a private project file", false, 022, 0600, 0600},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString target = c.automaticCopy ? last : path;
        wxRemoveFile(target);
        if (c.oldMode)
        {
            // chmod sets the old mode exactly, since the mode writeFile creates depends on the
            // umask in force.
            writeFile(target, "old");
            ASSERT_EQ(0, ::chmod(target.fn_str(), c.oldMode));
        }
        ProjectSettings settings;
        settings.setSetting("password", "secret");
        {
            UmaskScope mask(c.umask);
            ASSERT_TRUE(settings.saveProject(target, nullptr)) << settings.getSaveError();
        }
        EXPECT_EQ(c.expected, modeOf(target)) << std::oct << modeOf(target);
        // The password is in the file whatever its mode.
        EXPECT_NE(std::string::npos, readFile(target).find("secret"));
    }
    // Removes the automatic copy, which would otherwise leave the password in the configuration
    // folder.
    wxRemoveFile(last);
}
