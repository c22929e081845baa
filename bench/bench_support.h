// Shared helpers of the benchmark programs: a stopwatch, a scratch folder, private
// Firebird lock and temp folders, the row count from the command line, an assert
// handler that prints instead of opening a dialog, the wx start and end of the GUI
// benches, and the five-column bench table with its generated values, its flat-file
// mapping and the loop that feeds records through a record processor; and the built
// program run unattended on a project written here.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "ibpp.h"
#include "model/NodeData.h"

class DatabaseConnection;
class MainFrame;
class Progress;
class ProjectSettings;
class RecordProcessor;

namespace bench
{

class Stopwatch
{
public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}
    void restart() { start_ = std::chrono::steady_clock::now(); }
    double seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// $QUARNELLO_BENCH_DIR when set, else a folder made with mkdtemp and removed at exit.
// The first call also points FIREBIRD_LOCK and FIREBIRD_TMP into it when they are unset.
const std::string& scratchDir();

// A fresh, empty folder below the scratch folder.
std::string makeDir(const std::string& name);

// A fresh folder in memory (below /dev/shm) when the machine offers one, so that
// database figures measure the work per row rather than the disk's mood; else a fresh
// folder below the scratch folder. Removed at exit.
std::string memoryDir(const std::string& name);

// The kind of storage a folder lies on, for the output: "memory (tmpfs)", "disk (ext4)"...
std::string storageKind(const std::string& dir);

// The folder for a benchmark's databases: memoryDir(name), so that every benchmark's
// database lies on the same kind of storage. Prints where it is and on what.
std::string databaseDir(const std::string& name);

// argv[index] as a positive count, or the default when absent; exits on a bad value.
long countArg(int argc, char** argv, int index, long defaultValue);

// wx asserts print to stderr and end the program with status 3 (never a dialog).
void installAssertHandler();

// The middle value (the upper one of an even count); values must not be empty.
double median(std::vector<double> values);

// Makes the scratch folder, then starts wx as a GUI app without a main loop, with the
// printing assert handler and log messages on stderr. False, after saying so on
// stderr, when wx cannot start.
bool startWx(char* argv0);
// Ends what startWx started.
void stopWx();

// ---- The bench table: (INTEGER key, VARCHAR(40), DATE, NUMERIC(15,2), VARCHAR(200)).

extern const char* const createTableSql;
extern const char* const insertSql;  // all five columns as parameters, in table order

// The embedded database at path as SYSDBA in UTF8, not attached.
IBPP::Database databaseAt(const std::string& path);
// Attached to the existing database at path.
IBPP::Database connectDatabase(const std::string& path);
// A new database at path (any old file removed first) holding the empty bench table;
// attached.
IBPP::Database createDatabase(const std::string& path);
// Attaches to the database at path and drops it.
void dropDatabase(const std::string& path);
// The number of rows in the bench table of the database at path.
long countRows(const std::string& path);

// The values of the records, drawn from small pools so that making them costs little:
// record i (keys from 1) takes entry i % poolSize. Typed for the client layer and as
// input texts for the processors.
struct Pools
{
    static constexpr int poolSize = 1000;

    std::vector<std::string> names, notes;
    std::vector<IBPP::Date> dates;
    std::vector<double> amounts;
    std::vector<wxString> nameTexts, noteTexts, dateTexts, amountTexts;

    Pools();
};

// Inserts rows 1..rows with one prepared INSERT, typed values, in one transaction.
void insertRows(IBPP::Database& db, int rows, const Pools& pools);

// The decimal text of a key, without the cost of a formatted print.
void keyText(int value, wxString& out);

// The mapping of a flat file onto the bench table, key column first.
struct Mapping
{
    std::vector<std::unique_ptr<NodeData>> nodes;

    Mapping();
    // Adds the columns to the processor and prepares it for the bench table.
    void prepare(RecordProcessor& processor) const;
};

// Hands records 1..rows to the processor as input texts, as the flat-file loop does,
// stepping the progress once per record processed; note, when given, replaces every
// record's last column. Returns the number of records processed. processSeconds, when
// given, receives the time spent inside the processor's process calls alone.
int feedRecords(RecordProcessor& processor, const Mapping& mapping, int rows, const Pools& pools,
                Progress& progress, const wxString& stepText, const wxString* note = nullptr,
                double* processSeconds = nullptr);

// Attaches the program's database connection to the database at path, switches it on
// and returns it; exits with status 2 when that fails (the connection has said why).
DatabaseConnection& connectProgram(const std::string& path);

// ---- Whole runs of the main window.

// The project settings of a CSV file: comma, double-quote qualifier, names on the first
// line, UTF-8, empty as NULL, trimmed values.
ProjectSettings csvSettings(const std::string& path);

// Writes records 1..rows of the bench table as that CSV file, values as in the pools.
void writeCsv(const std::string& path, int rows, const Pools& pools);

// A main frame as an applied project leaves it: the CSV analysed into its input tree,
// the database tree loaded through the program's connection (connect first) and the
// input mapped onto the bench table by name. Runs go through MainFrame::runImport with
// the program's progress window; the commit is given without a question and the
// comparer window is built but not shown. Exits on a failure.
class WholeRun
{
public:
    explicit WholeRun(const std::string& csvPath);
    ~WholeRun();
    WholeRun(const WholeRun&) = delete;
    WholeRun& operator=(const WholeRun&) = delete;

    // Seconds of one runImport: an insert-only import, or a comparison that keeps
    // different and new records.
    double run(bool compare);

private:
    MainFrame* frame;
};

// ---- The built program, run as a user runs it.

// The path of the built program beside the bench folder.
std::string programPath();

// startWx for a benchmark that runs the built program (the toolkit serves writeProject);
// false, after saying so on stderr, when the program is not built or wx cannot start.
bool startWxForProgram(char* argv0);

// One stored node of the input tree: its name in the input, the table or column it is
// mapped to (empty: none), whether it is part of the key, and the nodes below it.
struct ProjectNode
{
    std::string name;
    std::string dbName;
    bool key = false;
    std::vector<ProjectNode> children;
};

// A project file for a CSV or XML input on the embedded database at database,
// comma-separated and double-quoted with names on the first line, UTF-8, mapped as
// the nodes say (each node with the project's default field options), saved by the
// program's own project writer: every other setting is the setup wizard's default.
// Needs the toolkit (startWx): the defaults are those of the wizard's controls.
void writeProject(const std::string& path, const std::string& database, const std::string& input,
                  bool xml, const std::vector<ProjectNode>& nodes);

struct ProgramResult
{
    double seconds = 0;
    long peakKiB = 0;
};

// Runs `quarnello -p project -i -c` with a fresh HOME and a shared cache folder (so the
// first run's font cache serves every later one); exits when it does not end with 0.
ProgramResult runProgram(const std::string& project);

// One unattended import into a fresh database at database: writes the project for
// input at project and runs the program on it, then drops the database; exits unless
// the bench table then holds rows rows.
ProgramResult importUnattended(const std::string& database, const std::string& project,
                               const std::string& input, bool xml,
                               const std::vector<ProjectNode>& nodes, long rows);

// The integer columns of the first row of a query on the database at path.
std::vector<int> firstRow(const std::string& path, const char* sql);
} // namespace bench
