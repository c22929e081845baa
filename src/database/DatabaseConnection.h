#pragma once

#include <atomic>
#include <vector>

#include <wx/string.h>

#include "database/ConnectionCharset.h"
#include "ibpp.h"

class TableColumn;

// The one database connection of the process: the working (active) connection, the
// one the setup wizard last tested (pending), the current run transaction and the
// connection character set.
class DatabaseConnection
{
public:
    static DatabaseConnection& getInstance();

    // Tests a connection; on success it becomes the pending one and its character set
    // waits to be switched on by activateConnection. Reports the engine's error through
    // the installed MessageHandler (the application's shows "Database error") and returns
    // false when the connection cannot be made; so do reconnect, disconnect, executeSql
    // and loadTableColumns.
    bool connectDatabase(const wxString& server, const wxString& path, const wxString& user,
                         const wxString& password, const wxString& charsetName);
    // Makes the tested connection the working one, with its character set.
    void activateConnection();

    // What connectDatabase says before each attach through the embedded engine (an empty
    // server), through the installed MessageHandler: why that attach will fail and what
    // to do (the start-up's lock folder choice gives it). Empty: nothing to say.
    static void setEmbeddedEngineAdvice(const wxString& advice);
    // The advice due before an attach to this server: empty for a server, or when none.
    static wxString adviceBeforeAttach(const wxString& server);

    bool reconnect();
    bool disconnect();

    // Says why a call failed through the installed MessageHandler, unless new calls
    // have been stopped (IBPP::StopNewCalls): the failure is then the ending program's
    // doing, not the statement's or the connection's, and its last line says so.
    static void reportEngineError(const IBPP::Exception& e);

    wxString getServerVersion() const { return serverVersion; }
    wxString getDefaultCharset() const { return defaultCharset; }
    ConnectionCharset& getConnectionCharset() { return charset; }

    // The run's transaction; one that only reads is started read-only, so that its
    // commit is known to change nothing.
    void startTransaction(IBPP::TAM access = IBPP::amWrite);
    void commitTransaction();
    void rollbackTransaction();
    IBPP::Statement createStatement();
    bool executeSql(const wxString& sql);
    // The same for a statement already in the bytes the connection expects.
    bool executeStatement(const std::string& sql);

    // Appends the user tables' columns and sorts them: by table, key columns first.
    bool loadTableColumns(std::vector<TableColumn>& columns);

    // For tests and for the windows that need the raw handles.
    IBPP::Database getActiveDatabase() const { return activeDatabase; }
    IBPP::Transaction getTransaction() const { return transaction; }
    wxString getPendingServerVersion() const { return pendingServerVersion; }
    wxString getPendingDefaultCharset() const { return pendingDefaultCharset; }

    // Drops every handle, rolling back what is started; the object stays usable.
    void reset();
    // For the end of the process: rolls back what is started on both connections,
    // reporting nothing, and leaves them attached.
    void rollbackForExit();
    // For the end of the process: rolls back what is started and detaches both
    // connections, reporting nothing.
    void detachForExit();
    // True while a transaction of this connection is started.
    bool hasStartedTransaction() const { return transaction && transaction->Started(); }
    // True while the process waits on the engine to attach (a server may take the
    // connection and never answer) with no transaction of its own started: ending the
    // process then loses nothing. Read from signal handlers.
    static bool attachingWithNothingStarted() { return attaching.load(); }
    // Called on the GUI thread each time an attach is about to wait with nothing
    // started, once attachingWithNothingStarted says so: no event loop runs while the
    // attach waits, so the application ends the process there when a signal came
    // before.
    static void setBeforeAttachWait(void (*hook)()) { beforeAttachWait = hook; }

private:
    // Runs step on each connection that is attached, reporting nothing.
    void onBothForExit(void (IBPP::IDatabase::*step)());
    DatabaseConnection() = default;
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    void rollbackStartedTransaction();
    class AttachScope;

    static std::atomic<bool> attaching;
    static wxString embeddedEngineAdvice;
    static void (*beforeAttachWait)();
    static_assert(std::atomic<bool>::is_always_lock_free, "read by signal handlers");
    void disconnectActive();

    IBPP::Database activeDatabase;
    IBPP::Database pendingDatabase;
    IBPP::Transaction transaction;
    ConnectionCharset charset;
    wxString serverVersion;
    wxString pendingServerVersion;
    wxString defaultCharset;
    wxString pendingDefaultCharset;
    // The character set the pending connection was made with; it takes effect only
    // when that connection becomes the working one.
    wxString pendingCharsetName;
};
