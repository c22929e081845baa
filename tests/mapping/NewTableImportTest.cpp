// What a user does with a CSV file and an empty database: creates the table from the
// properties grid, with the columns named after the file's headers, and imports.
#include "../model/InputTreeFixture.h"
#include "MappingFixture.h"
#include "ScriptedPrompt.h"

#include "engine/RecordPrompt.h"

#include <wx/datetime.h>

#include <string>
#include <utility>
#include <vector>

TEST_F(MappingFixture, CsvFileImportedIntoATableCreatedFromTheGrid)
{
    connect({});
    // The headers, with a space, a hyphen and a leading digit, show how names are made: "order
    // date" becomes ORDER_DATE, "e-mail" becomes EMAIL and "1st" becomes COLST. The file name "web
    // sales" gives WEB_SALES.
    const std::string input = input_tree_test::writeFile(
        "id,order date,e-mail,1st\n"
        "1,2024-01-31,ann@example.com,yes\n"
        "2,2024-02-29,,no\n",
        "web sales.csv");
    EXPECT_EQ("CREATE TABLE WEB_SALES\n(\n    ID integer NOT NULL,\n    ORDER_DATE date NOT NULL,"
              "\n    EMAIL varchar(15),\n    COLST varchar(3) NOT NULL,\n    primary key(ID)\n)",
              createTableFromAnalysis(input_tree_test::csvSettings(input, true), input));
    // The grid's table cell then holds the created table's name.
    EXPECT_EQ("WEB_SALES", cell("Firebird table"));

    EXPECT_TRUE(runQuickInsert());
    // The empty e-mail arrives as null because the fixture sets empty_as_null.
    EXPECT_EQ((std::vector<std::string>{"1|2024-01-31|ann@example.com|yes",
                                        "2|2024-02-29|<null>|no"}),
              database->rows("select cast(ID as varchar(5)), cast(ORDER_DATE as varchar(10)),"
                             " EMAIL, COLST from WEB_SALES order by ID"));
}

// The table that the program proposes for a file takes that file whole: every value is
// stored as the file says, with no question and no warning. The wizard's formats first,
// under which what they do not read is text; then formats that read it.
TEST_F(MappingFixture, ATableMadeFromTheSuggestedTypesTakesItsFileAsItSays)
{
    connect({});
    wxString am, pm;
    // The locale's AM and PM strings are written into the zoned file so that %p reads them
    // whatever the locale is.
    wxDateTime::GetAmPmStrings(&am, &pm);
    struct Case
    {
        const char* file;
        std::vector<std::pair<const char*, const char*>> formats;
        std::string text;
        const char* statement;
        std::vector<std::string> stored;
    };
    // These are the formats as the wizard writes them, trailing spaces included. Under them,
    // SPACED, ZONED, PM and DX do not read as dates or times, so they become text.
    const std::vector<std::pair<const char*, const char*>> wizardFormats = {
        {"date", "%Y-%m-%d   "}, {"time", "%H:%M:%S   "}, {"tstmp", "%Y-%m-%dT%H:%M:%S"}};
    // In the first case the numbers decide the type. 1.5e-10 needs eleven decimals, so TINY is
    // decimal(18,11) and stores 0.00000000015. 1.5E3 and 2E3 are whole, so THOUSANDS is an integer
    // holding 1500 and 2000.
    const Case cases[] = {
        {"defaults.csv", wizardFormats,
         "ID,D,T,TS,SPACED,ZONED,PM,DX,TINY,MILLI,THOUSANDS,AMOUNT,NAME\n"
         "1,2024-01-05,10:00:00,2024-01-05T10:00:00,2024-01-05 10:00:00,2024-01-05T10:00:00Z,"
         "10:00:00 PM,2024-01-05,1.5e-10,1e-3,1.5E3,12.50,Ann\n"
         "2,2024-02-29,23:59:59.5,2024-01-05T10:00:00.25,2024-01-05 10:00,"
         "2024-01-05T10:00:00+01:00,01:30:15 AM,2024-01-05xyz,2.5e-7,5E-1,2E3,-0.5,Bob\n",
         "CREATE TABLE DEFAULTS\n(\n    ID integer NOT NULL,\n    D date NOT NULL,\n"
         "    T time NOT NULL,\n    TS timestamp NOT NULL,\n    SPACED varchar(19) NOT NULL,\n"
         "    ZONED varchar(25) NOT NULL,\n    PM varchar(11) NOT NULL,\n"
         "    DX varchar(13) NOT NULL,\n    TINY decimal(18,11) NOT NULL,\n"
         "    MILLI decimal(18,3) NOT NULL,\n    THOUSANDS integer NOT NULL,\n"
         "    AMOUNT decimal(18,2) NOT NULL,\n    NAME varchar(3) NOT NULL,\n    primary key(ID)\n)",
         {"1|2024-01-05|10:00:00.0000|2024-01-05 10:00:00.0000|2024-01-05 10:00:00|"
          "2024-01-05T10:00:00Z|10:00:00 PM|2024-01-05|0.00000000015|0.001|1500|12.50|Ann",
          "2|2024-02-29|23:59:59.5000|2024-01-05 10:00:00.2500|2024-01-05 10:00|"
          "2024-01-05T10:00:00+01:00|01:30:15 AM|2024-01-05xyz|0.00000025000|0.500|2000|-0.50|Bob"}},
        {"zoned.csv", {{"date", "%d.%m.%Y"}, {"time", "%I:%M:%S %p"}, {"tstmp", "%Y-%m-%dT%H:%M:%SZ"}},
         "ID,D,T,TS\n"
         "1,05.01.2024,10:00:00 " + pm.utf8_string() + ",2024-01-05T10:00:00.123Z\n"
         "2,29.02.2024,01:30:15.5 " + am.utf8_string() + ",2024-01-05T11:00:00Z\n",
         "CREATE TABLE ZONED\n(\n    ID integer NOT NULL,\n    D date NOT NULL,\n"
         "    T time NOT NULL,\n    TS timestamp NOT NULL,\n    primary key(ID)\n)",
         {"1|2024-01-05|22:00:00.0000|2024-01-05 10:00:00.1230",
          "2|2024-02-29|01:30:15.5000|2024-01-05 11:00:00.0000"}},
        {"spaced.csv", {{"date", "%Y-%m-%d   "}, {"time", "%H:%M:%S   "}, {"tstmp", "%Y-%m-%d %H:%M:%S"}},
         "ID,TS,MINUTES\n1,2024-01-05 10:00:00,2024-01-05 10:00\n2,2024-01-06 23:59:59.999,2024-01-06 11:00\n",
         "CREATE TABLE SPACED\n(\n    ID integer NOT NULL,\n    TS timestamp NOT NULL,\n"
         "    MINUTES varchar(16) NOT NULL,\n    primary key(ID)\n)",
         {"1|2024-01-05 10:00:00.0000|2024-01-05 10:00", "2|2024-01-06 23:59:59.9990|2024-01-06 11:00"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string input = input_tree_test::writeFile(c.text, c.file);
        ProjectSettings settings = input_tree_test::csvSettings(input, true);
        // Each case's formats are set on top of the CSV settings before the table is proposed from
        // them.
        for (const auto& [key, value] : c.formats)
            settings.setSetting(key, value);
        EXPECT_EQ(c.statement, createTableFromAnalysis(settings, input));

        // Fails the test on any question or warning of the import, which is what each case must
        // avoid.
        importQuietly();
        // The table is named after the file, so "zoned.csv" gives ZONED.
        const std::string table = wxString(c.file).BeforeFirst('.').Upper().utf8_string();
        EXPECT_EQ(c.stored, database->rows(selectAsText(headerNames(c.text), table)));
    }
}
