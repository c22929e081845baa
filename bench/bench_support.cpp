// Shared helpers of the benchmark programs; see bench_support.h.
#include "bench_support.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "app/MainFrame.h"
#include "engine/ImportOptionsDialog.h"
#include "engine/RunDialogs.h"
#include "model/NodeData.h"
#include "model/ProjectSettings.h"
#include "wizard/MainWizard.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/treectrl.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "database/DatabaseConnection.h"
#include "engine/InputRecord.h"
#include "engine/Progress.h"
#include "engine/RecordProcessor.h"

namespace bench
{
namespace
{
// Path of the scratch folder. It stays empty until scratchDir first runs, and every later call
// returns the same folder.
std::string g_scratch;
// Set only when scratchDir made the folder itself with mkdtemp. A folder named by
// QUARNELLO_BENCH_DIR is therefore never removed at exit.
bool g_ownScratch = false;
// Folders that memoryDir created under /dev/shm, for removeMemoryDirs to delete at exit.
std::vector<std::string> g_memoryDirs;

// Registered with atexit by scratchDir. It deletes the whole scratch tree unless
// QUARNELLO_KEEP_SCRATCH is set to any value; errors go into ec instead of throwing while the
// process exits.
void removeOwnScratch()
{
    if (g_ownScratch && !std::getenv("QUARNELLO_KEEP_SCRATCH"))
    {
        std::error_code ec;
        std::filesystem::remove_all(g_scratch, ec);
    }
}

// Registered once, at the first /dev/shm folder. It reads the list as it stands at exit, so
// folders added after registration are removed too.
void removeMemoryDirs()
{
    if (std::getenv("QUARNELLO_KEEP_SCRATCH"))
        return;
    for (const std::string& dir : g_memoryDirs)
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

// Prints the failed check and ends the process with status 3. In this file, status 1 marks a wrong
// result and status 2 a setup failure.
void assertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                   const wxString& msg)
{
    std::fprintf(stderr, "wx assert %s:%d in %s: %s %s\n", file.utf8_string().c_str(), line,
                 func.utf8_string().c_str(), cond.utf8_string().c_str(),
                 msg.utf8_string().c_str());
    std::exit(3);
}
} // namespace

// Picks the scratch folder on first use. It takes QUARNELLO_BENCH_DIR if that is set and
// non-empty, creating it if missing and keeping it at exit; otherwise it makes a fresh temporary
// folder that is removed at exit. Either way, FIREBIRD_LOCK and FIREBIRD_TMP, when unset, are
// pointed at lock and tmp subfolders of it.
const std::string& scratchDir()
{
    if (!g_scratch.empty())
        return g_scratch;
    if (const char* dir = std::getenv("QUARNELLO_BENCH_DIR"); dir && *dir)
    {
        g_scratch = dir;
        std::filesystem::create_directories(g_scratch);
    }
    else
    {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "quarnello-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why tmpl.data() is passed; afterwards
        // tmpl holds the real folder name.
        if (!mkdtemp(tmpl.data()))
        {
            std::perror("mkdtemp");
            std::exit(2);
        }
        g_scratch = tmpl;
        g_ownScratch = true;
        std::atexit(removeOwnScratch);
    }
    // Each variable is set only when absent, so a value from the caller's environment wins.
    // Children started later by runProgram inherit whatever is set here.
    const std::pair<const char*, const char*> firebirdDirs[] = {{"FIREBIRD_LOCK", "lock"},
                                                                 {"FIREBIRD_TMP", "tmp"}};
    for (const auto& [var, sub] : firebirdDirs)
        if (!std::getenv(var))
        {
            const std::string dir = g_scratch + "/" + sub;
            std::filesystem::create_directories(dir);
            setenv(var, dir.c_str(), 1);
        }
    return g_scratch;
}

// Returns scratch/name after emptying anything a previous call or run left there. For example,
// calling makeDir("home") twice gives the same path, empty again the second time.
std::string makeDir(const std::string& name)
{
    const std::string dir = scratchDir() + "/" + name;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

// Reads argv[index] as a base-10 count and returns defaultValue when the argument is absent. "12"
// gives 12, while "12x", "", "0" or "-3" end the program with status 2.
long countArg(int argc, char** argv, int index, long defaultValue)
{
    if (index >= argc)
        return defaultValue;
    char* end = nullptr;
    const long n = std::strtol(argv[index], &end, 10);
    // end == argv[index] catches an argument with no digits; *end != '\0' catches trailing text
    // after the number.
    if (end == argv[index] || *end != '\0' || n <= 0)
    {
        std::fprintf(stderr, "%s: not a positive count: %s\n", argv[0], argv[index]);
        std::exit(2);
    }
    return n;
}

// Prefers a memory-backed folder, and mkdtemp's unique name means two calls with the same name
// never share a folder. If /dev/shm is missing or not writable, or mkdtemp fails, it falls back to
// makeDir, whose folder is cleared but shared by name.
std::string memoryDir(const std::string& name)
{
    if (std::filesystem::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0)
    {
        std::string tmpl = "/dev/shm/" + name + "-XXXXXX";
        if (mkdtemp(tmpl.data()))
        {
            if (g_memoryDirs.empty())
                std::atexit(removeMemoryDirs);
            g_memoryDirs.push_back(tmpl);
            return tmpl;
        }
    }
    return makeDir(name);
}

// Labels the file system holding dir by the type number from statfs. A type outside the five
// listed is printed in hex, and a failed statfs gives "unknown storage".
std::string storageKind(const std::string& dir)
{
    struct statfs info{};
    if (statfs(dir.c_str(), &info) != 0)
        return "unknown storage";
    switch (static_cast<unsigned long>(info.f_type))
    {
    case 0x01021994UL: return "memory (tmpfs)";
    case 0xEF53UL: return "disk (ext2/3/4)";
    case 0x58465342UL: return "disk (xfs)";
    case 0x9123683EUL: return "disk (btrfs)";
    case 0x794C7630UL: return "overlay file system";
    default:
    {
        char text[64];
        std::snprintf(text, sizeof text, "file system of type 0x%lx",
                      static_cast<unsigned long>(info.f_type));
        return text;
    }
    }
}

// Prints where the databases go, so a timing can be read against the storage it ran on. The flush
// puts this line out before later output even when stdout is buffered.
std::string databaseDir(const std::string& name)
{
    const std::string dir = memoryDir(name);
    std::printf("databases in %s, on %s\n", dir.c_str(), storageKind(dir).c_str());
    std::fflush(stdout);
    return dir;
}

void installAssertHandler() { wxSetAssertHandler(assertHandler); }

// Takes the vector by value so sorting leaves the caller's times alone. An odd count gives the
// middle value; an even count gives the upper of the two middle ones, e.g. {3,1,2,4} sorts to
// {1,2,3,4} and gives 3. The vector must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// scratchDir runs first, so the environment variables it sets exist before wxWidgets starts. A
// plain wxApp is then installed and initialised by hand with a one-element argv; on failure a
// message is printed and false returned.
bool startWx(char* argv0)
{
    scratchDir();
    wxApp::SetInstance(new wxApp);
    int argc = 1;
    char* argv[] = {argv0, nullptr};
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "cannot start wxWidgets (is DISPLAY set?)\n");
        return false;
    }
    installAssertHandler();
    wxLog::SetActiveTarget(new wxLogStderr);
    return true;
}

// Undoes startWx in reverse order: first the app's OnExit, then wxEntryCleanup.
void stopWx()
{
    wxTheApp->OnExit();
    wxEntryCleanup();
}

// The five columns follow the order of the Pools fields and of insertSql's parameters: id, name,
// born, amount, note.
const char* const createTableSql =
    "create table bench (id integer not null primary key, name varchar(40), born date,"
    " amount numeric(15,2), note varchar(200))";
const char* const insertSql =
    "insert into bench (id, name, born, amount, note) values (?, ?, ?, ?, ?)";

// Describes a local database file with user SYSDBA, an empty password and the UTF8 character set.
// Nothing is opened until Connect or Create is called.
IBPP::Database databaseAt(const std::string& path)
{
    return IBPP::DatabaseFactory("", path, "SYSDBA", "", "", "UTF8", "");
}

IBPP::Database connectDatabase(const std::string& path)
{
    IBPP::Database db = databaseAt(path);
    db->Connect();
    return db;
}

// Removes any file left at path so Create starts clean. The table is created in its own committed
// transaction, and the database is returned still connected.
IBPP::Database createDatabase(const std::string& path)
{
    std::filesystem::remove(path);
    IBPP::Database db = databaseAt(path);
    db->Create(3);
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->Execute(createTableSql);
    tr->Commit();
    return db;
}

// Connects, then drops the whole database file.
void dropDatabase(const std::string& path) { connectDatabase(path)->Drop(); }

// Uses a connection of its own and returns 0 when no row is fetched.
long countRows(const std::string& path)
{
    IBPP::Database db = connectDatabase(path);
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->Execute("select count(*) from bench");
    int64_t count = 0;
    if (st->Fetch())
        st->Get(1, count);
    tr->Commit();
    return long(count);
}

// Builds poolSize rows of test values once, holding names and dates both as bytes for IBPP and as
// wxString for the program's records, so the timed loops only index into them. For example, i = 6
// gives "O'Brien 6", date "1956-07-07" and amount 6*7919 = 47514, stored as 475.14.
Pools::Pools()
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
        // Splits the same integer as the double above into a whole part and two decimal digits, so
        // text and number agree: 47514 gives "475.14".
        std::snprintf(buf, sizeof buf, "%d.%02d", i * 7919 % 10000000 / 100, i * 7919 % 100);
        amountTexts.push_back(buf);
    }
}

// Inserts ids 1..rows through one prepared statement in a single transaction committed at the end.
// Row i takes pool entry i % poolSize, so values repeat every poolSize rows while ids stay unique.
void insertRows(IBPP::Database& db, int rows, const Pools& pools)
{
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->Prepare(insertSql);
    for (int i = 1; i <= rows; ++i)
    {
        const int k = i % Pools::poolSize;
        st->Set(1, int32_t(i));
        st->Set(2, pools.names[k]);
        st->Set(3, pools.dates[k]);
        st->Set(4, pools.amounts[k]);
        st->Set(5, pools.notes[k]);
        st->Execute();
    }
    tr->Commit();
}

// Writes value's decimal digits backward from the end of a fixed buffer and assigns only the used
// part: 1234 fills the last four slots. Zero gives "0", because the do-while runs once.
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

// Builds one NodeData per column with the formats shown. The second argument of setDbName is true
// only for the first column, ID, marking it as the key.
Mapping::Mapping()
{
    const char* const columns[] = {"ID", "NAME", "BORN", "AMOUNT", "NOTE"};
    for (const char* column : columns)
    {
        nodes.push_back(std::make_unique<NodeData>(column, false, false, "%Y-%m-%d", "%H:%M:%S",
                                                   "%Y-%m-%d %H:%M:%S", "."));
        nodes.back()->setDbName(column, nodes.size() == 1);
    }
}

// Columns are added in the order of nodes before prepare is called, and the processor is then
// prepared against the BENCH table.
void Mapping::prepare(RecordProcessor& processor) const
{
    for (const auto& node : nodes)
        processor.addColumn(node.get());
    processor.prepare("BENCH");
}

// Sends rows synthetic records through processor, row i built from the key text of i and pool
// entry i % poolSize; note, when given, replaces every note. Only records for which process
// returns true advance progress and the returned count. With processSeconds, only time spent
// inside process is summed, so building records is excluded; without it, no clock is read.
int feedRecords(RecordProcessor& processor, const Mapping& mapping, int rows, const Pools& pools,
                Progress& progress, const wxString& stepText, const wxString* note,
                double* processSeconds)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration inProcess{};
    const auto& m = mapping.nodes;
    wxString key;
    int processed = 0;
    for (int i = 1; i <= rows; ++i)
    {
        const int k = i % Pools::poolSize;
        keyText(i, key);
        // A new record each row, so no value from the previous row carries over.
        InputRecord record;
        record.setValue(m[0].get(), key);
        record.setValue(m[1].get(), pools.nameTexts[k]);
        record.setValue(m[2].get(), pools.dateTexts[k]);
        record.setValue(m[3].get(), pools.amountTexts[k]);
        record.setValue(m[4].get(), note ? *note : pools.noteTexts[k]);
        const Clock::time_point start = processSeconds ? Clock::now() : Clock::time_point();
        const bool counted = processor.process(record);
        if (processSeconds)
            inProcess += Clock::now() - start;
        if (counted)
        {
            ++processed;
            progress.step(1, stepText);
        }
    }
    if (processSeconds)
        *processSeconds = std::chrono::duration<double>(inProcess).count();
    return processed;
}

// Resets the shared DatabaseConnection instance before connecting, so no earlier connection state
// is reused. A failed connect ends the process with status 2.
DatabaseConnection& connectProgram(const std::string& path)
{
    DatabaseConnection& conn = DatabaseConnection::getInstance();
    conn.reset();
    if (!conn.connectDatabase("", path, "SYSDBA", "", "UTF8"))
        std::exit(2);
    conn.activateConnection();
    return conn;
}

// Settings for a comma-delimited, double-quoted UTF-8 CSV with column names on its first line,
// which is the layout writeCsv produces. The input file is set last, from path.
ProjectSettings csvSettings(const std::string& path)
{
    ProjectSettings settings;
    const char* values[][2] = {
        {"formatXML", "0"}, {"formatCSV", "1"}, {"formatFlatFile", "0"},
        {"file_charset", "UTF-8"}, {"delimtab", "0"}, {"delimcomma", "1"},
        {"delimsemicolon", "0"}, {"delimothertext", ""}, {"record_separator", "auto-detect"},
        {"qualnone", "0"}, {"qualdbl", "1"}, {"qualsingle", "0"}, {"qualothertext", ""},
        {"firstlinecolnames", "1"}, {"flat_colnames_first_line", "0"},
        {"empty_as_null", "1"}, {"trim", "1"}, {"date", "%Y-%m-%d"}, {"time", "%H:%M:%S"},
        {"tstmp", "%Y-%m-%dT%H:%M:%S"}, {"decsep", "."}, {"case", "1"}, {"link", "1"}};
    for (const auto& value : values)
        settings.setSetting(value[0], value[1]);
    settings.setSetting("input_file", wxString::FromUTF8(path));
    return settings;
}

// Writes a header line, then rows 1..rows in the column order of createTableSql, each row using
// pool entry i % poolSize.
void writeCsv(const std::string& path, int rows, const Pools& pools)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        std::perror(path.c_str());
        std::exit(2);
    }
    std::fprintf(f, "id,name,born,amount,note\n");
    for (int i = 1; i <= rows; ++i)
    {
        const int k = i % Pools::poolSize;
        // The names hold commas: every text goes between double quotes.
        std::fprintf(f, "%d,\"%s\",%s,%s,\"%s\"\n", i, pools.names[k].c_str(),
                     pools.dateTexts[k].utf8_string().c_str(),
                     pools.amountTexts[k].utf8_string().c_str(), pools.notes[k].c_str());
    }
    std::fclose(f);
}

namespace
{
// The run's questions answered without windows: commit, and never a comparer window.
class QuietRunDialogs : public RunDialogs
{
public:
    // Answering would need a window, so this question ends the run with status 1 after printing
    // both counts.
    bool confirmCommit(wxWindow*, int32_t imported, int32_t expected) override
    {
        std::fprintf(stderr, "unexpected question: %d of %d records imported\n", imported, expected);
        std::exit(1);
    }
    void showStopped(wxWindow*, const wxString& message) override
    {
        std::fprintf(stderr, "run stopped: %s\n", message.utf8_string().c_str());
        std::exit(1);
    }
    void showDatabaseError(const IBPP::Exception& e) override
    {
        std::fprintf(stderr, "database error: %s\n", e.what());
        std::exit(1);
    }
    void showUnexpectedError(const std::exception& e) override
    {
        std::fprintf(stderr, "unexpected error: %s\n", e.what());
        std::exit(1);
    }
    // Left empty, so a comparison finishes without showing its window.
    void showComparison(wxDialog&) override {}
};
} // namespace

// Sets up the main frame without a user. HOME points at an emptied scratch folder, questions go to
// QuietRunDialogs and settings come from csvSettings. The CSV is then analysed, the database tree
// loaded, and nodes mapped automatically from the input tree's root.
WholeRun::WholeRun(const std::string& csvPath)
{
    // The run writes the automatic project copy into the configuration folder.
    setenv("HOME", makeDir("home").c_str(), 1);
    frame = new MainFrame();
    frame->setRunDialogs(std::make_unique<QuietRunDialogs>());
    frame->getSettings() = csvSettings(csvPath);
    if (!frame->analyzeCsvInput(wxString::FromUTF8(csvPath)))
    {
        std::fprintf(stderr, "cannot analyse %s\n", csvPath.c_str());
        std::exit(2);
    }
    frame->loadDatabaseTree(nullptr, wxString());
    frame->mapNodesAutomatically(frame->getInputTree()->GetRootItem());
}

// Deletes the frame that the constructor created.
WholeRun::~WholeRun()
{
    delete frame;
}

// Chooses quick import or compare through the dialog's radio buttons. Only runImport is timed, not
// building the dialog, and a run that does not finish ends with status 1.
double WholeRun::run(bool compare)
{
    ImportOptionsDialog options(frame);
    options.quickImportRadio->SetValue(!compare);
    options.compareRadio->SetValue(compare);
    const Stopwatch watch;
    if (!frame->runImport(options, true))
    {
        std::fprintf(stderr, "the run did not finish\n");
        std::exit(1);
    }
    return watch.seconds();
}

// The program is looked for two levels above this executable's folder: /x/build/bench/bench_reader
// gives /x/build/quarnello. canonical resolves /proc/self/exe to the real path.
std::string programPath()
{
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path()
            / "quarnello")
        .string();
}

// Checks for the built program before starting wxWidgets, so a missing build fails with a plain
// message.
bool startWxForProgram(char* argv0)
{
    if (!std::filesystem::exists(programPath()))
    {
        std::fprintf(stderr, "the program is not built: %s\n", programPath().c_str());
        return false;
    }
    return startWx(argv0);
}

namespace
{
// Mirrors nodes into the tree recursively. Each item carries a NodeData built from the settings'
// null, trim and format values plus its database name and key flag, and children go under the item
// just appended.
void appendNodes(wxTreeCtrl& tree, const wxTreeItemId& parent,
                 const std::vector<ProjectNode>& nodes, const ProjectSettings& settings)
{
    for (const ProjectNode& n : nodes)
    {
        const wxString name = wxString::FromUTF8(n.name);
        auto* data = new NodeData(name, settings.getSettingBool("empty_as_null"),
                                  settings.getSettingBool("trim"), settings.getSetting("date"),
                                  settings.getSetting("time"), settings.getSetting("tstmp"),
                                  settings.getSetting("decsep"));
        data->setDbName(wxString::FromUTF8(n.dbName), n.key);
        appendNodes(tree, tree.AppendItem(parent, name, -1, -1, data), n.children, settings);
    }
}
} // namespace

// Saves a project file from the wizard's default settings, overridden with the connection, format,
// input and CSV options shown. A temporary tree is built from nodes for saveProject to read, and
// the wizard is used only for its defaults and destroyed at once.
void writeProject(const std::string& path, const std::string& database, const std::string& input,
                  bool xml, const std::vector<ProjectNode>& nodes)
{
    auto* wizard = new MainWizard(nullptr);
    ProjectSettings settings = wizard->getDefaultSettings();
    wizard->Destroy();
    const std::map<std::string, std::string> changes = {
        {"server", ""},       {"database_path", database}, {"password", ""},
        {"formatXML", xml ? "1" : "0"}, {"formatCSV", xml ? "0" : "1"}, {"formatFlatFile", "0"},
        {"input_file", input}, {"delimcomma", "1"},       {"delimtab", "0"},
        {"qualdbl", "1"},     {"qualnone", "0"},           {"firstlinecolnames", "1"},
        {"link", "0"},
    };
    for (const auto& [key, value] : changes)
        settings.setSetting(wxString::FromUTF8(key), wxString::FromUTF8(value));

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench project");
    auto* tree = new wxTreeCtrl(frame, wxID_ANY);
    appendNodes(*tree, tree->AddRoot("input"), nodes, settings);
    const bool saved = settings.saveProject(wxString::FromUTF8(path), tree);
    frame->Destroy();
    // Destroy only schedules the frame's deletion; processing pending events lets the frame and
    // tree actually go before the function returns.
    wxTheApp->ProcessPendingEvents();
    if (!saved)
    {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), settings.getSaveError().utf8_string().c_str());
        std::exit(2);
    }
}

// Runs the program on project in a child process with its own HOME and cache folders and the flags
// -p, -i and -c. It returns the wall time and the child's peak resident size from wait4. Anything
// other than a normal exit with status 0 ends this process with status 1; a failed execl shows up
// as 127.
ProgramResult runProgram(const std::string& project)
{
    const std::string home = makeDir("home");
    const std::string cache = scratchDir() + "/cache";
    const std::string program = programPath();
    const Stopwatch watch;
    // The stopwatch starts before fork, so the measured time includes the program's start-up.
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

// Performs one whole unattended import. It creates a fresh database with the bench table, writes a
// project pointing at it, runs the program, and checks that exactly rows rows arrived before
// dropping the database; the returned timing covers only runProgram.
ProgramResult importUnattended(const std::string& database, const std::string& project,
                               const std::string& input, bool xml,
                               const std::vector<ProjectNode>& nodes, long rows)
{
    createDatabase(database)->Disconnect();
    writeProject(project, database, input, xml, nodes);
    const ProgramResult result = runProgram(project);
    const long imported = countRows(database);
    if (imported != rows)
    {
        std::fprintf(stderr, "%ld of %ld rows in the table after the run of %s\n", imported, rows,
                     project.c_str());
        std::exit(1);
    }
    dropDatabase(database);
    return result;
}

// Returns the first row of sql's result as ints, one per column, or an empty vector when no row
// comes back. It opens and closes a connection of its own.
std::vector<int> firstRow(const std::string& path, const char* sql)
{
    IBPP::Database db = connectDatabase(path);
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
} // namespace bench
