// Throughput of the compare processor, the hot path of every comparison: records of
// (INTEGER key, VARCHAR(40), DATE, NUMERIC(15,2), VARCHAR(200)) go as input texts through
// CompareRecordProcessor against a table that holds them all, with the default options
// (identical records are not kept). Timed is the processor's process call alone: not
// the making of the records, the progress window, the prepare or the commit. The
// reference, measured in the same run, is the client layer's bare SELECT by key with the
// values read typed.
// The database stays attached for the whole benchmark: otherwise it is closed after
// each row's last detach, and the next row pays for opening it and filling the engine's
// cache again (a run then "kept" 16 MB that was the engine's cache, and the whole run,
// three times on one attachment, came out faster than its processor alone).
// A second figure: the memory a kept row takes, from a run in which every record
// differs (each gives an input row and a table row).
// A third: the whole comparison of the main window (MainFrame::runImport in compare
// mode) over a CSV file of the same rows, all identical, the comparer window not shown,
// beside the same bare SELECT by key.
//
//   bench_compare [rows]      (default 1,000,000)
#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "database/DatabaseConnection.h"
#include "database/GridRowStore.h"
#include "engine/CompareProcessorFactory.h"
#include "engine/ProgressDialog.h"
#include "engine/RecordDialog.h"

namespace
{
constexpr int runs = 3;

// The client layer alone: one prepared SELECT by key per row, every value read typed.
double bareSelect(const std::string& path, int rows)
{
    IBPP::Database db = bench::connectDatabase(path);
    const bench::Stopwatch watch;
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->Prepare("select id, name, born, amount, note from bench where id = ?");
    std::string name, note;
    IBPP::Date born;
    double amount = 0;
    int32_t id = 0;
    long found = 0;
    for (int i = 1; i <= rows; ++i)
    {
        st->Set(1, int32_t(i));
        st->Execute();
        if (st->Fetch())
        {
            st->Get(1, id);
            st->Get(2, name);
            st->Get(3, born);
            st->Get(4, amount);
            st->Get(5, note);
            ++found;
        }
    }
    tr->Commit();
    const double s = watch.seconds();
    if (found != rows)
    {
        std::fprintf(stderr, "bare select found %ld of %d rows\n", found, rows);
        std::exit(1);
    }
    return s;
}

long memoryKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return 0;
}

// Lets the peak resident size start again from the current one (Linux 4.0 and later).
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct CompareResult
{
    double seconds = 0;      // inside the processor's process calls
    double loopSeconds = 0;  // the whole loop: records made, window, prepare, commit
    int compared = 0;
    long storedRows = 0;
    long retainedKiB = 0;  // resident size the kept rows added
    long peakKiB = 0;      // peak resident size above the start
};

// One comparison of every record with the table; with changeNotes each record differs
// in its last column. The stores live in the comparer window's map until the end.
CompareResult compareRun(const std::string& path, int rows, const bench::Pools& pools,
                         bool changeNotes)
{
    DatabaseConnection& conn = bench::connectProgram(path);

    const bench::Mapping mapping;
    const wxString changed = "changed";
    CompareResult result;
    double inProcess = 0;
    const long startKiB = memoryKiB("VmRSS");
    resetPeakMemory();
    ResultStoreMap stores;
    {
        ProgressDialog progress("Comparing records...", "Preparing the database transaction and statements...",
                                nullptr);
        const bench::Stopwatch watch;
        resetRecordErrorAnswers();
        conn.startTransaction();
        // The run's default choices: different and new records are kept, identical not.
        CompareProcessorFactory factory(CompareRecordProcessor(false, true, true, false), &stores);
        std::unique_ptr<RecordProcessor> processor(factory.create(mapping.nodes[0].get()));
        mapping.prepare(*processor);
        progress.setTotal(rows);
        result.compared = bench::feedRecords(*processor, mapping, rows, pools, progress,
                                             "Comparing file with table: BENCH",
                                             changeNotes ? &changed : nullptr, &inProcess);
        processor.reset();
        conn.commitTransaction();
        result.seconds = inProcess;
        result.loopSeconds = watch.seconds();
    }
    for (auto& entry : stores)
        result.storedRows += entry.second->getRowCount();
    result.retainedKiB = memoryKiB("VmRSS") - startKiB;
    result.peakKiB = memoryKiB("VmHWM") - startKiB;
    for (auto& entry : stores)
        delete entry.second;
    conn.reset();
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    const int rows = int(bench::countArg(argc, argv, 1, 1000000));
    if (!bench::startWx(argv[0]))
        return 2;

    const std::string path = bench::databaseDir("bench-compare") + "/bench_compare.fdb";
    const bench::Pools pools;
    IBPP::Database keeper = bench::createDatabase(path);
    bench::insertRows(keeper, rows, pools);
    bareSelect(path, rows);  // warms the engine's cache; not measured

    std::vector<double> bare, ours, loops;
    CompareResult same;
    for (int r = 0; r < runs; ++r)
    {
        bare.push_back(bareSelect(path, rows));
        same = compareRun(path, rows, pools, false);
        if (same.compared != rows || same.storedRows != 0)
        {
            std::fprintf(stderr, "%d of %d records compared, %ld rows kept (expected none)\n",
                         same.compared, rows, same.storedRows);
            return 1;
        }
        ours.push_back(same.seconds);
        loops.push_back(same.loopSeconds);
    }
    const double bareRate = rows / bench::median(bare);
    const double ourRate = rows / bench::median(ours);
    std::printf("rows: %d, medians of %d runs\n", rows, runs);
    std::printf("bare SELECT by key (client layer):           %10.0f rows/s\n", bareRate);
    std::printf("CompareRecordProcessor, all identical:       %10.0f rows/s  (%.0f%% of bare; target 50%%)\n",
                ourRate, 100.0 * ourRate / bareRate);
    const double loopRate = rows / bench::median(loops);
    std::printf("  the same with its loop (records made, window, prepare, commit):\n"
                "                                             %10.0f rows/s  (%.0f%% of bare)\n",
                loopRate, 100.0 * loopRate / bareRate);

    const CompareResult kept = compareRun(path, rows, pools, true);
    std::printf("CompareRecordProcessor, all different:       %10.0f rows/s  (%.0f%% of bare), %ld rows kept\n",
                rows / kept.seconds, 100.0 * rows / kept.seconds / bareRate, kept.storedRows);
    // The engine's own page cache grows in a run too: what an all-identical run adds is
    // taken off.
    std::printf("memory of a run keeping no row: %ld KiB retained, %ld KiB at the peak\n",
                same.retainedKiB, same.peakKiB);
    if (kept.storedRows > 0)
        std::printf("memory per kept row: %.0f bytes retained, %.0f bytes at the peak\n",
                    (kept.retainedKiB - same.retainedKiB) * 1024.0 / double(kept.storedRows),
                    (kept.peakKiB - same.peakKiB) * 1024.0 / double(kept.storedRows));

    const std::string csvPath = bench::makeDir("compare-csv") + "/bench.csv";
    bench::writeCsv(csvPath, rows, pools);
    bench::connectProgram(path);
    std::vector<double> whole;
    {
        bench::WholeRun run(csvPath);
        for (int r = 0; r < runs; ++r)
            whole.push_back(run.run(true));
    }
    DatabaseConnection::getInstance().reset();
    const double wholeRate = rows / bench::median(whole);
    std::printf("whole compare run (runImport over the CSV):  %10.0f rows/s  (%.0f%% of bare; target 50%%)\n",
                wholeRate, 100.0 * wholeRate / bareRate);

    keeper->Drop();
    bench::stopWx();
    return 0;
}
