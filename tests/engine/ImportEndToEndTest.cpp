// Input files analysed into the input tree, mapped, and imported through the record
// loops and the import processor into real tables: the pieces of a run together.
#include "../model/InputTreeFixture.h"
#include "EngineDatabase.h"

#include "engine/FlatRecordLoop.h"
#include "engine/XmlRecordLoop.h"
#include "engine/ImportRecordProcessor.h"
#include "model/FlatInputAnalysis.h"
#include "model/XmlInputAnalysis.h"
#include "model/NodeData.h"

#include <wx/xml/xml.h>

using namespace input_tree_test;

namespace
{
// Adds to the input tree fixture a helper that maps a record straight onto a table's column names.
class ImportEndToEnd : public InputTreeTest
{
protected:
    // Maps the record node to table and each column to the column of its own name.
    NodeData* mapByName(const wxTreeItemId& record, const wxString& table, const wxString& key)
    {
        NodeData* recordNode = nodeOf(record);
        recordNode->setDbName(table, false);
        for (const wxTreeItemId& c : childrenOf(record))
            nodeOf(c)->setDbName(nodeOf(c)->name, nodeOf(c)->name == key);
        return recordNode;
    }
};
} // namespace

// Imports a CSV file end to end and checks type conversion, quoting, UTF-8 text and empty fields.
TEST_F(ImportEndToEnd, EveryLineBecomesARowWithItsTypesAndNulls)
{
    EngineDatabase db({"create table PEOPLE (ID integer not null primary key,"
                       " NAME varchar(20), BORN date, SALARY numeric(9,2), NOTE blob sub_type 1)"});
    // The header line names the columns; row 2 leaves every field but ID and BORN empty, and row 1
    // quotes a name containing a comma.
    const std::string path = writeFile(
        "ID,NAME,BORN,SALARY,NOTE\n"
        "1,\"Smith, John\",1980-02-29,1234.5,\xC3\xA9t\xC3\xA9\n"
        "2,,2001-12-31,,\n"
        "3,Ann,1999-01-01,-0.01,x\n",
        "people.csv");
    ProjectSettings settings = csvSettings(path, true);
    // qualdbl is set to 1 and qualnone to 0, and the expected rows need "Smith, John" kept as one
    // field.
    settings.setSetting("qualdbl", "1");
    settings.setSetting("qualnone", "0");
    FlatInputAnalysis analysis(*tree, settings, frame);
    // Analysis must succeed first, since it builds the record node and column nodes that are
    // mapped below.
    ASSERT_TRUE(analysis.analyzeCsvInput(wxString::FromUTF8(path)));

    const wxTreeItemId record = recordItem();
    NodeData* recordNode = mapByName(record, "PEOPLE", "ID");
    auto processor = std::make_unique<ImportRecordProcessor>(true, false, true);
    // Columns are added in the tree's child order, then the processor is prepared against the
    // table.
    for (const wxTreeItemId& c : childrenOf(record))
        processor->addColumn(nodeOf(c));
    processor->prepare("PEOPLE");
    ProcessorMap processors;
    // The map is keyed by the record's NodeData, the same node given its table name above.
    processors[recordNode] = std::move(processor);

    // Three data rows are counted; the header line is not.
    EXPECT_EQ(3, importCsvFile(*tree, settings, processors, nullptr));
    // The numeric(9,2) salary 1234.5 reads back as "1234.50", and the empty fields of row 2 come
    // back as NULL.
    EXPECT_EQ((std::vector<std::string>{
                  "1|Smith, John|1980-02-29|1234.50|\xC3\xA9t\xC3\xA9",
                  "2|<null>|2001-12-31|<null>|<null>",
                  "3|Ann|1999-01-01|-0.01|x"}),
              db.rows("select cast(ID as varchar(5)), NAME, cast(BORN as varchar(10)),"
                      " cast(SALARY as varchar(12)), cast(NOTE as varchar(20)) from PEOPLE order by ID"));
}

// Imports nested XML so that order and item records each fill their own table.
TEST_F(ImportEndToEnd, NestedXmlRecordsReachTheirOwnTables)
{
    EngineDatabase db({"create table ORDERS (ID integer not null primary key, CUSTOMER varchar(20))",
                       "create table ITEMS (SKU varchar(10) not null primary key, QTY integer)"});
    const std::string path = writeFile(
        "<?xml version='1.0' encoding='UTF-8'?><orders>"
        "<order id='1'><customer>Ann</customer><item sku='A1'><qty>2</qty></item>"
        "<item sku='B2'><qty>5</qty></item></order>"
        "<order id='2'><customer>Bob</customer><item sku='C3'/></order></orders>",
        "orders.xml");
    ProjectSettings settings = xmlSettings(path);
    wxXmlDocument document;
    XmlInputAnalysis analysis(*tree, settings, frame);
    ASSERT_TRUE(analysis.analyzeXmlInput(wxString::FromUTF8(path), document));

    // The first child of the tree's root is the orders element.
    const wxTreeItemId orders = childrenOf(tree->GetRootItem()).at(0);
    const wxTreeItemId order = child(orders, "order");
    const wxTreeItemId item = child(order, "item");
    ProcessorMap processors;
    auto makeProcessor = [&](const wxTreeItemId& recordItem, const wxString& table,
                             const std::vector<std::pair<wxTreeItemId, wxString>>& columns) {
        nodeOf(recordItem)->setDbName(table, false);
        auto p = std::make_unique<ImportRecordProcessor>(true, false, true);
        for (const auto& [columnItem, column] : columns)
        {
            // True is passed only for the ID and SKU columns, the primary keys of the two tables.
            nodeOf(columnItem)->setDbName(column, column == "ID" || column == "SKU");
            p->addColumn(nodeOf(columnItem));
        }
        p->prepare(table);
        processors[nodeOf(recordItem)] = std::move(p);
    };
    makeProcessor(order, "ORDERS", {{child(order, "id", true), "ID"},
                                    {child(order, "customer"), "CUSTOMER"}});
    makeProcessor(item, "ITEMS", {{child(item, "sku", true), "SKU"}, {child(item, "qty"), "QTY"}});

    // Five records are imported: two orders and three items.
    EXPECT_EQ(5, importXmlRecords(document.GetRoot(), *tree, processors, nullptr));
    EXPECT_EQ((std::vector<std::string>{"1|Ann", "2|Bob"}),
              db.rows("select cast(ID as varchar(5)), CUSTOMER from ORDERS order by ID"));
    // Item C3 has no qty element, so its QTY is NULL.
    EXPECT_EQ((std::vector<std::string>{"A1|2", "B2|5", "C3|<null>"}),
              db.rows("select SKU, cast(QTY as varchar(5)) from ITEMS order by SKU"));
}
