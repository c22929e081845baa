// Insert throughput of the Firebird client layer: rows of (INTEGER key, VARCHAR(40),
// DATE, NUMERIC(15,2), VARCHAR(200)) inserted with one prepared INSERT in one
// transaction into a fresh embedded database, beside the same load through the bare
// C API and through isql-fb running a generated script.
//
//   bench_insert [rows [repeats]]   (default 1,000,000 rows; 3 runs each of the layer
//                                    and of the C API, alternating; 1 run of isql)
#include "bench_support.h"
#include "ibpp.h"

#include <ibase.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace
{

// One generated row; both loaders build their values from it the same way.
struct Row
{
    int id;
    // Holds the row's name as written by snprintf; nameLen keeps the length snprintf returns,
    // which both loaders use as the byte count instead of looking for the terminator.
    char name[48];
    int nameLen;
    int year, month, day;
    double amount;
    // The note can reach well over 100 characters; noteLen, like nameLen, is what the loaders pass
    // as the text's length.
    char note[208];
    int noteLen;
};

// Builds row i from i alone, so every loader and the isql script see identical values. For i = 13:
// year 2003, month 2, day 14, amount 13 * 1.25 + 0.13 = 16.38. Days stop at 28, so every month
// gives a valid date.
void makeRow(int i, Row& r)
{
    r.id = i;
    r.nameLen = std::snprintf(r.name, sizeof r.name, "Customer %d", i);
    r.year = 1990 + i % 35;
    r.month = 1 + i % 12;
    r.day = 1 + i % 28;
    r.amount = (i % 100000) * 1.25 + 0.01 * (i % 100);
    r.noteLen = std::snprintf(r.note, sizeof r.note,
                              "Order %d shipped to warehouse %d, line %d of a longer remark"
                              " about the delivery of item %d",
                              i * 7, i % 97, i % 13, i % 10007);
}

std::string freshDatabase(const std::string& name)
{
    // The directory is looked up once, on the first call, and shared by every later database.
    static const std::string dir = bench::databaseDir("bench-insert");
    const std::string path = dir + "/" + name + ".fdb";
    // The creating attachment is closed at once, so each loader opens its own attachment and that
    // cost stays outside its timing.
    bench::createDatabase(path)->Disconnect();
    return path;
}

long countRows(const std::string& path)
{
    IBPP::Database db = bench::connectDatabase(path);
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    // Only the count is read back; it is what runOnce compares with the requested rows.
    st->Execute("select count(*), sum(amount) from bench");
    st->Fetch();
    int32_t n = 0;
    st->Get(1, n);
    tr->Commit();
    // Dropping the database here frees its name, so the next run with the same label can create it
    // afresh.
    db->Drop();
    return n;
}

// Rows per second through the layer; only the insert loop and the commit are timed.
double loadThroughLayer(const std::string& path, int rows)
{
    IBPP::Database db = bench::connectDatabase(path);
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->Prepare(bench::insertSql);
    Row r;
    std::string name, note;
    // The clock starts after attach, transaction start and prepare; row building stays inside the
    // loop, as in the C API load, so both pay the same for it.
    bench::Stopwatch watch;
    for (int i = 1; i <= rows; ++i)
    {
        makeRow(i, r);
        // assign reuses the strings' buffers, so no allocation per row once they have grown.
        name.assign(r.name, static_cast<size_t>(r.nameLen));
        note.assign(r.note, static_cast<size_t>(r.noteLen));
        st->Set(1, r.id);
        st->Set(2, name);
        st->Set(3, IBPP::Date(r.year, r.month, r.day));
        st->Set(4, r.amount);
        st->Set(5, note);
        st->Execute();
    }
    tr->Commit();
    const double seconds = watch.seconds();
    db->Disconnect();
    return rows / seconds;
}

void check(const ISC_STATUS* status, const char* what)
{
    // A status vector starts with 1, and a nonzero second element is an error code; fb_interpret
    // advances p and gives one message per call until it returns 0.
    if (status[0] == 1 && status[1] != 0)
    {
        char line[512];
        const ISC_STATUS* p = status;
        std::string text = what;
        while (fb_interpret(line, sizeof line, &p) > 0)
            text += std::string("\n") + line;
        throw std::runtime_error(text);
    }
}

// The same load written directly against the C API, as lean as it gets: the XSQLDA
// points straight at the row's buffers.
double loadThroughCApi(const std::string& path, int rows)
{
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    // The DPB is a version byte followed by tag, one-byte length, value groups, so each value must
    // stay under 256 bytes.
    std::string dpb(1, isc_dpb_version1);
    auto add = [&dpb](char tag, const std::string& v) {
        dpb += tag;
        dpb += static_cast<char>(v.size());
        dpb += v;
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_lc_ctype, "UTF8");
    // Asks for the Engine12 provider alone, so the attachment opens the file through the embedded
    // engine.
    add(isc_dpb_config, "Providers = Engine12");
    isc_attach_database(status, 0, path.c_str(), &db, static_cast<short>(dpb.size()), dpb.data());
    check(status, "attach");
    isc_tr_handle tr = 0;
    // Write access, concurrency isolation, and waiting on lock conflicts rather than failing.
    static char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
    isc_start_transaction(status, &tr, 1, &db, static_cast<unsigned short>(sizeof tpb), tpb);
    check(status, "start");
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(status, &db, &stmt);
    check(status, "allocate");
    // Length 0 means the statement text ends at its terminator; 3 is the SQL dialect.
    isc_dsql_prepare(status, &tr, &stmt, 0, bench::insertSql, 3, nullptr);
    check(status, "prepare");
    // Room for five sqlvars; sqln tells describe_bind how many it may fill.
    std::vector<char> daBuffer(XSQLDA_LENGTH(5));
    auto* in = reinterpret_cast<XSQLDA*>(daBuffer.data());
    in->version = SQLDA_VERSION1;
    in->sqln = 5;
    isc_dsql_describe_bind(status, &stmt, 1, in);
    check(status, "describe");

    Row r;
    ISC_LONG id = 0;
    ISC_DATE date = 0;
    ISC_INT64 amount = 0;
    short nulls[5] = {0, 0, 0, 0, 0};
    // Each indicator points at a zero, so no parameter is ever sent as NULL; the +1 on each
    // sqltype below is what makes the client read those indicators.
    for (int i = 0; i < 5; ++i)
        in->sqlvar[i].sqlind = &nulls[i];
    in->sqlvar[0].sqltype = SQL_LONG + 1;
    in->sqlvar[0].sqldata = reinterpret_cast<char*>(&id);
    // Plain text with a per-row sqllen; the engine converts it to the VARCHAR column.
    in->sqlvar[1].sqltype = SQL_TEXT + 1;
    in->sqlvar[1].sqldata = r.name;
    in->sqlvar[2].sqltype = SQL_TYPE_DATE + 1;
    in->sqlvar[2].sqldata = reinterpret_cast<char*>(&date);
    // The amount goes as a scaled 64-bit integer in the column's own scale.
    in->sqlvar[3].sqltype = SQL_INT64 + 1;
    in->sqlvar[3].sqldata = reinterpret_cast<char*>(&amount);
    in->sqlvar[4].sqltype = SQL_TEXT + 1;
    in->sqlvar[4].sqldata = r.note;
    // The scale comes from describe_bind and is kept, since only sqltype and sqldata are
    // overwritten.
    const short scale = in->sqlvar[3].sqlscale;

    bench::Stopwatch watch;
    for (int i = 1; i <= rows; ++i)
    {
        makeRow(i, r);
        id = r.id;
        in->sqlvar[1].sqllen = static_cast<short>(r.nameLen);
        // struct tm wants years since 1900 and months from 0; the other fields are zeroed by the
        // braces.
        struct tm t {};
        t.tm_year = r.year - 1900;
        t.tm_mon = r.month - 1;
        t.tm_mday = r.day;
        isc_encode_sql_date(&t, &date);
        // With scale -2, 16.38 becomes llround(16.38 * 100) = 1638; rounding rather than
        // truncating keeps a product such as 1637.9999 from losing a cent.
        amount = std::llround(r.amount * std::pow(10.0, -scale));
        in->sqlvar[4].sqllen = static_cast<short>(r.noteLen);
        isc_dsql_execute(status, &tr, &stmt, 3, in);
        check(status, "execute");
    }
    isc_commit_transaction(status, &tr);
    check(status, "commit");
    const double seconds = watch.seconds();
    // Freeing and detaching happen after the clock stops and their status is not checked.
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    isc_detach_database(status, &db);
    return rows / seconds;
}

// isql-fb running a script of INSERT statements in one transaction; the script is
// written before the clock starts.
double loadThroughIsql(const std::string& path, int rows)
{
    const std::string script = path + ".sql";
    {
        std::ofstream out(script);
        // SET NAMES comes before CONNECT so that the connection uses UTF8.
        out << "SET NAMES UTF8;\nCONNECT '" << path << "' USER 'SYSDBA';\n";
        Row r;
        char line[512];
        for (int i = 1; i <= rows; ++i)
        {
            makeRow(i, r);
            // Names and notes hold no quote characters, so they go into the literals as they are;
            // the amount keeps its two decimals through %.2f.
            std::snprintf(line, sizeof line,
                          "INSERT INTO bench VALUES (%d, '%s', '%04d-%02d-%02d', %.2f, '%s');\n",
                          r.id, r.name, r.year, r.month, r.day, r.amount, r.note);
            out << line;
        }
        out << "COMMIT;\n";
    }
    // -b makes isql stop at the first error; all its output goes to a file next to the script,
    // left in place for inspection.
    const std::string command = "isql-fb -q -b -i '" + script + "' > '" + script + ".out' 2>&1";
    bench::Stopwatch watch;
    // The timing covers starting isql, attaching and parsing every statement, not only the
    // inserts.
    const int rc = std::system(command.c_str());
    const double seconds = watch.seconds();
    std::remove(script.c_str());
    // The shell's 127: no such command.
    if (rc != -1 && WIFEXITED(rc) && WEXITSTATUS(rc) == 127)
        throw std::runtime_error("isql-fb is not on PATH (package firebird3.0-utils, which "
                                 "scripts/deps.sh installs)");
    // Any other failure, including a signal or a failing statement, ends the benchmark through the
    // exception caught in main.
    if (rc != 0)
        throw std::runtime_error("isql-fb failed; see " + script + ".out");
    return rows / seconds;
}

// One load into a fresh database, checked by counting the rows afterwards.
template <class Load>
double runOnce(const char* label, Load load, int rows)
{
    // Each run of a label reuses the same file name; countRows drops it afterwards, so every load
    // starts on an empty table.
    const std::string path = freshDatabase(label);
    const double rate = load(path, rows);
    const long stored = countRows(path);
    if (stored != rows)
        throw std::runtime_error(std::string(label) + ": " + std::to_string(stored) +
                                 " rows stored instead of " + std::to_string(rows));
    return rate;
}

void print(const char* label, double rate)
{
    std::printf("  %-12s %10.0f rows/s\n", label, rate);
    // Flushed so that each figure shows at once, even through a pipe, while the slower loads still
    // run.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    bench::installAssertHandler();
    const int rows = static_cast<int>(bench::countArg(argc, argv, 1, 1000000));
    const int repeats = static_cast<int>(bench::countArg(argc, argv, 2, 3));
    bench::scratchDir();
    std::printf("bench_insert: %d rows, one prepared INSERT, one transaction, embedded"
                " (median of %d runs)\n",
                rows, repeats);
    try
    {
        // The two prepared-statement loads alternate, so that a busy machine slows both
        // alike; each figure is the median of its runs.
        std::vector<double> capiRates, layerRates;
        for (int i = 0; i < repeats; ++i)
        {
            // C API first, then the layer, in every round; isql runs once after all rounds.
            capiRates.push_back(runOnce("capi", loadThroughCApi, rows));
            layerRates.push_back(runOnce("layer", loadThroughLayer, rows));
        }
        const double capi = bench::median(capiRates);
        const double layer = bench::median(layerRates);
        print("C API", capi);
        print("IBPP layer", layer);
        const double isql = runOnce("isql", loadThroughIsql, rows);
        print("isql script", isql);
        // Above 1 the layer is faster than the bare C API load.
        std::printf("  layer / C API      %5.2f  (target at least 0.90)\n", layer / capi);
        std::printf("  layer / isql       %5.2f\n", layer / isql);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench_insert: %s\n", e.what());
        return 1;
    }
    return 0;
}
