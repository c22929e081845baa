// The analysis of XML input into the input tree: one node per element path with its
// attributes, statistics over all occurrences, the text links and leaf copies of the
// final pass, the failure boxes, cancel, and the monitored loading stream.
#include "ErrorCount.h"
#include "InputTreeFixture.h"
#include "MessageBoxCapture.h"
#include "engine/XmlRecordLoop.h"
#include "model/MonitoredStream.h"
#include "model/ProjectFile.h"
#include "model/StoredFieldOptions.h"
#include "model/XmlInputAnalysis.h"
#include "model/XmlLoader.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

using namespace input_tree_test;

namespace
{
class XmlInputAnalysisTest : public InputTreeTest
{
protected:
    // Analyses xml; cancelAt > 0 makes the progress window of that number (1 loading,
    // 2 analysing) report Cancel at its first step.
    bool analyze(const std::string& xml, int cancelAt = 0)
    {
        path = writeFile(xml, "input.xml");
        return analyzePath(path, cancelAt);
    }

    bool analyzePath(const std::string& file, int cancelAt = 0)
    {
        settings = xmlSettings(file);
        XmlInputAnalysis analysis(*tree, settings, frame);
        int opened = 0;
        analysis.setProgressFactory([&](const wxString& title, const wxString& message) {
            ++opened;
            titles.push_back(title);
            messages.push_back(message);
            sinks.push_back(std::make_unique<RecordingProgress>(opened == cancelAt ? 1 : 0));
            return std::unique_ptr<Progress>(new ForwardingProgress(*sinks.back()));
        });
        bool result = analysis.analyzeXmlInput(wxString::FromUTF8(file), document);
        longest = analysis.getLongestNodeName();
        return result;
    }

    // Analyses xml with the options the project text stores for its nodes, read into
    // stored.
    bool analyzeWithStored(const std::string& project, const std::string& xml,
                           StoredFieldOptions& stored)
    {
        if (!readStoredFieldOptions(wxString::FromUTF8(writeFile(project, "stored.dip")), stored))
            return false;
        path = writeFile(xml, "input.xml");
        settings = xmlSettings(path);
        XmlInputAnalysis analysis(*tree, settings, frame);
        analysis.setStoredFields(&stored);
        return analysis.analyzeXmlInput(wxString::FromUTF8(path), document);
    }

    wxTreeItemId top() const { return childrenOf(tree->GetRootItem()).at(0); }

    std::string path;
    ProjectSettings settings;
    wxXmlDocument document;
    std::vector<wxString> titles, messages;
    std::vector<std::unique_ptr<RecordingProgress>> sinks;
    uint32_t longest = 0;
};
} // namespace

TEST_F(XmlInputAnalysisTest, ElementPathsAreFoldedIntoOneNodeEach)
{
    ASSERT_TRUE(analyze("<?xml version='1.0'?><order>"
                        "<item><name>a</name></item><item><name>b</name><qty>2</qty></item>"
                        "<customer><name>c</name></customer></order>"));
    EXPECT_EQ("XML import", tree->GetItemText(tree->GetRootItem()));
    EXPECT_EQ((std::vector<std::string>{"order"}), childTexts(tree->GetRootItem()));
    const wxTreeItemId order = top();
    EXPECT_EQ((std::vector<std::string>{"item", "customer"}), childTexts(order));
    const wxTreeItemId item = child(order, "item");
    // item occurs twice but has children: a record, so no text link.
    EXPECT_EQ((std::vector<std::string>{"name", "qty"}), childTexts(item));
    EXPECT_FALSE(nodeOf(item)->repeated);
    EXPECT_EQ(2, nodeOf(item)->valueCount);
    EXPECT_EQ(2, nodeOf(child(item, "name"))->valueCount);
    EXPECT_EQ(1, nodeOf(child(item, "qty"))->valueCount);
    // A name met once under each of two parents is repeated under neither.
    EXPECT_FALSE(nodeOf(child(child(order, "customer"), "name"))->repeated);
    EXPECT_FALSE(nodeOf(child(item, "name"))->repeated);
    EXPECT_EQ(8u, longest);  // "customer"
    EXPECT_EQ("%Y-%m-%d", nodeOf(item)->dateFormat);  // the project's defaults
    // The document stays loaded for the runs.
    ASSERT_TRUE(document.GetRoot() != nullptr);
    EXPECT_EQ("order", document.GetRoot()->GetName());
    EXPECT_EQ((std::vector<wxString>{"Loading XML file", "Analyzing XML file structure"}), titles);
    EXPECT_EQ("Loading XML data from input.xml", messages.at(0));
}

TEST_F(XmlInputAnalysisTest, RepeatedLeafGetsATextLink)
{
    ASSERT_TRUE(analyze("<r><tag>a</tag><tag>b</tag><one>x</one></r>"));
    const wxTreeItemId tag = child(top(), "tag");
    EXPECT_TRUE(nodeOf(tag)->repeated);
    EXPECT_EQ(2, nodeOf(tag)->valueCount);
    ASSERT_EQ((std::vector<std::string>{"NodeData"}), childTexts(tag));
    const NodeData* link = nodeOf(childrenOf(tag).at(0));
    EXPECT_EQ(ntMasterLink, link->type);
    EXPECT_EQ(nodeOf(tag), link->masterNode);
    EXPECT_EQ("NodeData", link->name);
    // A leaf met once stays a plain column; no leaf copy for a repeated leaf.
    EXPECT_TRUE(childTexts(child(top(), "one")).empty());
    EXPECT_EQ((std::vector<std::string>{"tag", "one"}), childTexts(top()));
}

TEST_F(XmlInputAnalysisTest, ElementWithAttributeAndTextGetsLinkAndLeafCopy)
{
    ASSERT_TRUE(analyze("<order><price currency='EUR'>12.50</price>"
                        "<note lang='en'>  </note></order>"));
    const wxTreeItemId order = top();
    EXPECT_EQ((std::vector<std::string>{"price", "note", "price"}), childTexts(order));
    const wxTreeItemId price = childrenOf(order).at(0);
    EXPECT_EQ((std::vector<std::string>{"currency", "NodeData"}), childTexts(price));
    EXPECT_TRUE(nodeOf(child(price, "currency", true))->xmlProperty);
    // The copy is a leaf carrying the element's statistics.
    const wxTreeItemId copy = childrenOf(order).at(2);
    EXPECT_FALSE(tree->ItemHasChildren(copy));
    const NodeData* copied = nodeOf(copy);
    EXPECT_NE(nodeOf(price), copied);
    EXPECT_EQ("price", copied->name);
    EXPECT_EQ("decimal(18,2)", copied->getSqlType(false));
    EXPECT_FALSE(copied->xmlProperty);
    // Only blank text: neither link nor copy.
    EXPECT_EQ((std::vector<std::string>{"lang"}), childTexts(child(order, "note")));
}

TEST_F(XmlInputAnalysisTest, AttributeAndChildElementOfOneNameAreTwoNodes)
{
    ASSERT_TRUE(analyze("<r id='1'><id>2</id></r>"));
    EXPECT_EQ((std::vector<std::string>{"id", "id"}), childTexts(top()));
    const NodeData* attribute = nodeOf(child(top(), "id", true));
    const NodeData* element = nodeOf(child(top(), "id", false));
    EXPECT_NE(attribute, element);
    EXPECT_EQ("1", attribute->samples.Item(0));
    EXPECT_EQ("2", element->samples.Item(0));
    // r has an attribute but no text of its own: no link.
    EXPECT_EQ(0u, childTexts(child(top(), "id", false)).size());
}

TEST_F(XmlInputAnalysisTest, UnreadableOrInvalidFilesAreReported)
{
    frame->Show();  // a hidden window is no parent for a message box
    ShownMessageBox box;
    bool result = true;
    {
        // The program's box is the only one: the toolkit's log, which would show its
        // own about the failed open, hears nothing.
        testing_support::ErrorCount log;
        wxTEST_DIALOG(result = analyzePath("/nonexistent/input.xml"), CaptureMessageBox(box));
        EXPECT_EQ(0, log.errors);
    }
    EXPECT_FALSE(result);
    EXPECT_EQ("File error", box.caption);
    EXPECT_EQ("Cannot read input file\n\nThe input file \"/nonexistent/input.xml\" cannot be "
              "read: No such file or directory.",
              box.message);
    EXPECT_TRUE(box.style & wxICON_ERROR);

    // Where the syntax fails is said in the same box, under the usual lines; the
    // toolkit's log hears nothing, which would show a box of its own beside it.
    const struct
    {
        const char* name;
        std::string xml;
        const char* detail;
    } cases[] = {
        {"a mismatched tag", "<a><b></a>", "mismatched tag at line 1, column 9"},
        {"an empty file", "", "no element found at line 1, column 1"},
        {"cut off in a text", "<a>\n<b>text", "no element found at line 2, column 8"},
        {"cut off in a tag", "<a>\n<b attr='v", "unclosed token at line 2, column 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(analyze("<old/>"));  // a document from before
        tree->DeleteAllItems();
        testing_support::ErrorCount log;
        wxTEST_DIALOG(result = analyze(c.xml), CaptureMessageBox(box));
        EXPECT_EQ(0, log.errors);
        EXPECT_FALSE(result);
        EXPECT_EQ("XML error", box.caption);
        EXPECT_EQ("Document could not be loaded.\nMaybe XML syntax is invalid or file uses a "
                  "different character set?\n\nThe XML file \""
                      + path + "\" cannot be read: " + c.detail + ".",
                  box.message.utf8_string());
        EXPECT_TRUE(box.style & wxICON_ERROR);
        EXPECT_EQ(frame, box.parent);
        EXPECT_FALSE(tree->GetRootItem().IsOk());
        EXPECT_EQ(nullptr, document.GetRoot());
    }
}

// Input that once crashed the program (nesting deep enough to overflow the stack) or
// loaded with its entity references dropped is refused with the reason, naming the
// file, before the tree is touched.
TEST_F(XmlInputAnalysisTest, DeepOrEntityInputIsRefusedWithItsReason)
{
    frame->Show();
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<e>";
    for (int i = 0; i < 100000; ++i)
        deep += "</e>";
    const struct
    {
        std::string xml;
        std::string reason;
    } cases[] = {
        {deep, "nests its elements more than 1000 levels deep"},
        {"<!DOCTYPE r [<!ENTITY v 'value'>]><r><e>&v;</e></r>", "declares the entity \"v\""},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(analyze("<old/>"));  // a document from before
        tree->DeleteAllItems();
        ShownMessageBox box;
        bool result = true;
        wxTEST_DIALOG(result = analyze(c.xml), CaptureMessageBox(box));
        EXPECT_FALSE(result);
        EXPECT_EQ("XML error", box.caption);
        EXPECT_TRUE(box.message.StartsWith(
            wxString::FromUTF8("The XML file \"" + path + "\" " + c.reason)))
            << box.message;
        EXPECT_TRUE(box.style & wxICON_ERROR);
        EXPECT_EQ(frame, box.parent);
        EXPECT_FALSE(tree->GetRootItem().IsOk());
        EXPECT_EQ(nullptr, document.GetRoot());
    }
}

// The deepest nesting the loader admits goes through the analysis, a project file of
// the tree made from it (one level deeper, for the text link of the innermost
// element), and the record loop.
TEST_F(XmlInputAnalysisTest, TheDeepestAdmittedInputGoesThroughEveryWalk)
{
    const int depth = XmlLoader::maxDepth;
    std::string xml;
    for (int level = 1; level < depth; ++level)
        xml += "<e a='" + std::to_string(level) + "'>";
    xml += "<leaf>x</leaf><leaf>y</leaf>";
    for (int level = 1; level < depth; ++level)
        xml += "</e>";
    ASSERT_TRUE(analyze(xml));

    wxTreeItemId item = top();
    for (int level = 2; level < depth; ++level)
        item = child(item, "e");
    EXPECT_EQ((std::vector<std::string>{"a", "leaf"}), childTexts(item));
    const wxTreeItemId leaf = child(item, "leaf");
    EXPECT_EQ(2, nodeOf(leaf)->valueCount);
    EXPECT_EQ((std::vector<std::string>{"NodeData"}), childTexts(leaf));

    nodeOf(leaf)->dbName = "LEAF";
    const wxString project = wxString::FromUTF8(testing_support::makeTempDir("deep")) + "/p.dip";
    ASSERT_TRUE(settings.saveProject(project, tree)) << settings.getSaveError();
    nodeOf(leaf)->dbName = "";
    ASSERT_TRUE(settings.loadProject(project, tree)) << settings.getLoadError();
    EXPECT_EQ("LEAF", nodeOf(leaf)->dbName);

    // No processors: every record element is read and skipped, the innermost last.
    RecordingProgress progress;
    EXPECT_EQ(0, importXmlRecords(document.GetRoot(), *tree, ProcessorMap(), &progress));
    EXPECT_EQ(depth + 1, progress.steps);
    EXPECT_EQ("Skipping: leaf", progress.messages.back());
}

TEST_F(XmlInputAnalysisTest, CancelEndsWithoutMessage)
{
    std::string xml = "<r>";
    for (int i = 0; i < 2000; ++i)
        xml += "<e a='" + std::to_string(i) + "'>text</e>";
    xml += "</r>";
    {
        wxLogNull quiet;
        EXPECT_FALSE(analyze(xml, 1));  // while loading: no tree at all
    }
    EXPECT_FALSE(tree->GetRootItem().IsOk());
    tree->DeleteAllItems();
    titles.clear();
    sinks.clear();
    EXPECT_FALSE(analyze(xml, 2));  // while walking: the tree built so far stays
    EXPECT_TRUE(tree->GetRootItem().IsOk());
    EXPECT_EQ(2u, titles.size());
}

TEST_F(XmlInputAnalysisTest, LoadingReadsOnPastRefreshesAndTheWalkFollowsTheTags)
{
    // Far more than one read of the loader, so the loading progress is told many times.
    std::string xml = "<?xml version='1.0'?><!-- c --><r>";
    const int elements = 5000;
    for (int i = 0; i < elements; ++i)
        xml += "<e n='" + std::to_string(i) + "'><v>" + std::string(40, 'x') + "</v></e>";
    xml += "</r>";
    ASSERT_TRUE(analyze(xml));
    EXPECT_EQ(elements, nodeOf(child(top(), "e"))->valueCount);
    ASSERT_EQ(2u, sinks.size());
    const RecordingProgress& loading = *sinks[0];
    EXPECT_GT(loading.steps, 5);
    EXPECT_EQ(ScaledProgress::units, loading.units);
    // Along the start-tag estimate (declaration and comment included), which the
    // element count does not reach.
    const RecordingProgress& walking = *sinks[1];
    EXPECT_LE(walking.steps, 1 + 2 * elements);
    EXPECT_GT(walking.units, ScaledProgress::units * 9 / 10);
    EXPECT_LT(walking.units, ScaledProgress::units);
    EXPECT_EQ("Analyzing input.xml", walking.messages.at(0));
}

TEST(MonitoredStreamTest, CountsStartTagsNotEndTags)
{
    const std::string path =
        writeFile("<?xml version='1.0'?><!-- c --><a x='1'><b/><c></c>text</a>", "tags.xml");
    MonitoredStream stream(wxString::FromUTF8(path));
    ASSERT_TRUE(stream.IsOk());
    wxXmlDocument doc;
    ASSERT_TRUE(doc.Load(stream));
    EXPECT_EQ(5, stream.getStartTagCount());  // <?xml, <!--, <a, <b, <c
    EXPECT_FALSE(stream.isCancelled());
}

// The options a loaded project keeps for an element or an attribute are the ones its
// values are analysed with, found by the path of names from the root element: the same
// name elsewhere, or of the other kind, keeps the defaults.
TEST_F(XmlInputAnalysisTest, ElementsAndAttributesAreAnalysedWithTheirStoredOptions)
{
    StoredFieldOptions stored;
    ASSERT_TRUE(analyzeWithStored(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><wizard/>"
        "<node name=\"order\" type=\"0\"><node name=\"item\" type=\"0\">"
        "<node name=\"price\" type=\"0\"><decimalSeparator>,</decimalSeparator></node>"
        "<node name=\"day\" type=\"0\"><xmlProperty>1</xmlProperty>"
        "<dateFormat>%d.%m.%Y</dateFormat></node></node>"
        "<node name=\"price\" type=\"3\"><trim>0</trim></node></node></root>",
        "<order><price>7</price><item day='05.01.2024'><price>1,5</price>"
        "<day>05.01.2024</day></item></order>",
        stored));
    const wxTreeItemId item = child(top(), "item");
    const NodeData* price = nodeOf(child(item, "price"));
    EXPECT_EQ(",", price->decimalSeparator);
    EXPECT_EQ("decimal(18,1)", price->getSqlType(true));
    EXPECT_EQ("%d.%m.%Y", nodeOf(child(item, "day", true))->dateFormat);
    EXPECT_EQ("date", nodeOf(child(item, "day", true))->getSqlType(true));
    EXPECT_EQ("%Y-%m-%d", nodeOf(child(item, "day", false))->dateFormat);
    // A virtual column of the name is no stored option of the input's element.
    EXPECT_TRUE(nodeOf(child(top(), "price"))->trim);
    EXPECT_EQ(".", nodeOf(child(top(), "price"))->decimalSeparator);
}

// Two stored nodes of one name stand for the one node the input has: the options of the
// first count, and the nodes below either are found below it. The project read for them
// is handed on whole, to lay its nodes over the tree, and nothing of it stays behind.
TEST_F(XmlInputAnalysisTest, TwoStoredNodesOfOneNameAreOneNode)
{
    StoredFieldOptions stored;
    ASSERT_TRUE(analyzeWithStored(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><wizard/>"
        "<node name=\"order\" type=\"0\"><node name=\"item\" type=\"0\"><trim>0</trim>"
        "<node name=\"price\" type=\"0\"><decimalSeparator>,</decimalSeparator></node></node>"
        "<node name=\"item\" type=\"0\"><dateFormat>%d.%m.%Y</dateFormat>"
        "<node name=\"day\" type=\"0\"><dateFormat>%d.%m.%Y</dateFormat></node>"
        "<node name=\"price\" type=\"0\"><trim>0</trim></node></node></node></root>",
        "<order><item><price>1,5</price><day>05.01.2024</day></item></order>", stored));
    const wxTreeItemId item = child(top(), "item");
    EXPECT_FALSE(nodeOf(item)->trim);
    EXPECT_EQ("%Y-%m-%d", nodeOf(item)->dateFormat);
    EXPECT_EQ(",", nodeOf(child(item, "price"))->decimalSeparator);
    EXPECT_TRUE(nodeOf(child(item, "price"))->trim);
    EXPECT_EQ("%d.%m.%Y", nodeOf(child(item, "day"))->dateFormat);

    const std::unique_ptr<wxXmlDocument> read = stored.takeDocument();
    ASSERT_TRUE(read);
    EXPECT_EQ("root", read->GetRoot()->GetName());
    EXPECT_EQ(nullptr, StoredFieldOptions::find(stored.top(), "order", false));
}
