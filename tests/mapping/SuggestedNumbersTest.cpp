// Numbers and blank values on a user's whole way: the table made from the suggested
// types ("[create new...]"), the import of the same file, and the comparison of the
// file with the table. Every value is stored as the file says, with no question and no
// warning, and every record is then identical: an exact type holds the most digits the
// column has before and after its point at once, double precision only values whose
// every digit a double keeps, text the rest; a blank value that is no NULL is text, and
// so is a code written with leading zeros; a trimmed text is as long as what it stores.
#include "../model/InputTreeFixture.h"
#include "MappingFixture.h"
#include "ScriptedPrompt.h"

#include "engine/RecordPrompt.h"

#include <string>
#include <utility>
#include <vector>

TEST_F(MappingFixture, SuggestedNumericTypesHoldTheirFileAndCompareIdentical)
{
    connect({});
    struct Case
    {
        const char* file;
        std::vector<std::pair<const char*, const char*>> options;
        std::string text;
        const char* statement;
        std::vector<std::string> stored;
    };
    const std::vector<std::pair<const char*, const char*>> blanksAreNull = {
        {"trim", "1"}, {"empty_as_null", "1"}};
    const Case cases[] = {
        {"numbers.csv", blanksAreNull,
         "ID,WIDE,LONGWHOLE,FITS,AVOGADRO,BIG,ROUNDS,PLACES,DIGITS,LIMITS,TINY,SUBNORMAL\n"
         "1,95,0.05,1.5,6.02e23,1e19,123456789012345678.0,0.1234567890123456789,"
         "123456789012345.6789,9223372036854775807,1e-400,4.9e-324\n"
         "2,0.12345678901234567,123456789012345678,12345678901234567,1.5e300,2.5,1,2,3,"
         "-9223372036854775808,2.5,1\n"
         "3,1,1,1,-1,1,1,1,1,1,1,1\n",
         "CREATE TABLE NUMBERS\n(\n    ID integer NOT NULL,\n    WIDE varchar(19) NOT NULL,\n"
         "    LONGWHOLE varchar(18) NOT NULL,\n    FITS decimal(18,1) NOT NULL,\n"
         "    AVOGADRO double precision NOT NULL,\n    BIG double precision NOT NULL,\n"
         "    ROUNDS varchar(20) NOT NULL,\n    PLACES varchar(21) NOT NULL,\n"
         "    DIGITS varchar(20) NOT NULL,\n    LIMITS bigint NOT NULL,\n"
         "    TINY varchar(6) NOT NULL,\n    SUBNORMAL varchar(8) NOT NULL,\n    primary key(ID)\n)",
         {"1|95|0.05|1.5|6.020000000000000e+23|1.000000000000000e+19|123456789012345678.0|"
          "0.1234567890123456789|123456789012345.6789|9223372036854775807|1e-400|4.9e-324",
          "2|0.12345678901234567|123456789012345678|12345678901234567.0|1.500000000000000e+300|"
          "2.500000000000000|1|2|3|-9223372036854775808|2.5|1",
          "3|1|1|1.0|-1.000000000000000|1.000000000000000|1|1|1|1|1|1"}},
        // Codes written with leading zeros (zip codes, account numbers) are text, stored
        // with their zeros; a zero alone before the point is a number's.
        {"codes.csv", blanksAreNull,
         "ID,ZIP,ACCOUNT,SMALL\n1,01234,007,0\n2,00501,0012.50,0.5\n3,04109,123,-0.25\n",
         "CREATE TABLE CODES\n(\n    ID integer NOT NULL,\n    ZIP varchar(5) NOT NULL,\n"
         "    ACCOUNT varchar(7) NOT NULL,\n    SMALL decimal(18,2) NOT NULL,\n"
         "    primary key(ID)\n)",
         {"1|01234|007|0.00", "2|00501|0012.50|0.50", "3|04109|123|-0.25"}},
        // Blank values that the import does not read as NULL: no number or date holds
        // them, and text keeps them as they are.
        {"blanks.csv", {{"trim", "0"}, {"empty_as_null", "0"}},
         "ID,N,D,T\n1,12,2024-01-05,10:00:00\n2,,2024-01-06,\n3, ,  ,11:00:00\n",
         "CREATE TABLE BLANKS\n(\n    ID integer NOT NULL,\n    N varchar(2) NOT NULL,\n"
         "    D varchar(10) NOT NULL,\n    T varchar(8) NOT NULL,\n    primary key(ID)\n)",
         {"1|12|2024-01-05|10:00:00", "2||2024-01-06|", "3| |  |11:00:00"}},
        {"blank_kept.csv", {{"trim", "1"}, {"empty_as_null", "0"}},
         "ID,N,D\n1,12,2024-01-05\n2,  ,\n",
         "CREATE TABLE BLANK_KEPT\n(\n    ID integer NOT NULL,\n    N varchar(2) NOT NULL,\n"
         "    D varchar(10) NOT NULL,\n    primary key(ID)\n)",
         {"1|12|2024-01-05", "2||"}},
        // Trimmed, a padded text takes only what it stores.
        {"padded.csv", blanksAreNull, "ID,NAME\n1,abc      \n2,  de\n",
         "CREATE TABLE PADDED\n(\n    ID integer NOT NULL,\n    NAME varchar(3) NOT NULL,\n"
         "    primary key(ID)\n)",
         {"1|abc", "2|de"}},
        {"blank_null.csv", {{"trim", "1"}, {"empty_as_null", "1"}},
         "ID,N,D\n1,12,2024-01-05\n2,  ,\n",
         "CREATE TABLE BLANK_NULL\n(\n    ID integer NOT NULL,\n    N integer,\n    D date,\n"
         "    primary key(ID)\n)",
         {"1|12|2024-01-05", "2|<null>|<null>"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string input = input_tree_test::writeFile(c.text, c.file);
        ProjectSettings settings = input_tree_test::csvSettings(input, true);
        for (const auto& [key, value] : c.options)
            settings.setSetting(key, value);
        EXPECT_EQ(c.statement, createTableFromAnalysis(settings, input));

        ScriptedPrompt prompt;
        ScopedRecordPrompt use(prompt);
        EXPECT_TRUE(runQuickInsert());
        const std::string table = wxString(c.file).BeforeFirst('.').Upper().utf8_string();
        EXPECT_EQ(c.stored, database->rows(selectAsText(headerNames(c.text), table)));

        // The file compared with the table it went into: every record identical.
        int identical = -1, rows = -1;
        runScript.onComparison = [&](CompareDialog& dialog) {
            ASSERT_EQ(1u, dialog.getResultStores().size());
            const GridRowStore* store = dialog.getResultStores().begin()->second;
            rows = store->getRowCount();
            identical = store->getStateCount(RecordState::Identical);
        };
        EXPECT_TRUE(runFullComparison(*frame));
        runScript.onComparison = nullptr;
        EXPECT_EQ(int(c.stored.size()), rows);
        EXPECT_EQ(int(c.stored.size()), identical);

        for (const ScriptedPrompt::Question& q : prompt.asked)
            ADD_FAILURE() << "asked: " << q.message.utf8_string();
        for (const ScriptedPrompt::Warning& w : prompt.warnings)
            ADD_FAILURE() << "warned: " << w.message.utf8_string();
    }
}
