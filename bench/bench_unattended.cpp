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
#include <string>
#include <vector>

namespace
{
// The input's names of the bench table's columns, key first (the table's names are
// these in capitals).
const char* const columns[] = {"id", "name", "born", "amount", "note"};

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

// The project's nodes: the record node mapped to the bench table and every column to
// its namesake, key first. recordPath: the names from the root of the input tree down
// to the record node.
std::vector<bench::ProjectNode> projectNodes(const std::vector<std::string>& recordPath)
{
    bench::ProjectNode record{recordPath.back(), "BENCH", false, {}};
    for (const char* column : columns)
        record.children.push_back(
            {column, wxString(column).Upper().utf8_string(), column == columns[0], {}});
    // The nodes above the record node, from the innermost out.
    for (size_t i = recordPath.size() - 1; i-- > 0;)
        record = bench::ProjectNode{recordPath[i], "", false, {record}};
    return {record};
}

// The embedded engine's page cache of a database: pages and page size.
std::string pageCache(const std::string& path)
{
    const std::vector<int> v =
        bench::firstRow(path, "select mon$page_buffers, mon$page_size from mon$database");
    char text[128];
    std::snprintf(text, sizeof text, "%d pages of %d bytes = %.1f MB", v[0], v[1],
                  v[0] * double(v[1]) / 1e6);
    return text;
}

// One unattended import of a fresh database; checks that every row arrived.
bench::ProgramResult importOnce(const std::string& dir, const std::string& input, bool xml, int rows,
                                const std::vector<std::string>& recordPath)
{
    return bench::importUnattended(dir + "/bench_unattended.fdb", dir + "/bench.dip", input, xml,
                                   projectNodes(recordPath), rows);
}
} // namespace

int main(int argc, char** argv)
{
    const int rows = int(bench::countArg(argc, argv, 1, 1000000));
    if (!bench::startWxForProgram(argv[0]))
        return 2;
    const std::string dbDir = bench::databaseDir("bench-unattended");
    const std::string inputDir = bench::makeDir("unattended-input");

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
    const bench::ProgramResult one = importOnce(dbDir, csv, false, rows, {"bench"});
    const double bareRate = rows / bareSeconds;
    const double programRate = rows / one.seconds;
    std::printf("CSV, %d rows\n", rows);
    std::printf("bare prepared INSERT (client layer):      %10.0f rows/s\n", bareRate);
    std::printf("quarnello -p bench.dip -i -c, whole run:  %10.0f rows/s  (%.0f%% of bare; goal 60%%)\n",
                programRate, 100.0 * programRate / bareRate);

    bench::writeCsv(csv, 2 * rows, pools);
    const bench::ProgramResult two = importOnce(dbDir, csv, false, 2 * rows, {"bench"});
    std::printf("peak memory of the program: %ld MB at %d rows, %ld MB at %d rows "
                "(the engine's page cache: %s)\n",
                one.peakKiB / 1024, rows, two.peakKiB / 1024, 2 * rows, cache.c_str());
    std::filesystem::remove(csv);

    const int xmlRows = rows / 5;
    const std::string xml = inputDir + "/bench.xml";
    writeXml(xml, xmlRows, pools);
    const bench::ProgramResult x = importOnce(dbDir, xml, true, xmlRows, {"bench", "row"});
    std::printf("nested XML, %d records of 5 fields: %10.0f rows/s (%.0f%% of the bare INSERT), "
                "peak memory %ld MB (%.2f KB per record)\n",
                xmlRows, xmlRows / x.seconds, 100.0 * xmlRows / x.seconds / bareRate,
                x.peakKiB / 1024, double(x.peakKiB) / xmlRows);
    std::filesystem::remove(xml);
    bench::stopWx();
    return 0;
}
