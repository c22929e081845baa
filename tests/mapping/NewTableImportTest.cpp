// What a user does with a CSV file and an empty database: creates the table from the
// properties grid, with the columns named after the file's headers, and imports.
#include "../app/SqlDialogExpectation.h"
#include "../model/InputTreeFixture.h"
#include "MappingFixture.h"

TEST_F(MappingFixture, CsvFileImportedIntoATableCreatedFromTheGrid)
{
    connect({});
    const std::string input = input_tree_test::writeFile(
        "id,order date,e-mail,1st\n"
        "1,2024-01-31,ann@example.com,yes\n"
        "2,2024-02-29,,no\n",
        "web sales.csv");
    ProjectSettings settings = input_tree_test::csvSettings(input, true);
    settings.setSetting("case", "0");
    settings.setSetting("quote_names", "0");
    frame->getSettings() = settings;
    tree->DeleteAllItems();
    ASSERT_TRUE(frame->analyzeCsvInput(wxString::FromUTF8(input)));
    frame->labelInputItems(tree->GetRootItem());
    const wxTreeItemId record = childrenOf(tree->GetRootItem()).at(0);

    select(record);
    ShownSql shown;
    wxTEST_DIALOG(pick("Firebird table", "[create new...]"), PickKeyColumns({0}),
                  ExpectSqlDialog(shown, {ExpectSqlDialog::keep()}));
    EXPECT_EQ("CREATE TABLE WEB_SALES\n(\n    ID integer NOT NULL,\n    ORDER_DATE date NOT NULL,"
              "\n    EMAIL varchar(15),\n    COLST varchar(3) NOT NULL,\n    primary key(ID)\n)",
              shown.statement);
    EXPECT_EQ("WEB_SALES", cell("Firebird table"));

    EXPECT_TRUE(runQuickInsert());
    EXPECT_EQ((std::vector<std::string>{"1|2024-01-31|ann@example.com|yes",
                                        "2|2024-02-29|<null>|no"}),
              database->rows("select cast(ID as varchar(5)), cast(ORDER_DATE as varchar(10)),"
                             " EMAIL, COLST from WEB_SALES order by ID"));
}
