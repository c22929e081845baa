// A user's whole way with a new file: the table made from the types the analysis
// suggests ("[create new...]" in the properties grid), then the unattended run of the
// built program over the same file, which stores every value as the file says, with no
// question and no warning.
#include "../model/InputTreeFixture.h"
#include "ProgramRun.h"
#include "ProjectFile.h"
#include "PropertiesFixture.h"

#include "database/DatabaseConnection.h"

#include <wx/datetime.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The unattended run of the built program over a CSV file, into the table PEOPLE made
// for it: the project maps every column of header to the column of its name (ID the
// key), with the project's settings changed by formats. A box is closed as it comes,
// so that the run goes on to its end; none may come: not the record prompt ("Warning"),
// not the warning about decimals dropped, which has the program's name for its title.
class SuggestedTableRun : public PropertiesFixture
{
protected:
    // The boxes that the program's run may not show: the record prompt ("Warning"), the
    // warning about decimals dropped and the truncation warning, which have the
    // program's name for their title, and the run's failures.
    const std::set<std::string> boxes = {"Warning",        "quarnello",      "Error",
                                         "Import stopped", "Partial import", "Database error",
                                         "Database Error"};

    // A project of the CSV file input, every column of header mapped to the column of
    // its name in table (ID the key), with the project's settings changed by formats;
    // the database is left to the program, and the run ends with its main window
    // closed when it is idle. start sets up the run before it goes. The program's exit
    // status.
    int runTheProgram(const std::string& header, const std::string& input,
                       const std::vector<std::pair<std::string, std::string>>& formats,
                       const std::vector<std::string>& args = {"-i", "-c"},
                       const std::string& table = "PEOPLE",
                       const std::function<void(ProgramRun&)>& start = {})
    {
        std::map<std::string, std::string> changes = {{"database_path", database->tdb.path()},
                                                      {"input_file", input}};
        for (const auto& [key, value] : formats)
            changes[key] = value;
        std::vector<StoredColumn> columns;
        for (const std::string& name : headerNames(header))
            columns.push_back({name, name, name == "ID"});
        const std::string dir = testing_support::makeTempDir("suggested");
        const std::string project = dir + "/project.dip";
        writeCsvProject(project, changes, columns, table);
        std::filesystem::create_directories(dir + "/home");
        DatabaseConnection::getInstance().reset();
        database->tdb.db()->Disconnect();

        std::vector<std::string> all = {"-p", project};
        all.insert(all.end(), args.begin(), args.end());
        ProgramRun run(all, dir + "/home");
        run.closeWindowsTitled(boxes);
        if (start)
            start(run);
        run.closeMainWindowWhenIdle();
        const int status = run.wait();
        output = run.output();
        seen = run.titles();
        database->tdb.db()->Connect();
        return status;
    }

    // The same, where no box may come.
    void runTheProgramQuietly(const std::string& header, const std::string& input,
                              const std::vector<std::pair<std::string, std::string>>& formats)
    {
        EXPECT_EQ(0, runTheProgram(header, input, formats)) << output;
        for (const std::string& title : seen)
            EXPECT_EQ(0u, boxes.count(title)) << title;
    }

    bool sawWindow(const std::string& title) const
    {
        return std::find(seen.begin(), seen.end(), title) != seen.end();
    }

    std::vector<std::string> seen;  // the titles of the windows the last run showed
    std::string output;             // and what it wrote
};

TEST_F(SuggestedTableRun, TheProgramStoresItsFileWholeInTheTableItProposed)
{
    connect({});
    wxString am, pm;
    wxDateTime::GetAmPmStrings(&am, &pm);
    // Formats that read a zone designator and AM/PM; what they do not read is text.
    const std::vector<std::pair<std::string, std::string>> formats = {
        {"date", "%d.%m.%Y"}, {"time", "%I:%M:%S %p"}, {"tstmp", "%Y-%m-%dT%H:%M:%SZ"},
        {"decsep", "."}, {"trim", "1"}, {"empty_as_null", "1"}};
    const std::string header = "ID,D,T,TS,SPACED,TINY,MILLI,THOUSANDS,AMOUNT,NAME";
    const std::string input = input_tree_test::writeFile(
        header + "\n"
        "1,05.01.2024,10:00:00 " + pm.utf8_string() + ",2024-01-05T10:00:00.123Z,"
        "2024-01-05 10:00:00,1.5e-10,1e-3,1.5E3,12.50,Ann\n"
        "2,29.02.2024,01:30:15.5 " + am.utf8_string() + ",2024-01-05T11:00:00Z,"
        "2024-01-05 11:00,2.5e-7,5E-1,2E3,-0.5,Bob\n",
        "people.csv");

    // The analysis in the main window, and the table made from what it suggests.
    ProjectSettings settings = input_tree_test::csvSettings(input, true);
    for (const auto& [key, value] : formats)
        settings.setSetting(key, value);
    EXPECT_EQ("CREATE TABLE PEOPLE\n(\n    ID integer NOT NULL,\n    D date NOT NULL,\n"
              "    T time NOT NULL,\n    TS timestamp NOT NULL,\n    SPACED varchar(19) NOT NULL,\n"
              "    TINY decimal(18,11) NOT NULL,\n    MILLI decimal(18,3) NOT NULL,\n"
              "    THOUSANDS integer NOT NULL,\n    AMOUNT decimal(18,2) NOT NULL,\n"
              "    NAME varchar(3) NOT NULL,\n    primary key(ID)\n)",
              createTableFromAnalysis(settings, input));

    runTheProgramQuietly(header, input, formats);
    EXPECT_EQ((std::vector<std::string>{
                  "1|2024-01-05|22:00:00.0000|2024-01-05 10:00:00.1230|2024-01-05 10:00:00|"
                  "0.00000000015|0.001|1500|12.50|Ann",
                  "2|2024-02-29|01:30:15.5000|2024-01-05 11:00:00.0000|2024-01-05 11:00|"
                  "0.00000025000|0.500|2000|-0.50|Bob"}),
              database->rows(selectAsText(headerNames(header), "PEOPLE")));
}

// What no date, time or number column would keep as the file says is proposed as text
// and stored as written: an empty value that is not NULL, a year of two digits under %Y,
// an AM/PM that contradicts a 24-hour hour, digits that no exact numeric and no double
// hold together, a number that underflows a double; bigint's own limits are bigint, and
// a header the engine reserves is a column of its own with name quoting off.
TEST_F(SuggestedTableRun, TheProgramStoresAsWrittenWhatNoOtherTypeKeeps)
{
    connect({});
    wxString am, pm;
    wxDateTime::GetAmPmStrings(&am, &pm);
    const std::vector<std::pair<std::string, std::string>> formats = {
        {"date", "%Y-%m-%d"}, {"time", "%H:%M:%S %p"}, {"decsep", "."}, {"trim", "0"},
        {"empty_as_null", "0"}};
    const std::string header = "ID,I,Y,P,W,BIG,UNDER,VALUE";
    const std::string input = input_tree_test::writeFile(
        header + "\n"
        "1,41,24-01-05,01:30:00 " + pm.utf8_string() + ",95,9223372036854775807,1e-400,a\n"
        "2,,99-12-31,12:00:00 " + am.utf8_string() + ",0.12345678901234567,"
        "-9223372036854775808,2.5,b\n",
        "people.csv");

    ProjectSettings settings = input_tree_test::csvSettings(input, true);
    for (const auto& [key, value] : formats)
        settings.setSetting(key, value);
    const std::string ampm = std::to_string(8 + std::max(am.length(), pm.length()) + 1);
    EXPECT_EQ("CREATE TABLE PEOPLE\n(\n    ID integer NOT NULL,\n    I varchar(2) NOT NULL,\n"
              "    Y varchar(8) NOT NULL,\n    P varchar(" + ampm + ") NOT NULL,\n"
              "    W varchar(19) NOT NULL,\n    BIG bigint NOT NULL,\n"
              "    UNDER varchar(6) NOT NULL,\n    \"VALUE\" varchar(1) NOT NULL,\n"
              "    primary key(ID)\n)",
              createTableFromAnalysis(settings, input));

    runTheProgramQuietly(header, input, formats);
    std::vector<std::string> selected = headerNames(header);
    selected.back() = "\"VALUE\"";
    EXPECT_EQ((std::vector<std::string>{
                  "1|41|24-01-05|01:30:00 " + pm.utf8_string()
                      + "|95|9223372036854775807|1e-400|a",
                  "2||99-12-31|12:00:00 " + am.utf8_string()
                      + "|0.12345678901234567|-9223372036854775808|2.5|b"}),
              database->rows(selectAsText(selected, "PEOPLE")));
}

// A single-byte database over the UTF8 connection: the engine passes a WIN1252 column
// to the connection as UTF-8, four bytes a character at most, so the longest VARCHAR
// proposed is 8,191 characters, as for a UTF8 database; a longer text is a text BLOB,
// and the run stores every value whole.
TEST_F(SuggestedTableRun, ALongTextOfASingleByteDatabaseFitsTheConnection)
{
    connect({}, "WIN1252", "UTF8");

    const std::vector<std::pair<std::string, std::string>> formats = {{"trim", "0"},
                                                                      {"empty_as_null", "0"}};
    std::string accented;
    for (int n = 0; n < 8191; ++n)
        accented += "\xC3\xA9";
    const std::string header = "ID,NOTE,LATIN";
    const std::string input = input_tree_test::writeFile(
        header + "\n1," + std::string(9000, 'x') + "," + accented + "\n2,short,e\n", "people.csv");

    ProjectSettings settings = input_tree_test::csvSettings(input, true);
    for (const auto& [key, value] : formats)
        settings.setSetting(key, value);
    EXPECT_EQ("CREATE TABLE PEOPLE\n(\n    ID integer NOT NULL,\n"
              "    NOTE blob sub_type text NOT NULL,\n    LATIN varchar(8191) NOT NULL,\n"
              "    primary key(ID)\n)",
              createTableFromAnalysis(settings, input));

    runTheProgramQuietly(header, input, formats);
    EXPECT_EQ((std::vector<std::string>{"1|9000|8191", "2|5|1"}),
              database->rows("select cast(id as varchar(9)), cast(char_length(note) as varchar(9)),"
                             " cast(char_length(latin) as varchar(9)) from people order by id"));
}

// The built program, with the table that "[create new...]" made for a file whose text
// has blanks at its ends (trimmed, as the wizard sets it): "Run data import" in its
// window goes to the run options without a warning. A column really too short for one of
// the values, a VARCHAR(4) for "fghij", is named before them, and closing the warning
// stops the run.
TEST_F(SuggestedTableRun, RunDataImportInTheWindowWarnsOnlyOfAColumnTooShort)
{
    connect({"create table SHORT (ID integer not null primary key, NAME varchar(4))"});
    const std::string header = "ID,NAME";
    const std::string input =
        input_tree_test::writeFile(header + "\n1,  abc  \n2,de\n3,   fghij\n", "people.csv");
    EXPECT_EQ("CREATE TABLE PEOPLE\n(\n    ID integer NOT NULL,\n    NAME varchar(5) NOT NULL,\n"
              "    primary key(ID)\n)",
              createTableFromAnalysis(input_tree_test::csvSettings(input, true), input));

    // The program imports the file unattended first (a project is run so), then waits
    // in its window, where the user chooses "Run data import".
    const auto runFromTheWindow = [&](ProgramRun& run) {
        std::set<std::string> closed = boxes;
        closed.insert("Data import");
        run.closeWindowsTitled(closed);
        run.typeInWindowsTitled("Import complete", "Return");
        run.typeInMainWindowWhenIdle("alt+p r");
    };
    EXPECT_EQ(0, runTheProgram(header, input, {}, {"-i"}, "PEOPLE", runFromTheWindow)) << output;
    EXPECT_TRUE(sawWindow("Data import"));
    EXPECT_FALSE(sawWindow("quarnello")) << "a warning before the run options";

    // The unattended import before it is refused "fghij", and commits nothing.
    EXPECT_EQ(1, runTheProgram(header, input, {}, {"-i"}, "SHORT", runFromTheWindow)) << output;
    EXPECT_TRUE(sawWindow("quarnello")) << "no warning for the VARCHAR(4)";
    EXPECT_FALSE(sawWindow("Data import"));
}
