// Cost of analysing a CSV input file into the input tree (every value through the
// type statistics of its column, the real progress window included), beside the bare
// `CSV` reader over the same file in the same run. Also what the progress window
// costs: the same analysis with a sink that shows nothing is the reference, and the
// ratio of the two is the window's whole cost, whatever part of it falls outside the
// window's own calls; and the peak memory of the process. Then each kind of column alone:
// its values fed to a fresh node, in ns per value beside the reader's ns per value, and
// the tree label's statistics (suggested type and NULL share) in ns per field.
//
// Usage: bench_analysis [lines]   (default 1,000,000 lines of 7 columns, about 80 MB)
#include "bench_support.h"

#include "engine/ProgressDialog.h"
#include "model/CSV.h"
#include "model/FlatInputAnalysis.h"
#include "model/NodeData.h"
#include "model/ProjectSettings.h"

#include <wx/frame.h>
#include <wx/treectrl.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int runs = 3;
constexpr size_t columnCount = 7;

// About 80 bytes a line: a key, one of four names, one of 84 dates, an amount, a text of
// its own, one of ten numeric codes (never the same twice in a row) and one of five
// dates, under a header.
void writeInput(const std::string& path, long lines)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        std::perror(path.c_str());
        std::exit(2);
    }
    std::fprintf(f, "id,name,born,amount,note,code,due\n");
    static const char* const names[] = {"Smith", "M\xC3\xBCller", "O'Brien", "Nguyen"};
    static const char* const codes[] = {"200", "201", "204", "301", "302",
                                        "304", "400", "403", "404", "500"};
    for (long i = 1; i <= lines; ++i)
        std::fprintf(f, "%ld,%s,2024-%02ld-%02ld,%ld.%02ld,item number %07ld text,%s,"
                        "2025-06-%02ld\n",
                     i, names[i % 4], i % 12 + 1, i % 28 + 1, i % 100000, i % 100, i,
                     codes[i % 10], i % 5 * 7 + 1);
    std::fclose(f);
}

// A progress sink that shows nothing: the analysis without its window.
class SilentProgress : public Progress
{
public:
    bool step(int32_t, const wxString&) override { return true; }
};

// The real progress window, with the time spent in its calls added up (its refreshes
// included); opening and closing it are counted apart.
class TimedProgress : public Progress
{
public:
    TimedProgress(const wxString& title, const wxString& message, double& inCalls,
                  double& openClose)
        : inCalls(inCalls), openClose(openClose)
    {
        bench::Stopwatch watch;
        window = std::make_unique<ProgressDialog>(title, message, nullptr);
        openClose += watch.seconds();
    }
    ~TimedProgress() override
    {
        bench::Stopwatch watch;
        window.reset();
        openClose += watch.seconds();
    }
    bool step(int32_t count, const wxString& message) override
    {
        bench::Stopwatch watch;
        const bool goOn = window->step(count, message);
        inCalls += watch.seconds();
        return goOn;
    }
    bool update(const wxString& message) override
    {
        bench::Stopwatch watch;
        const bool goOn = window->update(message);
        inCalls += watch.seconds();
        return goOn;
    }
    void setTotal(int32_t n) override { window->setTotal(n); }
    bool isCancelled() const override { return window->isCancelled(); }

private:
    double& inCalls;
    double& openClose;
    std::unique_ptr<ProgressDialog> window;
};

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double timeReader(const std::string& path, long lines)
{
    bench::Stopwatch watch;
    CSV reader(wxString::FromUTF8(path), "UTF-8", ",", "\"", "");
    FileLoader::Record record;
    long records = 0;
    while (reader.readRecord(record))
        ++records;
    if (records != lines + 1)
    {
        std::fprintf(stderr, "reader: %ld records, %ld expected\n", records, lines + 1);
        std::exit(1);
    }
    return watch.seconds();
}

// Time spent in the progress window during one analysis.
struct WindowTime
{
    double inCalls = 0;
    double openClose = 0;
};

// One analysis into a fresh tree, with the real progress window (its time goes to
// window) or, without window, a sink that shows nothing.
double timeAnalysis(wxTreeCtrl& tree, const ProjectSettings& settings, const std::string& path,
                    long lines, WindowTime* window)
{
    tree.DeleteAllItems();
    FlatInputAnalysis analysis(tree, settings, nullptr);
    analysis.setProgressFactory([window](const wxString& title, const wxString& message) {
        if (!window)
            return std::unique_ptr<Progress>(new SilentProgress);
        return std::unique_ptr<Progress>(
            new TimedProgress(title, message, window->inCalls, window->openClose));
    });
    bench::Stopwatch watch;
    if (!analysis.analyzeCsvInput(wxString::FromUTF8(path)))
    {
        std::fprintf(stderr, "analysis failed\n");
        std::exit(1);
    }
    const double seconds = watch.seconds();
    wxTreeItemIdValue cookie;
    const wxTreeItemId record = tree.GetFirstChild(tree.GetRootItem(), cookie);
    const auto* node = static_cast<const NodeData*>(tree.GetItemData(record));
    if (node->valueCount != lines || tree.GetChildrenCount(record) != columnCount)
    {
        std::fprintf(stderr, "analysis counted %d records in %zu columns\n", node->valueCount,
                     tree.GetChildrenCount(record));
        std::exit(1);
    }
    return seconds;
}

// What each column costs alone: its values, read once into memory, fed to fresh nodes
// with the options the analysis gives them.
struct ColumnKind
{
    const char* title;
    size_t field;
};
const ColumnKind columnKinds[] = {
    {"integers (id)", 0},          {"four names (name)", 1},
    {"dates, 84 values (born)", 2}, {"amounts (amount)", 3},
    {"distinct texts (note)", 4},  {"ten alternating codes (code)", 5},
    {"dates, five values (due)", 6},
};

NodeData columnNode(const ProjectSettings& settings)
{
    return NodeData("column", settings.getSettingBool("empty_as_null"),
                    settings.getSettingBool("trim"), settings.getSetting("date"),
                    settings.getSetting("time"), settings.getSetting("tstmp"),
                    settings.getSetting("decsep"));
}

// The first values of every field (at most limit records), as the reader gives them.
std::vector<std::vector<wxString>> readColumns(const std::string& path, long limit)
{
    std::vector<std::vector<wxString>> columns(columnCount);
    CSV reader(wxString::FromUTF8(path), "UTF-8", ",", "\"", "");
    FileLoader::Record record;
    reader.readRecord(record);  // the names
    for (long n = 0; n < limit && reader.readRecord(record); ++n)
        for (size_t i = 0; i < columnCount && i < record.size(); ++i)
            columns[i].push_back(record[i]);
    return columns;
}

// ns per value of the values alone through a fresh node, median of several runs.
double nsPerValue(const std::vector<wxString>& values, const ProjectSettings& settings)
{
    std::vector<double> times;
    for (int run = 0; run < 2 * runs + 1; ++run)
    {
        NodeData node = columnNode(settings);
        bench::Stopwatch watch;
        for (const wxString& value : values)
            node.addSample(value);
        times.push_back(watch.seconds() * 1e9 / double(values.size()));
    }
    return bench::median(times);
}

// ns per field of what a tree label asks of each analysed column of the record node.
double nsPerLabel(wxTreeCtrl& tree)
{
    wxTreeItemIdValue cookie;
    const wxTreeItemId record = tree.GetFirstChild(tree.GetRootItem(), cookie);
    const auto* parent = static_cast<const NodeData*>(tree.GetItemData(record));
    std::vector<const NodeData*> fields;
    wxTreeItemIdValue fieldCookie;
    for (wxTreeItemId item = tree.GetFirstChild(record, fieldCookie); item.IsOk();
         item = tree.GetNextChild(record, fieldCookie))
        fields.push_back(static_cast<const NodeData*>(tree.GetItemData(item)));
    constexpr int rounds = 20000;
    std::vector<double> times;
    size_t length = 0;
    for (int run = 0; run < 2 * runs + 1; ++run)
    {
        bench::Stopwatch watch;
        for (int round = 0; round < rounds; ++round)
            for (const NodeData* field : fields)
            {
                const double nulls = field->getNullPercent(parent);
                length += field->getSqlType(false, TextColumnRule()).length() + size_t(nulls);
            }
        times.push_back(watch.seconds() * 1e9 / double(rounds) / double(fields.size()));
    }
    if (length == 0)
        std::exit(1);
    return bench::median(times);
}
} // namespace

int main(int argc, char** argv)
{
    const long lines = bench::countArg(argc, argv, 1, 1000000);
    if (!bench::startWx(argv[0]))
        return 2;

    const std::string path = bench::makeDir("analysis") + "/bench_analysis.csv";
    writeInput(path, lines);
    const double megabytes = double(std::filesystem::file_size(path)) / 1e6;
    const ProjectSettings settings = bench::csvSettings(path);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* tree = new wxTreeCtrl(frame, wxID_ANY);

    std::vector<double> reader, analysis, silent, inCalls, openClose;
    for (int i = 0; i < runs; ++i)
        reader.push_back(timeReader(path, lines));
    const long readerPeak = peakKilobytes();
    // With and without the window in turn, each first in every other round, so that
    // neither gains from what the other left in the caches.
    for (int i = 0; i < 2 * runs - 1; ++i)
    {
        WindowTime window;
        if (i % 2)
            silent.push_back(timeAnalysis(*tree, settings, path, lines, nullptr));
        analysis.push_back(timeAnalysis(*tree, settings, path, lines, &window));
        if (i % 2 == 0)
            silent.push_back(timeAnalysis(*tree, settings, path, lines, nullptr));
        inCalls.push_back(window.inCalls / analysis.back());
        openClose.push_back(window.openClose / analysis.back());
    }
    const long analysisPeak = peakKilobytes();

    const double readerTime = bench::median(reader);
    const double analysisTime = bench::median(analysis);
    const double silentTime = bench::median(silent);
    std::printf("input: %ld lines of %zu columns, %.1f MB; medians of %d runs of the reader, "
                "%d of each analysis\n",
                lines, columnCount, megabytes, runs, 2 * runs - 1);
    std::printf("%-26s %8.3f s %9.1f MB/s  peak memory %ld MB\n", "CSV reader (bare)",
                readerTime, megabytes / readerTime, readerPeak / 1024);
    std::printf("%-26s %8.3f s %9.1f MB/s  peak memory %ld MB  (%.2f times the reader's time)\n",
                "analysis, progress window", analysisTime, megabytes / analysisTime,
                analysisPeak / 1024, analysisTime / readerTime);
    std::printf("%-26s %8.3f s %9.1f MB/s  (a progress sink that shows nothing)\n",
                "analysis, no window", silentTime, megabytes / silentTime);
    std::printf("with window / without: %.3f  (target under 1.05; the window is refreshed at "
                "most every %lld ms)\n",
                analysisTime / silentTime,
                static_cast<long long>(ProgressDialog::refreshInterval.count()));
    std::printf("inside the window's calls: %.2f%% of the analysis in its steps and refreshes, "
                "%.2f%% opening and closing it\n",
                100 * bench::median(inCalls), 100 * bench::median(openClose));

    // Each kind of column alone, beside the reader's time per value over the same file.
    const long sampled = std::min(lines, 200000L);
    const std::vector<std::vector<wxString>> columns = readColumns(path, sampled);
    const double readerPerValue = readerTime * 1e9 / double(lines) / double(columnCount);
    std::printf("each column alone, its first %ld values through a fresh node (median of %d "
                "runs); the reader: %.1f ns per value\n",
                sampled, 2 * runs + 1, readerPerValue);
    for (const ColumnKind& kind : columnKinds)
    {
        const double ns = nsPerValue(columns[kind.field], settings);
        std::printf("  %-30s %7.1f ns per value  (%.2f times the reader's)\n", kind.title, ns,
                    ns / readerPerValue);
    }
    std::printf("  %-30s %7.1f ns per field  (suggested type and NULL share)\n", "tree label",
                nsPerLabel(*tree));

    delete frame;
    std::filesystem::remove(path);
    bench::stopWx();
    return 0;
}
