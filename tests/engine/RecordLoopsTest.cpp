// The record loops of a run: which value reaches which node, which records reach a
// processor and in which order, what is counted, how the progress moves and how a
// Cancel stops the loop.
#include "../model/InputTreeFixture.h"
#include "RecordingMessages.h"
#include "engine/FlatRecordLoop.h"
#include "engine/InputRecord.h"
#include "engine/StopImportException.h"
#include "engine/XmlRecordLoop.h"
#include "model/CSV.h"
#include "model/XmlLoader.h"

#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <iterator>
#include <map>

using namespace input_tree_test;

namespace
{
// What a processor saw of one record.
struct SeenRecord
{
    std::string table;
    std::map<std::string, std::string> own;      // own entries by node name, "@" for attributes
    std::map<std::string, std::string> reached;  // values of probed nodes, parents included
};

// A processor that writes nothing: it notes each record it is given (in one log
// shared by all tables, so that the order across tables shows) and answers with
// accept.
class RecordingProcessor : public RecordProcessor
{
public:
    RecordingProcessor(const std::string& table, std::vector<SeenRecord>& log, bool accept = true,
                       std::vector<const NodeData*> probes = {})
        : table(table), log(log), accept(accept), probes(std::move(probes)) {}

    void prepare(const wxString&) override {}
    bool process(InputRecord& record) override
    {
        SeenRecord seen{table, {}, {}};
        for (const auto& entry : record)
            seen.own[(entry.first->xmlProperty ? "@" : "") + entry.first->name.utf8_string()] =
                entry.second.utf8_string();
        for (const NodeData* probe : probes)
        {
            wxString value;
            if (record.getValue(probe, value))
                seen.reached[probe->name.utf8_string()] = value.utf8_string();
        }
        log.push_back(seen);
        return accept;
    }

private:
    std::string table;
    std::vector<SeenRecord>& log;
    bool accept;
    std::vector<const NodeData*> probes;
};

using Values = std::map<std::string, std::string>;

class RecordLoopsTest : public InputTreeTest
{
protected:
    // Appends a node named name under parent, mapped to dbName when that is not empty.
    wxTreeItemId add(const wxTreeItemId& parent, const std::string& name,
                     const std::string& dbName = "", bool attribute = false)
    {
        auto* node = new NodeData(wxString::FromUTF8(name), false, false, "", "", "", ".");
        node->dbName = wxString::FromUTF8(dbName);
        node->xmlProperty = attribute;
        return tree->AppendItem(parent, wxString::FromUTF8(name), -1, -1, node);
    }

    RecordingProcessor& addProcessor(const wxTreeItemId& item, bool accept = true,
                                     std::vector<const NodeData*> probes = {})
    {
        auto* processor = new RecordingProcessor(nodeOf(item)->dbName.utf8_string(), log,
                                                 accept, std::move(probes));
        processors[nodeOf(item)].reset(processor);
        return *processor;
    }

    // A CSV tree: root, record node "input" mapped to T unless table is empty, and the
    // columns a (not mapped), b and c.
    wxTreeItemId flatTree(const std::string& table = "T")
    {
        const wxTreeItemId root = tree->AddRoot("CSV import");
        const wxTreeItemId record = add(root, "input", table);
        add(record, "a");
        add(record, "b", "B");
        add(record, "c", "C");
        return record;
    }

    std::vector<SeenRecord> log;
    ProcessorMap processors;
};

TEST_F(RecordLoopsTest, CsvRecordsFillTheMappedColumnsByPosition)
{
    const std::string path = writeFile("a,b,c\n1,2,3\n4,5\n6,7,8,9\n", "input.csv");
    const ProjectSettings settings = csvSettings(path, true);
    addProcessor(flatTree());
    RecordingProgress progress;
    EXPECT_EQ(3, importCsvFile(*tree, settings, processors, &progress));
    ASSERT_EQ(3u, log.size());
    // The header is never a record; short lines leave the missing columns without a
    // value, long lines drop the extra fields, unmapped columns get nothing.
    EXPECT_EQ((Values{{"b", "2"}, {"c", "3"}}), log[0].own);
    EXPECT_EQ((Values{{"b", "5"}}), log[1].own);
    EXPECT_EQ((Values{{"b", "7"}, {"c", "8"}}), log[2].own);
    EXPECT_EQ(3, progress.steps);
    EXPECT_EQ("Importing file into table: T", progress.messages.at(0));
}

TEST_F(RecordLoopsTest, FixedWidthNamesLineFollowsItsOwnSetting)
{
    const std::string path = writeFile("HEADER\n112233\n445566\n", "fixed.txt");
    ProjectSettings settings = fixedWidthSettings(path, {2, 4});
    settings.setSetting("flat_colnames_first_line", "1");
    settings.setSetting("firstlinecolnames", "0");
    addProcessor(flatTree());
    EXPECT_EQ(2, importFixedWidthFile(*tree, settings, processors, nullptr));
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ((Values{{"b", "22"}, {"c", "33"}}), log[0].own);
    EXPECT_EQ((Values{{"b", "55"}, {"c", "66"}}), log[1].own);
}

TEST_F(RecordLoopsTest, NothingToDoReadsNothing)
{
    const std::string path = writeFile("a,b,c\n1,2,3\n", "input.csv");
    const ProjectSettings settings = csvSettings(path, true);
    struct Case
    {
        const char* what;
        std::string table;
        bool processor;
    } cases[] = {
        {"record node not mapped", "", false},
        {"mapped, but no processor (no mapped column)", "T", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tree->DeleteAllItems();
        processors.clear();
        const wxTreeItemId record = flatTree(c.table);
        if (c.processor)
            addProcessor(record);
        CSV reader(wxString::FromUTF8(path), "UTF-8", ",", "", "");
        RecordingProgress progress;
        EXPECT_EQ(0, importFlatRecords(reader, *tree, settings, processors, &progress));
        EXPECT_EQ(0, reader.tell());
        EXPECT_EQ(0, progress.steps);
    }
    // An empty tree, or a root without a record node.
    tree->DeleteAllItems();
    CSV reader(wxString::FromUTF8(path), "UTF-8", ",", "", "");
    EXPECT_EQ(0, importFlatRecords(reader, *tree, settings, processors, nullptr));
    tree->AddRoot("CSV import");
    EXPECT_EQ(0, importFlatRecords(reader, *tree, settings, processors, nullptr));
    EXPECT_TRUE(log.empty());
}

TEST_F(RecordLoopsTest, HeaderOnlyAndMissingFilesGiveNoRecord)
{
    addProcessor(flatTree());
    const std::string header = writeFile("a,b,c\n", "header.csv");
    EXPECT_EQ(0, importCsvFile(*tree, csvSettings(header, true), processors, nullptr));
    wxLogNull quiet;
    EXPECT_EQ(0, importCsvFile(*tree, csvSettings("/nonexistent/x.csv", true), processors, nullptr));
    EXPECT_TRUE(log.empty());
}

TEST_F(RecordLoopsTest, RejectedRecordsAreNotCountedButMoveTheProgress)
{
    const std::string path = writeFile("1,2,3\n4,5,6\n7,8,9\n", "input.csv");
    const ProjectSettings settings = csvSettings(path, false);
    addProcessor(flatTree(), false);
    RecordingProgress progress;
    EXPECT_EQ(0, importCsvFile(*tree, settings, processors, &progress));
    EXPECT_EQ(3u, log.size());
    EXPECT_EQ(3, progress.steps);
}

// What a run expects to import: every record read for a record node with a processor,
// handled or not, however many the analysis found.
TEST_F(RecordLoopsTest, EveryRecordReadForANodeWithAProcessorIsCountedAsRead)
{
    struct Case
    {
        const char* what;
        std::string content;
        bool fixedWidth;
        bool processor;
        bool accept;
        int32_t imported, read;
    } cases[] = {
        {"CSV, every record handled", "a,b,c\n1,2,3\n4,5,6\n7,8,9\n", false, true, true, 3, 3},
        {"CSV, every record rejected", "a,b,c\n1,2,3\n4,5,6\n7,8,9\n", false, true, false, 0, 3},
        {"CSV, no processor", "a,b,c\n1,2,3\n", false, false, true, 0, 0},
        {"CSV, a reading that stops early", "a,b,c\n1,2,3\n4,\xFF,6\n7,8,9\n", false, true, true, 1,
         1},
        {"fixed width", "112233\n445566\n", true, true, true, 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingMessages said;  // the reader's warning of the byte that stops it
        ScopedMessageHandler use(said);
        tree->DeleteAllItems();
        processors.clear();
        const wxTreeItemId record = flatTree();
        if (c.processor)
            addProcessor(record, c.accept);
        const std::string path = writeFile(c.content, "input.txt");
        int32_t read = -1;
        const int32_t imported =
            c.fixedWidth
                ? importFixedWidthFile(*tree, fixedWidthSettings(path, {2, 4}), processors, nullptr,
                                       nullptr, &read)
                : importCsvFile(*tree, csvSettings(path, true), processors, nullptr, nullptr, &read);
        EXPECT_EQ(c.imported, imported);
        EXPECT_EQ(c.read, read);
    }
}

TEST_F(RecordLoopsTest, CancelStopsTheFlatLoopEvenWhileEveryRecordFails)
{
    const std::string path = writeFile("1,2,3\n4,5,6\n7,8,9\n", "input.csv");
    const ProjectSettings settings = csvSettings(path, false);
    for (bool accept : {true, false})
    {
        SCOPED_TRACE(accept);
        log.clear();
        processors.clear();
        tree->DeleteAllItems();
        addProcessor(flatTree(), accept);
        RecordingProgress progress(2);
        try
        {
            importCsvFile(*tree, settings, processors, &progress);
            ADD_FAILURE() << "no stop";
        }
        catch (const StopImportException& stop)
        {
            EXPECT_TRUE(stop.getMessage().empty());
        }
        EXPECT_EQ(2u, log.size());
    }
}

// The XML loop over a tree as the analysis builds it:
//   orders (record, not mapped)
//     order (record ORDERS): @id (ORDER_ID), id (CODE), customer (CUSTOMER),
//                            note (not mapped), price (record PRICES), price (leaf PRICE),
//       item (record ITEMS): sku (SKU)
//       price: @currency (CURRENCY), NodeData (link to price, AMOUNT)
class XmlRecordLoopTest : public RecordLoopsTest
{
protected:
    void SetUp() override
    {
        RecordLoopsTest::SetUp();
        const wxTreeItemId root = tree->AddRoot("XML import");
        orders = add(root, "orders");
        order = add(orders, "order", "ORDERS");
        orderId = add(order, "id", "ORDER_ID", true);
        code = add(order, "id", "CODE");
        customer = add(order, "customer", "CUSTOMER");
        add(order, "note");
        item = add(order, "item", "ITEMS");
        add(item, "sku", "SKU");
        price = add(order, "price", "PRICES");
        add(price, "currency", "CURRENCY", true);
        auto* link = new NodeData(nodeOf(price));
        link->name = "NodeData";
        link->dbName = "AMOUNT";
        tree->AppendItem(price, "NodeData", -1, -1, link);
        priceCopy = tree->AppendItem(order, "price", -1, -1, new NodeData(*nodeOf(price)));
        nodeOf(priceCopy)->dbName = "PRICE";
    }

    // Loads xml as the analysis loads an input file, and runs the loop over it.
    int32_t run(const std::string& xml, Progress* progress = nullptr)
    {
        wxStringInputStream in(wxString::FromUTF8(xml));
        XmlLoader loader;
        EXPECT_TRUE(loader.loadStream(in, "input.xml", document)) << loader.getMessage();
        return importXmlRecords(document.GetRoot(), *tree, processors, progress);
    }

    wxXmlDocument document;
    wxTreeItemId orders, order, orderId, code, customer, item, price, priceCopy;
};

TEST_F(XmlRecordLoopTest, RecordsNestAndComeBeforeTheirChildren)
{
    addProcessor(order);
    addProcessor(item, true, {nodeOf(customer), nodeOf(orderId)});
    RecordingProgress progress;
    const int32_t count = run(
        "<?xml version='1.0'?>"
        "<orders>"
        "  <!-- a comment --> text <?pi x?>"
        "  <order id='1'><id>E1</id><customer>Ann</customer><note>n</note>"
        "    <item><sku>A</sku></item><item><sku>B</sku></item>"
        "    <unknown><item><sku>Z</sku></item></unknown>"
        "  </order>"
        "  <order id='2'><customer>Bob</customer><item><sku>C</sku></item></order>"
        "</orders>",
        &progress);
    EXPECT_EQ(5, count);
    ASSERT_EQ(5u, log.size());
    EXPECT_EQ("ORDERS", log[0].table);
    // The element's own text (none here) goes to the record node; the attribute and
    // the element of one name go to their own nodes; unmapped leaves are stored too;
    // nested records are not part of the enclosing one.
    EXPECT_EQ((Values{{"order", ""}, {"@id", "1"}, {"id", "E1"}, {"customer", "Ann"}, {"note", "n"}}),
              log[0].own);
    EXPECT_EQ("ITEMS", log[1].table);
    EXPECT_EQ((Values{{"item", ""}, {"sku", "A"}}), log[1].own);
    // A nested record reaches its enclosing record's values through its parent.
    EXPECT_EQ((Values{{"customer", "Ann"}, {"id", "1"}}), log[1].reached);
    EXPECT_EQ((Values{{"item", ""}, {"sku", "B"}}), log[2].own);
    EXPECT_EQ("ORDERS", log[3].table);
    EXPECT_EQ((Values{{"customer", "Bob"}, {"id", "2"}}), log[4].reached);
    // orders is skipped, unknown elements move nothing.
    EXPECT_EQ(6, progress.steps);
    EXPECT_EQ("Skipping: orders", progress.messages.at(0));
    EXPECT_EQ("order <-> ORDERS", progress.messages.at(1));
    EXPECT_EQ("item <-> ITEMS", progress.messages.at(2));
}

// Only the elements of record nodes that have a processor count as read, handled or
// not: orders has none, and the item nested in an unknown element is never reached.
TEST_F(XmlRecordLoopTest, TheRecordsReadAreThoseOfNodesWithAProcessor)
{
    addProcessor(order);
    addProcessor(item, false);
    wxStringInputStream in(wxString::FromUTF8(
        "<orders><order><item><sku>A</sku></item><item><sku>B</sku></item>"
        "<unknown><item><sku>Z</sku></item></unknown></order>"
        "<order><item><sku>C</sku></item></order></orders>"));
    ASSERT_TRUE(document.Load(in));
    int32_t read = -1;
    EXPECT_EQ(2, importXmlRecords(document.GetRoot(), *tree, processors, nullptr, &read));
    EXPECT_EQ(5, read);
    EXPECT_EQ(0, importXmlRecords(nullptr, *tree, processors, nullptr, &read));
    EXPECT_EQ(0, read);
}

TEST_F(XmlRecordLoopTest, AttributeAndElementOfOneNameReachTheirOwnNodes)
{
    addProcessor(order);
    run("<orders><order id='7'><id>X7</id></order></orders>");
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ((Values{{"order", ""}, {"@id", "7"}, {"id", "X7"}}), log[0].own);
}

TEST_F(XmlRecordLoopTest, LeafCopyFillsTheEnclosingRecordAndTheLinkReadsTheElement)
{
    addProcessor(order, true, {nodeOf(priceCopy)});
    const wxTreeItemId link = childrenOf(price).back();
    addProcessor(price, true, {nodeOf(link)});
    EXPECT_EQ(2, run("<orders><order id='1'><price currency='EUR'>12.50</price></order></orders>"));
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ((Values{{"price", "12.50"}}), log[0].reached);
    EXPECT_EQ("PRICES", log[1].table);
    EXPECT_EQ((Values{{"price", "12.50"}, {"@currency", "EUR"}}), log[1].own);
    EXPECT_EQ((Values{{"NodeData", "12.50"}}), log[1].reached);
}

TEST_F(XmlRecordLoopTest, RepeatedMappedLeafStopsTheRun)
{
    addProcessor(order);
    try
    {
        run("<orders><order><customer>A</customer><customer>B</customer></order></orders>");
        ADD_FAILURE() << "no stop";
    }
    catch (const StopImportException& stop)
    {
        EXPECT_EQ("Same column mapped twice (CUSTOMER).", stop.getMessage());
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(XmlRecordLoopTest, UnprocessedRecordsStillMoveTheProgressAndCancelStops)
{
    // No processor at all: every record element is skipped, but still moves the
    // progress, and a Cancel ends the walk.
    RecordingProgress progress(3);
    try
    {
        run("<orders><order/><order/><order/><order/></orders>", &progress);
        ADD_FAILURE() << "no stop";
    }
    catch (const StopImportException& stop)
    {
        EXPECT_TRUE(stop.getMessage().empty());
    }
    EXPECT_EQ(3, progress.steps);
    EXPECT_EQ("Skipping: order", progress.messages.at(1));
}

TEST_F(XmlRecordLoopTest, ALeafsValueIsAllItsTextInOrder)
{
    addProcessor(order);
    struct Case
    {
        std::string content;  // of the leaf element customer
        std::string value;
    };
    const Case cases[] = {
        {"a<![CDATA[&]]>b", "a&b"},
        {"<![CDATA[x]]>tail", "xtail"},
        {"<![CDATA[b]]><![CDATA[c]]>", "bc"},
        {"a&amp;<![CDATA[b]]>", "a&b"},
        {"a<!-- c -->b", "ab"},
        {"a<?pi x?>b", "ab"},
        {"   ", "   "},
        {"\n\t", "\n\t"},
        {" <!-- c --> ", "  "},
        {"", ""},
        {"Ann", "Ann"},
    };
    for (const Case& c : cases)
    {
        log.clear();
        run("<orders>\n  <order id='1'>\n    <customer>" + c.content
            + "</customer>\n    <note n='   '>   </note>\n  </order>\n</orders>");
        ASSERT_EQ(1u, log.size()) << c.content;
        // Indentation between the child elements is no value of the record's own.
        EXPECT_EQ((Values{{"order", ""}, {"@id", "1"}, {"customer", c.value}, {"note", "   "}}),
                  log[0].own)
            << c.content;
    }
}

TEST_F(XmlRecordLoopTest, EmptyTreeOrDocumentGivesNoRecord)
{
    addProcessor(order);
    EXPECT_EQ(0, importXmlRecords(nullptr, *tree, processors, nullptr));
    wxXmlDocument doc;
    wxStringInputStream in("<orders><order/></orders>");
    ASSERT_TRUE(doc.Load(in));
    processors.clear();
    tree->DeleteAllItems();
    EXPECT_EQ(0, importXmlRecords(doc.GetRoot(), *tree, processors, nullptr));
    EXPECT_TRUE(log.empty());
}

TEST_F(XmlRecordLoopTest, AttributesFillAttributeNodesOnly)
{
    wxStringInputStream in("<order id='9' customer='attr' other='x'/>");
    ASSERT_TRUE(document.Load(in));
    InputRecord record;
    fillRecordFromAttributes(document.GetRoot(), order, record, *tree);
    wxString value;
    EXPECT_TRUE(record.getValue(nodeOf(orderId), value));
    EXPECT_EQ("9", value);
    // customer is an element node: an attribute of that name does not reach it; other
    // has no node at all.
    EXPECT_FALSE(record.getValue(nodeOf(customer), value));
    EXPECT_EQ(1, std::distance(record.begin(), record.end())) << "only @id is stored";

    // No element: the record keeps exactly what it had, and nothing fails.
    fillRecordFromAttributes(nullptr, order, record, *tree);
    ASSERT_EQ(1, std::distance(record.begin(), record.end()));
    EXPECT_EQ(nodeOf(orderId), record.begin()->first);
    EXPECT_EQ("9", record.begin()->second);
    InputRecord empty;
    fillRecordFromAttributes(nullptr, order, empty, *tree);
    EXPECT_EQ(empty.begin(), empty.end());
}
} // namespace

// A file whose reading stops early is not the whole input: the loop hands on the
// records before the stop, and says what stopped it (the run then takes its partial
// road); a complete file says nothing.
TEST_F(RecordLoopsTest, AReadingThatStopsEarlySaysWhatStoppedIt)
{
    struct Case
    {
        const char* what;
        bool csv;
        std::string bytes;
        int32_t records;
        const char* stoppedBy;  // empty: read to the end
    };
    const Case cases[] = {
        {"complete CSV", true, "a,b,c\n1,2,3\n4,5,6\n", 2, ""},
        {"CSV with a byte that is not UTF-8", true, "a,b,c\n1,2,3\n4,\xFF,6\n7,8,9\n", 1,
         "The byte at offset 14 (in data record 2 of the file) is not text in the character set "
         "UTF-8."},
        {"CSV with a quote never closed", true, "a,b,c\n1,2,3\n4,\"5,6\n7,8,9\n10,11,12\n", 1,
         "The text qualifier that opens a field in data record 2 of the file is never closed."},
        {"fixed width with a byte that is not UTF-8", false, "112233\n44\xFF\x35\x36\x36\n778899\n", 1,
         "The byte at offset 9 (in data record 2 of the file) is not text in the character set "
         "UTF-8."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingMessages said;
        ScopedMessageHandler use(said);
        tree->DeleteAllItems();
        processors.clear();
        log.clear();
        const std::string path = writeFile(c.bytes, c.csv ? "input.csv" : "fixed.txt");
        addProcessor(flatTree());
        wxString stoppedBy = "not cleared";
        ProjectSettings settings = c.csv ? csvSettings(path, true) : fixedWidthSettings(path, {2, 4});
        settings.setSetting("qualnone", "0");
        settings.setSetting("qualdbl", "1");
        const int32_t count = c.csv
            ? importCsvFile(*tree, settings, processors, nullptr, &stoppedBy)
            : importFixedWidthFile(*tree, settings, processors, nullptr, &stoppedBy);
        EXPECT_EQ(c.records, count);
        EXPECT_EQ(wxString::FromUTF8(c.stoppedBy), stoppedBy);
        // The reader's own warning is shown once, as at the analysis.
        EXPECT_EQ(*c.stoppedBy ? 1u : 0u, said.messages.size());
    }
}

// A file that has gone since the project was applied reads no record, and that is no
// complete reading either: the run must not take it for an empty file.
TEST_F(RecordLoopsTest, AFileGoneSinceTheAnalysisIsNoCompleteReading)
{
    const std::string path = writeFile("a,b,c\n1,2,3\n", "input.csv");
    addProcessor(flatTree());
    std::remove(path.c_str());
    wxString stoppedBy;
    EXPECT_EQ(0, importCsvFile(*tree, csvSettings(path, true), processors, nullptr, &stoppedBy));
    EXPECT_EQ("The input file \"" + wxString::FromUTF8(path)
                  + "\" cannot be read: No such file or directory.",
              stoppedBy);
}
