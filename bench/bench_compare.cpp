// Throughput of the compare processor, the hot path of every comparison: records of
// (INTEGER key, VARCHAR(40), DATE, NUMERIC(15,2), VARCHAR(200)) go as input texts through
// CompareRecordProcessor against a table that holds them all, with the default options
// (identical records are not kept), the progress window stepped per record. The
// reference, measured in the same run, is the client layer's bare SELECT by key with the
// values read typed.
// A second figure: the memory a kept row takes, from a run in which every record
// differs (each gives an input row and a table row).
//
//   bench_compare [rows]      (default 1,000,000)
#include "bench_support.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "database/DatabaseConnection.h"
#include "database/GridRowStore.h"
#include "engine/CompareProcessorFactory.h"
#include "engine/InputRecord.h"
#include "engine/ProgressDialog.h"
#include "engine/RecordDialog.h"
#include "ibpp.h"
#include "model/NodeData.h"

namespace
{
constexpr int runs = 3;
constexpr int poolSize = 1000;

const char* const createTable =
    "create table bench (id integer not null primary key, name varchar(40), born date,"
    " amount numeric(15,2), note varchar(200))";

// The values of one record, drawn from small pools so that making them costs little.
struct Pools
{
    std::vector<std::string> names, notes;
    std::vector<IBPP::Date> dates;
    std::vector<double> amounts;
    std::vector<wxString> nameTexts, noteTexts, dateTexts, amountTexts;

    Pools()
    {
        static const char* const first[] = {"Smith, John", "M\xC3\xBCller", "O'Brien", "Nguyen"};
        for (int i = 0; i < poolSize; ++i)
        {
            char buf[256];
            std::snprintf(buf, sizeof buf, "%s %d", first[i % 4], i);
            names.push_back(buf);
            nameTexts.push_back(wxString::FromUTF8(buf));
            std::snprintf(buf, sizeof buf, "item number %07d with a longer descriptive text", i);
            notes.push_back(buf);
            noteTexts.push_back(buf);
            const int year = 1950 + i % 70, month = i % 12 + 1, day = i % 28 + 1;
            dates.emplace_back(year, month, day);
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
            dateTexts.push_back(buf);
            amounts.push_back((i * 7919 % 10000000) / 100.0);
            std::snprintf(buf, sizeof buf, "%d.%02d", i * 7919 % 10000000 / 100, i * 7919 % 100);
            amountTexts.push_back(buf);
        }
    }
};

// The decimal text of a key, without the cost of a formatted print.
void keyText(int value, wxString& out)
{
    wchar_t buf[16];
    wchar_t* p = buf + 16;
    do
    {
        *--p = wchar_t('0' + value % 10);
        value /= 10;
    } while (value);
    out.assign(p, size_t(buf + 16 - p));
}

void fillTable(const std::string& path, int rows, const Pools& pools)
{
    std::filesystem::remove(path);
    IBPP::Database db = IBPP::DatabaseFactory("", path, "SYSDBA", "", "", "UTF8", "");
    db->Create(3);
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->Execute(createTable);
    tr->Commit();
    tr->Start();
    st = IBPP::StatementFactory(db, tr);
    st->Prepare("insert into bench (id, name, born, amount, note) values (?, ?, ?, ?, ?)");
    for (int i = 1; i <= rows; ++i)
    {
        const int k = i % poolSize;
        st->Set(1, int32_t(i));
        st->Set(2, pools.names[k]);
        st->Set(3, pools.dates[k]);
        st->Set(4, pools.amounts[k]);
        st->Set(5, pools.notes[k]);
        st->Execute();
    }
    tr->Commit();
}

// The client layer alone: one prepared SELECT by key per row, every value read typed.
double bareSelect(const std::string& path, int rows)
{
    IBPP::Database db = IBPP::DatabaseFactory("", path, "SYSDBA", "", "", "UTF8", "");
    db->Connect();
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

// The mapping of a flat file onto the bench table.
struct Mapping
{
    std::vector<std::unique_ptr<NodeData>> nodes;
    Mapping()
    {
        const char* const columns[] = {"ID", "NAME", "BORN", "AMOUNT", "NOTE"};
        for (const char* column : columns)
        {
            nodes.push_back(std::make_unique<NodeData>(column, false, false, "%Y-%m-%d", "%H:%M:%S",
                                                       "%Y-%m-%d %H:%M:%S", "."));
            nodes.back()->setDbName(column, nodes.size() == 1);
        }
    }
};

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
    double seconds = 0;
    int compared = 0;
    long storedRows = 0;
    long retainedKiB = 0;  // resident size the kept rows added
    long peakKiB = 0;      // peak resident size above the start
};

// One comparison of every record with the table; with changeNotes each record differs
// in its last column. The stores live in the comparer window's map until the end.
CompareResult compareRun(const std::string& path, int rows, const Pools& pools, bool changeNotes)
{
    DatabaseConnection& conn = DatabaseConnection::getInstance();
    conn.reset();
    if (!conn.connectDatabase("", path, "SYSDBA", "", "UTF8"))
        std::exit(2);
    conn.activateConnection();

    Mapping mapping;
    const wxString changed = "changed";
    CompareResult result;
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
        for (auto& node : mapping.nodes)
            processor->addColumn(node.get());
        processor->prepare("BENCH");
        progress.setTotal(rows);
        const wxString stepText = "Comparing file with table: BENCH";
        wxString key;
        for (int i = 1; i <= rows; ++i)
        {
            const int k = i % poolSize;
            keyText(i, key);
            InputRecord record;
            record.setValue(mapping.nodes[0].get(), key);
            record.setValue(mapping.nodes[1].get(), pools.nameTexts[k]);
            record.setValue(mapping.nodes[2].get(), pools.dateTexts[k]);
            record.setValue(mapping.nodes[3].get(), pools.amountTexts[k]);
            record.setValue(mapping.nodes[4].get(), changeNotes ? changed : pools.noteTexts[k]);
            if (processor->process(record))
            {
                ++result.compared;
                progress.step(1, stepText);
            }
        }
        processor.reset();
        conn.commitTransaction();
        result.seconds = watch.seconds();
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    const int rows = int(bench::countArg(argc, argv, 1, 1000000));
    const std::string dir = bench::scratchDir();

    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
    {
        std::fprintf(stderr, "cannot start wxWidgets (is DISPLAY set?)\n");
        return 2;
    }
    bench::installAssertHandler();
    wxLog::SetActiveTarget(new wxLogStderr);

    // The database lives in memory when the machine offers it, so that both figures
    // measure the work per row rather than the disk's mood.
    std::string dbDir = dir;
    if (std::filesystem::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0)
    {
        char tmpl[] = "/dev/shm/bench-compare-XXXXXX";
        if (mkdtemp(tmpl))
            dbDir = tmpl;
    }
    const std::string path = dbDir + "/bench_compare.fdb";
    const Pools pools;
    std::printf("filling %d rows into %s\n", rows, path.c_str());
    fillTable(path, rows, pools);

    std::vector<double> bare, ours;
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
    }
    const double bareRate = rows / median(bare);
    const double ourRate = rows / median(ours);
    std::printf("rows: %d, medians of %d runs\n", rows, runs);
    std::printf("bare SELECT by key (client layer):           %10.0f rows/s\n", bareRate);
    std::printf("CompareRecordProcessor, all identical:       %10.0f rows/s  (%.0f%% of bare; target 50%%)\n",
                ourRate, 100.0 * ourRate / bareRate);

    const CompareResult kept = compareRun(path, rows, pools, true);
    std::printf("CompareRecordProcessor, all different:       %10.0f rows/s, %ld rows kept\n",
                rows / kept.seconds, kept.storedRows);
    // The engine's own page cache grows in a run too: what an all-identical run adds is
    // taken off.
    std::printf("memory of a run keeping no row: %ld KiB retained, %ld KiB at the peak\n",
                same.retainedKiB, same.peakKiB);
    if (kept.storedRows > 0)
        std::printf("memory per kept row: %.0f bytes retained, %.0f bytes at the peak\n",
                    (kept.retainedKiB - same.retainedKiB) * 1024.0 / double(kept.storedRows),
                    (kept.peakKiB - same.peakKiB) * 1024.0 / double(kept.storedRows));

    IBPP::Database db = IBPP::DatabaseFactory("", path, "SYSDBA", "", "", "UTF8", "");
    db->Connect();
    db->Drop();
    if (dbDir != dir)
        std::filesystem::remove_all(dbDir);
    wxEntryCleanup();
    return 0;
}
