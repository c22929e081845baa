// The NULL share of a field (its tree label and the grid's "NULLs" row) and its shortest
// value ("Input length (min)") are what the import stores under the field's options as
// they are now, and follow a change of them in the grid at once.
#include "../model/InputTreeFixture.h"
#include "MappingFixture.h"

#include <string>
#include <vector>

TEST_F(MappingFixture, TheNullShareAndShortestValueFollowTheGridAsTheImportStores)
{
    connect({"create table T (ID integer not null primary key, V varchar(20))"});
    // Four records: a value with blanks around it, one of a blank, an empty one, a short one.
    const std::string input =
        input_tree_test::writeFile("ID,V\n1,  abc \n2, \n3,\n4,de\n", "blanks.csv");
    struct Case
    {
        const char* trim;         // the options the file was analysed with
        const char* emptyAsNull;
        const char* row;          // then changed in the grid
        const char* entry;
        const char* nulls;        // the grid's "NULLs"
        const char* label;        // the end of the tree label
        const char* shortest;
    };
    const Case cases[] = {
        // A blank that is not trimmed is no empty value: it is stored.
        {"1", "1", "Trim strings", "Do not trim", "1 records (25.00%)", "25.00% nulls", "1"},
        {"1", "1", "Treat empty as...", "Empty string", "0 records (0.00%)", "NOT NULL", "0"},
        {"0", "0", "Trim strings", "Trim", "0 records (0.00%)", "NOT NULL", "0"},
        {"0", "0", "Treat empty as...", "NULL", "1 records (25.00%)", "25.00% nulls", "1"},
        {"0", "1", "Trim strings", "Trim", "2 records (50.00%)", "50.00% nulls", "2"},
        {"1", "0", "Treat empty as...", "NULL", "2 records (50.00%)", "50.00% nulls", "2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("trim ") + c.trim + ", empty as NULL " + c.emptyAsNull + ": "
                     + c.row + " " + c.entry);
        ProjectSettings settings = input_tree_test::csvSettings(input, true);
        settings.setSetting("trim", c.trim);
        settings.setSetting("empty_as_null", c.emptyAsNull);
        frame->getSettings() = settings;
        tree->DeleteAllItems();
        ASSERT_TRUE(frame->analyzeCsvInput(wxString::FromUTF8(input)));
        frame->labelInputItems(tree->GetRootItem());
        const wxTreeItemId record = childrenOf(tree->GetRootItem()).at(0);
        const wxTreeItemId value = childrenOf(record).at(1);
        select(value);
        pick(c.row, c.entry);
        EXPECT_EQ(c.nulls, cell("NULLs").utf8_string());
        EXPECT_EQ(c.shortest, cell("Input length (min)").utf8_string());
        EXPECT_TRUE(tree->GetItemText(value).EndsWith(c.label)) << tree->GetItemText(value);
        EXPECT_EQ("6", cell("Input length (max)").utf8_string());  // as read

        // What the import stores with these options.
        database->tdb.run({"delete from T"});
        map(record, "T");
        map(childrenOf(record).at(0), "ID", true);
        map(value, "V");
        importQuietly();
        const std::string stored = database->text(
            "select cast(count(*) as varchar(9)) || ' records (' || "
            "cast(cast(count(*) * 25 as numeric(9,2)) as varchar(9)) || '%)' from T where V is null");
        EXPECT_EQ(c.nulls, stored);
        EXPECT_EQ(c.shortest, database->text("select cast(min(char_length(V)) as varchar(9)) "
                                             "from T where V is not null"));
    }
}
