// Throughput of the import processor, the hot path of every import run: records of
// (INTEGER key, VARCHAR(40), DATE, NUMERIC(15,2), VARCHAR(200)) go as input texts through
// ImportRecordProcessor (inserts only), with the progress window stepped per record,
// into a fresh embedded database in one transaction. The reference, measured in the same
// run, is the client layer's bare prepared INSERT with values already typed.
// A second figure: inserts and updates over the full table (every INSERT hits its key).
//
//   bench_import [rows]      (default 1,000,000)
#include "bench_support.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "database/DatabaseConnection.h"
#include "engine/ImportProcessorFactory.h"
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
const char* const insertSql =
    "insert into bench (id, name, born, amount, note) values (?, ?, ?, ?, ?)";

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

IBPP::Database createDatabase(const std::string& path)
{
    std::filesystem::remove(path);
    IBPP::Database db = IBPP::DatabaseFactory("", path, "SYSDBA", "", "", "UTF8", "");
    db->Create(3);
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->Execute(createTable);
    tr->Commit();
    return db;
}

// The client layer alone: one prepared INSERT executed per row with typed values.
double bareInsert(const std::string& path, int rows, const Pools& pools)
{
    IBPP::Database db = createDatabase(path);
    const bench::Stopwatch watch;
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->Prepare(insertSql);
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
    const double s = watch.seconds();
    db->Drop();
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

// Reads every record through the processor, as the flat-file loop does: returns the
// imported count.
int importRecords(RecordProcessor& processor, const Mapping& m, int rows, const Pools& pools,
                  Progress& progress)
{
    const wxString stepText = "Importing file into table: BENCH";
    wxString key;
    int imported = 0;
    for (int i = 1; i <= rows; ++i)
    {
        const int k = i % poolSize;
        keyText(i, key);
        InputRecord record;
        record.setValue(m.nodes[0].get(), key);
        record.setValue(m.nodes[1].get(), pools.nameTexts[k]);
        record.setValue(m.nodes[2].get(), pools.dateTexts[k]);
        record.setValue(m.nodes[3].get(), pools.amountTexts[k]);
        record.setValue(m.nodes[4].get(), pools.noteTexts[k]);
        if (processor.process(record))
        {
            ++imported;
            progress.step(1, stepText);
        }
    }
    return imported;
}

// One run of the import processor into the database at path (created fresh when asked);
// the seconds taken, from the start of the transaction to the commit.
double processorRun(const std::string& path, bool fresh, bool insert, bool update, int rows,
                    const Pools& pools)
{
    if (fresh)
        createDatabase(path);
    DatabaseConnection& conn = DatabaseConnection::getInstance();
    conn.reset();
    if (!conn.connectDatabase("", path, "SYSDBA", "", "UTF8"))
        std::exit(2);
    conn.activateConnection();

    Mapping mapping;
    ProgressDialog progress("Importing records...",
                            "Preparing the database transaction and statements...", nullptr);
    const bench::Stopwatch watch;
    resetRecordErrorAnswers();
    conn.startTransaction();
    ImportProcessorFactory factory(ImportRecordProcessor(insert, update, true));
    std::unique_ptr<RecordProcessor> processor(factory.create(nullptr));
    for (auto& node : mapping.nodes)
        processor->addColumn(node.get());
    processor->prepare("BENCH");
    progress.setTotal(rows);
    const int imported = importRecords(*processor, mapping, rows, pools, progress);
    processor.reset();
    conn.commitTransaction();
    const double s = watch.seconds();
    if (imported != rows)
    {
        std::fprintf(stderr, "only %d of %d records imported\n", imported, rows);
        std::exit(1);
    }
    conn.reset();
    return s;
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

    // Databases live in memory when the machine offers it, so that both figures measure
    // the work per row rather than the disk's mood.
    std::string dbDir = dir;
    if (std::filesystem::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0)
    {
        char tmpl[] = "/dev/shm/bench-import-XXXXXX";
        if (mkdtemp(tmpl))
            dbDir = tmpl;
    }
    std::printf("databases in %s\n", dbDir.c_str());

    const Pools pools;
    const std::string barePath = dbDir + "/bench_import_bare.fdb";
    const std::string path = dbDir + "/bench_import.fdb";
    std::vector<double> bare, ours;
    for (int r = 0; r < runs; ++r)
    {
        bare.push_back(bareInsert(barePath, rows, pools));
        ours.push_back(processorRun(path, true, true, false, rows, pools));
    }
    const double bareRate = rows / median(bare);
    const double ourRate = rows / median(ours);
    std::printf("rows: %d, medians of %d runs\n", rows, runs);
    std::printf("bare prepared INSERT (client layer):        %10.0f rows/s\n", bareRate);
    std::printf("ImportRecordProcessor, insert only:         %10.0f rows/s  (%.0f%% of bare; target 70%%)\n",
                ourRate, 100.0 * ourRate / bareRate);

    // The table is full now: every INSERT hits its key and the row is updated instead.
    const double both = processorRun(path, false, true, true, rows, pools);
    std::printf("ImportRecordProcessor, insert and update\n"
                "  over the full table (one run):            %10.0f rows/s\n", rows / both);

    IBPP::Database db = IBPP::DatabaseFactory("", path, "SYSDBA", "", "", "UTF8", "");
    db->Connect();
    db->Drop();
    if (dbDir != dir)
        std::filesystem::remove_all(dbDir);
    wxEntryCleanup();
    return 0;
}
