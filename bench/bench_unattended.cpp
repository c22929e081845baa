// The whole program as a user runs it unattended: `quarnello -p bench.dip -i -c` on
// the display, with a private HOME, importing the 1,000,000-line, 5-column CSV of the
// other benchmarks (the rows of the reference) into the empty bench table of a fresh embedded database. Measured:
// the process's wall time from start to exit (start-up, analysis, import, commit),
// beside the client layer's bare prepared INSERT of the same rows in the same run, and
// the program's peak memory at 1,000,000 and 2,000,000 rows: a CSV import must not grow
// with the file. Then the same for a nested XML file of 200,000 records.
//
//   bench_unattended [rows]      (default 1,000,000)
#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The input's names of the bench table's columns, key first (the table's names are
// these in capitals).
const char* const columns[] = {"id", "name", "born", "amount", "note"};

std::string programPath()
{
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path()
            / "quarnello")
        .string();
}

// The values of the CSV as records of a nested XML file: bench / row / five fields.
void writeXml(const std::string& path, int rows, const bench::Pools& pools)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        std::perror(path.c_str());
        std::exit(2);
    }
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<bench>\n", f);
    for (int i = 1; i <= rows; ++i)
    {
        const int k = i % bench::Pools::poolSize;
        const wxString name = wxString::FromUTF8(pools.names[k]);
        wxString escaped = name;
        escaped.Replace("&", "&amp;");
        escaped.Replace("<", "&lt;");
        std::fprintf(f,
                     "<row><id>%d</id><name>%s</name><born>%s</born><amount>%s</amount>"
                     "<note>%s</note></row>\n",
                     i, escaped.utf8_string().c_str(), pools.dateTexts[k].utf8_string().c_str(),
                     pools.amountTexts[k].utf8_string().c_str(), pools.notes[k].c_str());
    }
    std::fputs("</bench>\n", f);
    std::fclose(f);
}

// A project as the setup wizard saves one, with the record node mapped to the bench
// table and every column to its namesake, key first. recordPath: the names from the
// root of the input tree down to the record node.
void writeProject(const std::string& path, const std::string& database, const std::string& input,
                  bool xml, const std::vector<std::string>& recordPath)
{
    std::map<std::string, std::string> settings = {
        {"server", ""}, {"database_path", database}, {"user", "SYSDBA"}, {"password", ""},
        {"database_charset", "UTF8"}, {"quote_names", "1"},
        {"formatXML", xml ? "1" : "0"}, {"formatCSV", xml ? "0" : "1"}, {"formatFlatFile", "0"},
        {"input_file", input}, {"file_charset", "UTF-8"},
        {"flat_records_newlines", "1"}, {"fixed_record_lenght", "0"},
        {"first_record_offset", "0"}, {"flat_rec_len", "100"}, {"flat_colnames_first_line", "0"},
        {"delimtab", "0"}, {"delimcomma", "1"}, {"delimsemicolon", "0"}, {"delimother", "0"},
        {"delimothertext", ""}, {"record_separator", "auto-detect"},
        {"qualnone", "0"}, {"qualdbl", "1"}, {"qualsingle", "0"}, {"qualother", "0"},
        {"qualothertext", ""}, {"firstlinecolnames", "1"},
        {"empty_as_null", "1"}, {"trim", "1"}, {"link", "0"}, {"case", "1"},
        {"date", "%Y-%m-%d"}, {"time", "%H:%M:%S"}, {"tstmp", "%Y-%m-%dT%H:%M:%S"},
        {"decsep", "."},
    };
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        std::perror(path.c_str());
        std::exit(2);
    }
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<wizard>", f);
    for (const auto& [key, value] : settings)
        std::fprintf(f, "<%s>%s</%s>", key.c_str(), value.c_str(), key.c_str());
    std::fputs("</wizard>\n", f);
    for (size_t i = 0; i < recordPath.size(); ++i)
    {
        const bool record = i + 1 == recordPath.size();
        std::fprintf(f, "<node name=\"%s\" type=\"0\"><dbName>%s</dbName>", recordPath[i].c_str(),
                     record ? "BENCH" : "");
    }
    for (const char* column : columns)
        std::fprintf(f,
                     "<node name=\"%s\" type=\"0\"><dbName>%s</dbName><isPrimaryKey>%d"
                     "</isPrimaryKey></node>",
                     column, wxString(column).Upper().utf8_string().c_str(),
                     column == columns[0] ? 1 : 0);
    for (size_t i = 0; i < recordPath.size(); ++i)
        std::fputs("</node>", f);
    std::fputs("\n</root>\n", f);
    std::fclose(f);
}

struct ProgramResult
{
    double seconds = 0;
    long peakKiB = 0;
};

// Runs the program on the project with a fresh HOME; exits when it does not end with 0.
ProgramResult runProgram(const std::string& project)
{
    const std::string home = bench::makeDir("home");
    // One cache for every run (fonts, say): built by the warm-up run, so that no
    // measured run pays for it.
    const std::string cache = bench::scratchDir() + "/cache";
    const std::string program = programPath();
    const bench::Stopwatch watch;
    const pid_t pid = fork();
    if (pid == 0)
    {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        execl(program.c_str(), program.c_str(), "-p", project.c_str(), "-i", "-c",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::fprintf(stderr, "%s -p %s -i -c did not end with status 0 (raw status %d)\n",
                     program.c_str(), project.c_str(), status);
        std::exit(1);
    }
    return {watch.seconds(), usage.ru_maxrss};
}

// The integer columns of the first row of a query on the database at path.
std::vector<int> firstRow(const std::string& path, const char* sql)
{
    IBPP::Database db = bench::connectDatabase(path);
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->Execute(sql);
    std::vector<int> values;
    if (st->Fetch())
        for (int c = 1; c <= st->Columns(); ++c)
        {
            int value = 0;
            st->Get(c, value);
            values.push_back(value);
        }
    tr->Commit();
    db->Disconnect();
    return values;
}

// The embedded engine's page cache of a database: pages and page size.
std::string pageCache(const std::string& path)
{
    const std::vector<int> v =
        firstRow(path, "select mon$page_buffers, mon$page_size from mon$database");
    char text[128];
    std::snprintf(text, sizeof text, "%d pages of %d bytes = %.1f MB", v[0], v[1],
                  v[0] * double(v[1]) / 1e6);
    return text;
}

// One unattended import of a fresh database; checks that every row arrived.
ProgramResult importOnce(const std::string& dir, const std::string& input, bool xml, int rows,
                         const std::vector<std::string>& recordPath)
{
    const std::string database = dir + "/bench_unattended.fdb";
    bench::createDatabase(database)->Disconnect();
    const std::string project = dir + "/bench.dip";
    writeProject(project, database, input, xml, recordPath);
    const ProgramResult result = runProgram(project);
    const long imported = firstRow(database, "select count(*) from bench")[0];
    if (imported != rows)
    {
        std::fprintf(stderr, "%ld of %d rows in the table\n", imported, rows);
        std::exit(1);
    }
    bench::dropDatabase(database);
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    const int rows = int(bench::countArg(argc, argv, 1, 1000000));
    if (!std::filesystem::exists(programPath()))
    {
        std::fprintf(stderr, "the program is not built: %s\n", programPath().c_str());
        return 2;
    }
    bench::scratchDir();
    const std::string dbDir = bench::memoryDir("bench-unattended");
    const std::string inputDir = bench::makeDir("unattended-input");
    std::printf("databases in %s\n", dbDir.c_str());

    // The reference: the client layer's prepared INSERT of the same rows, typed.
    const bench::Pools pools;
    const std::string barePath = dbDir + "/bench_unattended_bare.fdb";
    double bareSeconds = 0;
    std::string cache;
    {
        IBPP::Database db = bench::createDatabase(barePath);
        const bench::Stopwatch watch;
        bench::insertRows(db, rows, pools);
        bareSeconds = watch.seconds();
        db->Disconnect();
        cache = pageCache(barePath);
        bench::dropDatabase(barePath);
    }

    const std::string csv = inputDir + "/bench.csv";
    bench::writeCsv(csv, 1000, pools);
    importOnce(dbDir, csv, false, 1000, {"bench"});  // warm-up, not measured
    bench::writeCsv(csv, rows, pools);
    const ProgramResult one = importOnce(dbDir, csv, false, rows, {"bench"});
    const double bareRate = rows / bareSeconds;
    const double programRate = rows / one.seconds;
    std::printf("CSV, %d rows\n", rows);
    std::printf("bare prepared INSERT (client layer):      %10.0f rows/s\n", bareRate);
    std::printf("quarnello -p bench.dip -i -c, whole run:  %10.0f rows/s  (%.0f%% of bare; goal 60%%)\n",
                programRate, 100.0 * programRate / bareRate);

    bench::writeCsv(csv, 2 * rows, pools);
    const ProgramResult two = importOnce(dbDir, csv, false, 2 * rows, {"bench"});
    std::printf("peak memory of the program: %ld MB at %d rows, %ld MB at %d rows "
                "(the engine's page cache: %s)\n",
                one.peakKiB / 1024, rows, two.peakKiB / 1024, 2 * rows, cache.c_str());
    std::filesystem::remove(csv);

    const int xmlRows = rows / 5;
    const std::string xml = inputDir + "/bench.xml";
    writeXml(xml, xmlRows, pools);
    const ProgramResult x = importOnce(dbDir, xml, true, xmlRows, {"bench", "row"});
    std::printf("nested XML, %d records of 5 fields: %10.0f rows/s, peak memory %ld MB "
                "(%.2f KB per record)\n",
                xmlRows, xmlRows / x.seconds, x.peakKiB / 1024, double(x.peakKiB) / xmlRows);
    std::filesystem::remove(xml);
    return 0;
}
