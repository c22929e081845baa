// Throughput of the import processor, the hot path of every import run: records of
// (INTEGER key, VARCHAR(40), DATE, NUMERIC(15,2), VARCHAR(200)) go as input texts through
// ImportRecordProcessor (inserts only; timed inside its process calls, and with its whole
// loop: the records made, the progress window stepped per record, prepare and commit),
// into a fresh embedded database in one transaction. The reference, measured in the same
// run, is the client layer's bare prepared INSERT with values already typed.
// A second figure: inserts and updates over the full table (every INSERT hits its key),
// beside the client layer doing the same with a bare INSERT and, on its failure, UPDATE.
// A third: the whole run of the main window (MainFrame::runImport) over a CSV file of the
// same rows, analysed beforehand, committing without a question, beside the same bare
// INSERT.
//
//   bench_import [rows]      (default 1,000,000)
#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "database/DatabaseConnection.h"
#include "engine/ImportProcessorFactory.h"
#include "engine/ProgressDialog.h"
#include "engine/RecordDialog.h"

namespace
{
constexpr int runs = 3;

// The client layer alone: one prepared INSERT executed per row with typed values.
double bareInsert(const std::string& path, int rows, const bench::Pools& pools)
{
    IBPP::Database db = bench::createDatabase(path);
    const bench::Stopwatch watch;
    bench::insertRows(db, rows, pools);
    const double s = watch.seconds();
    db->Drop();
    return s;
}

// The client layer alone over a table that holds every row: a prepared INSERT per row,
// and on its duplicate-key failure the prepared UPDATE by key, typed values.
double bareInsertOrUpdate(const std::string& path, int rows, const bench::Pools& pools)
{
    IBPP::Database db = bench::connectDatabase(path);
    const bench::Stopwatch watch;
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement ins = IBPP::StatementFactory(db, tr);
    ins->Prepare(bench::insertSql);
    IBPP::Statement upd = IBPP::StatementFactory(db, tr);
    upd->Prepare("update bench set name = ?, born = ?, amount = ?, note = ? where id = ?");
    long updated = 0;
    for (int i = 1; i <= rows; ++i)
    {
        const int k = i % bench::Pools::poolSize;
        ins->Set(1, int32_t(i));
        ins->Set(2, pools.names[k]);
        ins->Set(3, pools.dates[k]);
        ins->Set(4, pools.amounts[k]);
        ins->Set(5, pools.notes[k]);
        try
        {
            ins->Execute();
        }
        catch (const IBPP::SQLException&)
        {
            upd->Set(1, pools.names[k]);
            upd->Set(2, pools.dates[k]);
            upd->Set(3, pools.amounts[k]);
            upd->Set(4, pools.notes[k]);
            upd->Set(5, int32_t(i));
            upd->Execute();
            updated += upd->AffectedRows();
        }
    }
    tr->Commit();
    const double s = watch.seconds();
    db->Disconnect();
    if (updated != rows)
    {
        std::fprintf(stderr, "bare insert or update updated %ld of %d rows\n", updated, rows);
        std::exit(1);
    }
    return s;
}

struct ProcessorTimes
{
    double process = 0;  // inside the processor's process calls
    double loop = 0;     // from the start of the transaction to the commit
};

// One run of the import processor into the database at path (created fresh when asked).
ProcessorTimes processorRun(const std::string& path, bool fresh, bool insert, bool update, int rows,
                    const bench::Pools& pools)
{
    if (fresh)
        bench::createDatabase(path);
    DatabaseConnection& conn = bench::connectProgram(path);

    const bench::Mapping mapping;
    ProgressDialog progress("Importing records...",
                            "Preparing the database transaction and statements...", nullptr);
    const bench::Stopwatch watch;
    resetRecordErrorAnswers();
    conn.startTransaction();
    ImportProcessorFactory factory(ImportRecordProcessor(insert, update, true));
    std::unique_ptr<RecordProcessor> processor(factory.create(nullptr));
    mapping.prepare(*processor);
    progress.setTotal(rows);
    ProcessorTimes times;
    const int imported = bench::feedRecords(*processor, mapping, rows, pools, progress,
                                            "Importing file into table: BENCH", nullptr,
                                            &times.process);
    processor.reset();
    conn.commitTransaction();
    times.loop = watch.seconds();
    if (imported != rows)
    {
        std::fprintf(stderr, "only %d of %d records imported\n", imported, rows);
        std::exit(1);
    }
    conn.reset();
    return times;
}
} // namespace

int main(int argc, char** argv)
{
    const int rows = int(bench::countArg(argc, argv, 1, 1000000));
    if (!bench::startWx(argv[0]))
        return 2;

    const std::string dbDir = bench::databaseDir("bench-import");

    const bench::Pools pools;
    const std::string barePath = dbDir + "/bench_import_bare.fdb";
    const std::string path = dbDir + "/bench_import.fdb";
    std::vector<double> bare, ours, loops;
    for (int r = 0; r < runs; ++r)
    {
        bare.push_back(bareInsert(barePath, rows, pools));
        const ProcessorTimes times = processorRun(path, true, true, false, rows, pools);
        ours.push_back(times.process);
        loops.push_back(times.loop);
    }
    const double bareRate = rows / bench::median(bare);
    const double ourRate = rows / bench::median(ours);
    std::printf("rows: %d, medians of %d runs\n", rows, runs);
    std::printf("bare prepared INSERT (client layer):        %10.0f rows/s\n", bareRate);
    std::printf("ImportRecordProcessor, insert only:         %10.0f rows/s  (%.0f%% of bare; target 70%%)\n",
                ourRate, 100.0 * ourRate / bareRate);
    const double loopRate = rows / bench::median(loops);
    std::printf("  the same with its loop (records made, window, prepare, commit):\n"
                "                                             %10.0f rows/s  (%.0f%% of bare)\n",
                loopRate, 100.0 * loopRate / bareRate);

    // The table is full now: every INSERT hits its key and the row is updated instead.
    const double bareBoth = bareInsertOrUpdate(path, rows, pools);
    const double both = processorRun(path, false, true, true, rows, pools).loop;
    std::printf("bare INSERT, failing, then UPDATE by key\n"
                "  over the full table (one run):            %10.0f rows/s\n", rows / bareBoth);
    std::printf("ImportRecordProcessor, insert and update\n"
                "  over the full table (one run):            %10.0f rows/s  (%.0f%% of bare)\n",
                rows / both, 100.0 * bareBoth / both);

    // The whole run: the file is read and converted, the options and the automatic
    // copy are handled, and the progress window runs, as for a user.
    const std::string csvPath = bench::makeDir("import-csv") + "/bench.csv";
    bench::writeCsv(csvPath, rows, pools);
    bench::createDatabase(path);
    bench::connectProgram(path);
    std::vector<double> whole;
    {
        bench::WholeRun run(csvPath);
        for (int r = 0; r < runs; ++r)
        {
            DatabaseConnection::getInstance().reset();
            bench::createDatabase(path);
            bench::connectProgram(path);
            whole.push_back(run.run(false));
            const long count = bench::countRows(path);
            if (count != rows)
            {
                std::fprintf(stderr, "the whole run left %ld of %d rows\n", count, rows);
                return 1;
            }
        }
    }
    DatabaseConnection::getInstance().reset();
    const double wholeRate = rows / bench::median(whole);
    std::printf("whole import run (runImport over the CSV):  %10.0f rows/s  (%.0f%% of bare; target 70%%)\n",
                wholeRate, 100.0 * wholeRate / bareRate);

    bench::dropDatabase(path);
    bench::stopWx();
    return 0;
}
