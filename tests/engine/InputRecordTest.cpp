// Values of one record: how nodes of every kind are read, and when a record refuses a
// second value for a column.
#include "TestHarness.h"

#include "engine/InputRecord.h"
#include "engine/StopImportException.h"
#include "model/NodeData.h"

namespace
{
// Maps the node straight through its dbName field, with no key flag; the last argument is the
// decimal separator.
NodeData column(const wxString& dbName, const wxString& separator = ".")
{
    NodeData node("in_" + dbName, false, false, "%d.%m.%Y", "%H:%M:%S", "%d.%m.%Y %H:%M:%S",
                  separator);
    node.dbName = dbName;
    return node;
}

wxString valueOf(const InputRecord& record, const NodeData& node)
{
    wxString text = "<none>";
    record.getValue(&node, text);
    return text;
}
} // namespace

TEST(InputRecordTest, EachKindOfNodeIsReadByItsRule)
{
    NodeData plain = column("A");
    NodeData virtualNull = column("B");
    // ntVirtualNull nodes have no value whatever text was stored for them.
    virtualNull.type = ntVirtualNull;
    NodeData omitted = column("C");
    omitted.type = ntVirtualOmitted;
    NodeData fixed = column("D");
    fixed.type = ntVirtualValue;
    fixed.virtualValue = "fixed";
    // A link node reads through the node it was built from.
    NodeData link(&plain);
    NodeData linkToLink(&link);
    // A link built with a null master has nothing to read.
    NodeData orphan(static_cast<NodeData*>(nullptr));
    NodeData absent = column("E");

    InputRecord record;
    record.setValue(&plain, "  a, b  ");
    record.setValue(&virtualNull, "x");
    record.setValue(&omitted, "y");
    record.setValue(&fixed, "z");

    EXPECT_EQ("  a, b  ", valueOf(record, plain)) << "stored exactly as read";
    EXPECT_EQ("<none>", valueOf(record, virtualNull)) << "a NULL column has no value";
    EXPECT_EQ("<none>", valueOf(record, omitted));
    EXPECT_EQ("fixed", valueOf(record, fixed)) << "the fixed value wins over a stored text";
    // A link and a link to a link both reach plain's stored text.
    EXPECT_EQ("  a, b  ", valueOf(record, link));
    EXPECT_EQ("  a, b  ", valueOf(record, linkToLink));
    EXPECT_EQ("<none>", valueOf(record, orphan));
    EXPECT_EQ("<none>", valueOf(record, absent));
}

TEST(InputRecordTest, DecimalSeparatorIsNotAppliedToStoredText)
{
    NodeData name = column("NAME", ",");
    InputRecord record;
    record.setValue(&name, "Smith, John");
    EXPECT_EQ("Smith, John", valueOf(record, name));
}

TEST(InputRecordTest, LinksFindTheirMasterUpTheChainOfRecords)
{
    NodeData masterKey = column("ID");
    NodeData link(&masterKey);
    // circleA and circleB point at each other, so the lookup must stop on the loop instead of
    // following it for ever.
    NodeData circleA(static_cast<NodeData*>(nullptr));
    NodeData circleB(&circleA);
    circleA.masterNode = &circleB;

    InputRecord grandparent;
    grandparent.setValue(&masterKey, "7");
    // Each record knows its parent; a link not satisfied in the child is looked up in parent, then
    // grandparent.
    InputRecord parent(&grandparent);
    InputRecord child(&parent);
    EXPECT_EQ("7", valueOf(child, link));
    EXPECT_EQ("<none>", valueOf(child, circleA)) << "a circle of links has no value";

    // The nearest record wins.
    parent.setValue(&masterKey, "8");
    EXPECT_EQ("8", valueOf(child, link));
}

TEST(InputRecordTest, SecondValueForOneColumnStopsTheRun)
{
    // a and b share the name COL, and lower differs only in case.
    NodeData a = column("COL");
    NodeData b = column("COL");
    NodeData lower = column("col");

    InputRecord record;
    record.setValue(&a, "1");
    record.setValue(&lower, "2");  // names are case-sensitive
    try
    {
        record.setValue(&b, "3");
        FAIL() << "no stop";
    }
    catch (const StopImportException& e)
    {
        EXPECT_EQ("Same column mapped twice (COL).", e.getMessage());
    }
    // Storing the same node again also stops the run, and the first value "1" stays in place.
    EXPECT_THROW(record.setValue(&a, "4"), StopImportException) << "the same node again";
    EXPECT_EQ("1", valueOf(record, a));
}

TEST(InputRecordTest, UnmappedNodeKeepsItsFirstValue)
{
    // A node with an empty dbName is not checked for clashes: a second value is ignored, not an
    // error.
    NodeData unmapped = column("");
    InputRecord record;
    record.setValue(&unmapped, "first");
    record.setValue(&unmapped, "second");
    EXPECT_EQ("first", valueOf(record, unmapped));
}

TEST(InputRecordTest, RecordNodeTextNeverClashesWithAColumn)
{
    // An XML record element mapped to table ITEM, with a value column named ITEM too.
    NodeData recordNode = column("ITEM");
    NodeData value = column("ITEM");
    NodeData textLink(&recordNode);

    InputRecord record;
    // Element text is stored apart from column values, so the ITEM column takes its own value
    // without a clash, and a link to the record node reads the element text.
    record.setRecordNodeValue(&recordNode, "element text");
    EXPECT_NO_THROW(record.setValue(&value, "v"));
    EXPECT_TRUE(record.isRecordNodeEntry(&recordNode));
    EXPECT_FALSE(record.isRecordNodeEntry(&value));
    EXPECT_EQ("element text", valueOf(record, textLink));
    EXPECT_EQ("v", valueOf(record, value));
}
