// Wide inputs: the whole unattended run (`quarnello -p bench.dip -i -c`) over a CSV of
// 10 records and 5,000, 20,000 and 80,000 columns, of which only the five of the bench
// table are mapped (first, last and three between), with a project that stores every
// column as the program itself saves it. Each step is four times as wide: a run that
// is linear in the number of columns takes about four times as long, one that is
// quadratic sixteen. The reference is the same run over the 5-column CSV, which is
// what start-up, connection and commit cost; the ratio is taken over the time above it.
// The program's peak memory is shown beside each width, and what it takes for each column
// beyond the 5-column run's peak, beside a reference taken in this process: the heap bytes
// of one bare item of the toolkit's tree for each column, with its name as the label and
// nothing of the program's. The ratio of the two holds on another machine, where the
// toolkit's own items cost otherwise.
//
//   bench_wide [columns...]      (default 5000 20000 80000)
#include "bench_support.h"

#include <wx/frame.h>
#include <wx/treectrl.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const int records = 10;
const char* const tableColumns[] = {"ID", "NAME", "BORN", "AMOUNT", "NOTE"};

// The 0-based input positions of the mapped columns, in table order.
std::vector<int> mappedPositions(int columns)
{
    if (columns <= 5)
        return {0, 1, 2, 3, 4};
    return {0, columns / 4, columns / 2, 3 * columns / 4, columns - 1};
}

std::string columnName(int position)
{
    return "c" + std::to_string(position + 1);
}

void writeWideCsv(const std::string& path, int columns)
{
    const std::vector<int> mapped = mappedPositions(columns);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        std::perror(path.c_str());
        std::exit(2);
    }
    for (int c = 0; c < columns; ++c)
        std::fprintf(f, "%s%s", c ? "," : "", columnName(c).c_str());
    std::fputc('\n', f);
    for (int r = 1; r <= records; ++r)
    {
        const std::string values[] = {std::to_string(r), "name " + std::to_string(r),
                                      "2020-01-" + std::to_string(10 + r), "12.50", "a note"};
        size_t next = 0;
        for (int c = 0; c < columns; ++c)
        {
            const bool isMapped = next < mapped.size() && mapped[next] == c;
            std::fprintf(f, "%s%s", c ? "," : "", isMapped ? values[next++].c_str() : "x");
        }
        std::fputc('\n', f);
    }
    std::fclose(f);
}

// Every column stored, the mapped ones mapped, under the record node "bench".
std::vector<bench::ProjectNode> projectNodes(int columns)
{
    const std::vector<int> mapped = mappedPositions(columns);
    bench::ProjectNode table{"bench", "BENCH", false, {}};
    size_t next = 0;
    for (int c = 0; c < columns; ++c)
    {
        const bool isMapped = next < mapped.size() && mapped[next] == c;
        table.children.push_back(
            {columnName(c), isMapped ? tableColumns[next] : "", isMapped && next == 0, {}});
        if (isMapped)
            ++next;
    }
    return {table};
}

// The heap bytes that a bare tree item, labelled with a column's name, takes for each of
// columns columns.
double bareTreeItemBytes(int columns)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* tree = new wxTreeCtrl(frame, wxID_ANY);
    const wxTreeItemId root = tree->AddRoot("root");
    const size_t before = mallinfo2().uordblks;
    for (int c = 0; c < columns; ++c)
        tree->AppendItem(root, columnName(c));
    const size_t after = mallinfo2().uordblks;
    delete frame;
    return double(after - before) / columns;
}

// One unattended import of a fresh database; checks that every record arrived.
bench::ProgramResult importOnce(const std::string& dbDir, const std::string& inputDir,
                                int columns)
{
    const std::string csv = inputDir + "/bench.csv";
    writeWideCsv(csv, columns);
    return bench::importUnattended(dbDir + "/bench_wide.fdb", inputDir + "/bench.dip", csv, false,
                                   projectNodes(columns), records);
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<int> widths;
    for (int i = 1; i < argc; ++i)
        widths.push_back(int(bench::countArg(argc, argv, i, 0)));
    if (widths.empty())
        widths = {5000, 20000, 80000};
    if (!bench::startWxForProgram(argv[0]))
        return 2;
    const std::string dbDir = bench::databaseDir("bench-wide");
    const std::string inputDir = bench::makeDir("wide-input");

    importOnce(dbDir, inputDir, 5);  // warm-up: fonts and caches, not measured
    std::vector<double> narrow, narrowPeak;
    for (int i = 0; i < 3; ++i)
    {
        const bench::ProgramResult run = importOnce(dbDir, inputDir, 5);
        narrow.push_back(run.seconds);
        narrowPeak.push_back(double(run.peakKiB));
    }
    const double base = bench::median(narrow);
    const double basePeakKiB = bench::median(narrowPeak);
    std::printf("reference, 5 columns (start-up, connection, commit): %7.2f s, peak memory %5ld "
                "MB\n",
                base, long(basePeakKiB / 1024));
    const double itemBytes = bareTreeItemBytes(*std::max_element(widths.begin(), widths.end()));
    std::printf("reference, a bare tree item for each column (the toolkit's own): %.0f bytes per "
                "column\n",
                itemBytes);
    double previous = 0;
    int previousWidth = 0;
    for (int width : widths)
    {
        const bench::ProgramResult run = importOnce(dbDir, inputDir, width);
        const double seconds = run.seconds;
        const double bytesPerColumn = (double(run.peakKiB) - basePeakKiB) * 1024 / (width - 5);
        std::printf("%6d columns, %d records: %7.2f s, peak memory %5ld MB, %5.0f bytes per column "
                    "(%.1f times a bare tree item's)",
                    width, records, seconds, run.peakKiB / 1024, bytesPerColumn,
                    bytesPerColumn / itemBytes);
        if (previousWidth)
        {
            const double above = seconds - base, before = previous - base;
            std::printf("   x%.1f over %.1fx the columns (above the reference; linear %.1f, "
                        "quadratic %.1f)",
                        before > 0 ? above / before : 0.0, double(width) / previousWidth,
                        double(width) / previousWidth,
                        double(width) / previousWidth * width / previousWidth);
        }
        std::printf("\n");
        std::fflush(stdout);
        previous = seconds;
        previousWidth = width;
    }
    bench::stopWx();
    return 0;
}
