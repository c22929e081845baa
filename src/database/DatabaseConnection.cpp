/*
 * Holds the process's single connection as two database handles: connectDatabase fills the pending
 * one with its server version and default character set, and activateConnection copies them into
 * the working one. When the working handle changes, activateConnection first rolls back the run
 * transaction. The run transaction, its statements and executeStatement all use the working
 * handle. Engine failures are caught in each public call except the transaction calls and passed
 * to reportEngineError, which stays silent once new calls are stopped. AttachScope brackets each
 * wait on an attach, so signal handlers can read the atomic flag to see whether ending the process
 * would lose a started transaction.
 */
#include "database/DatabaseConnection.h"

#include "model/MessageHandler.h"
#include "database/TextConversion.h"

#include <wx/intl.h>

std::atomic<bool> DatabaseConnection::attaching{false};
wxString DatabaseConnection::embeddedEngineAdvice;
void (*DatabaseConnection::beforeAttachWait)() = nullptr;

// Marks the wait on an attach, unless a transaction of this connection is started
// (its end must then go through a rollback on the GUI thread).
class DatabaseConnection::AttachScope
{
public:
    explicit AttachScope(const DatabaseConnection& connection)
    {
        // The flag stays false while a transaction is started, so attachingWithNothingStarted
        // reports the wait only when nothing would be lost, and the hook runs only then, before
        // the blocking call.
        attaching = !connection.hasStartedTransaction();
        if (attaching && beforeAttachWait)
            beforeAttachWait();
    }
    // The flag is cleared on every exit from the scope, including an exception from Connect, so it
    // never outlives the wait.
    ~AttachScope() { attaching = false; }
    AttachScope(const AttachScope&) = delete;
    AttachScope& operator=(const AttachScope&) = delete;
};

void DatabaseConnection::setEmbeddedEngineAdvice(const wxString& advice)
{
    embeddedEngineAdvice = advice;
}

wxString DatabaseConnection::adviceBeforeAttach(const wxString& server)
{
    // Only an empty server names the embedded engine, so only it gets the advice; any server name
    // gets an empty text.
    return server.empty() ? embeddedEngineAdvice : wxString();
}

DatabaseConnection& DatabaseConnection::getInstance()
{
    // The instance is built on the first call and destroyed at exit, when the destructor drops its
    // handles.
    static DatabaseConnection instance;
    return instance;
}

DatabaseConnection::~DatabaseConnection()
{
    // Nothing is committed at exit; the handles roll back and disconnect on release.
    try
    {
        // reset runs inside a try because an exception leaving a destructor would end the process.
        reset();
    }
    catch (...)
    {
    }
}

void DatabaseConnection::reset()
{
    serverVersion.clear();
    pendingServerVersion.clear();
    defaultCharset.clear();
    pendingDefaultCharset.clear();
    pendingCharsetName.clear();
    setConnectionCharset(charset, wxString());
    // The transaction handle is released before the database handles it was made on.
    transaction.clear();
    pendingDatabase.clear();
    activeDatabase.clear();
}

void DatabaseConnection::rollbackForExit()
{
    onBothForExit(&IBPP::IDatabase::RollbackTransactions);
}

void DatabaseConnection::detachForExit()
{
    // Disconnect rolls back every transaction started on the attachment.
    onBothForExit(&IBPP::IDatabase::Disconnect);
}

void DatabaseConnection::onBothForExit(void (IBPP::IDatabase::*step)())
{
    // The working connection is visited before the pending one, each in its own try, so a failure
    // on one still lets the other be stepped.
    for (IBPP::Database* db : {&activeDatabase, &pendingDatabase})
    {
        try
        {
            if (*db && (*db)->Connected())
                ((*db).operator->()->*step)();
        }
        catch (...)
        {
            // The process ends anyway; the engine drops what it cannot end.
        }
    }
}

bool DatabaseConnection::connectDatabase(const wxString& server, const wxString& path,
                                         const wxString& user, const wxString& password,
                                         const wxString& charsetName)
{
    pendingServerVersion = _("Unable to retrieve");
    pendingDefaultCharset = _("Unknown");
    const wxString advice = adviceBeforeAttach(server);
    if (!advice.empty())
        messageHandler().show(MessageHandler::Severity::error, _("Firebird lock folder"), advice);
    bool connected = false;
    try
    {
        // Up to the end of the character set query, only the server is waited on.
        AttachScope waiting(*this);
        std::string nServer = toStdString(server);
        std::string nUser = toStdString(user);
        std::string nPassword = toStdString(password);
        pendingDatabase = IBPP::DatabaseFactory(nServer, toStdString(path), nUser, nPassword,
                                                "", toStdString(charsetName), "");
        pendingDatabase->Connect();
        pendingCharsetName = charsetName;
        connected = true;

        IBPP::Service service = IBPP::ServiceFactory(nServer, nUser, nPassword);
        service->Connect();
        std::string version;
        service->GetVersion(version);
        pendingServerVersion = toWxString(version);

        IBPP::Transaction tr = IBPP::TransactionFactory(pendingDatabase, IBPP::amRead,
                                                        IBPP::ilConcurrency, IBPP::lrWait);
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(pendingDatabase, tr);
        st->Prepare("select rdb$character_set_name from rdb$database");
        st->Execute();
        if (st->Fetch())
        {
            std::string name;
            st->Get(1, name);
            pendingDefaultCharset = toWxString(name);
        }
        tr->Commit();
    }
    catch (IBPP::Exception& e)
    {
        // Only a failed attach is reported. Once Connect has succeeded, a failure of the service,
        // version or character set query is swallowed, the pending texts keep their defaults set
        // at the top, and the test still returns true.
        if (!connected)
        {
            reportEngineError(e);
            return false;
        }
    }
    return true;
}

void DatabaseConnection::activateConnection()
{
    // The run transaction belongs to the old working database and is rolled back before that
    // handle is replaced; reactivating the same handle keeps it running.
    if (activeDatabase && activeDatabase != pendingDatabase)
        rollbackStartedTransaction();
    activeDatabase = pendingDatabase;
    serverVersion = pendingServerVersion;
    defaultCharset = pendingDefaultCharset;
    // Without a pending database, the character set is left as it was.
    if (activeDatabase)
        setConnectionCharset(charset, pendingCharsetName);
}

void DatabaseConnection::rollbackStartedTransaction()
{
    // Firebird refuses to disconnect a database with a started transaction.
    if (hasStartedTransaction())
        transaction->Rollback();
}

void DatabaseConnection::disconnectActive()
{
    // This expects a working database handle; a detached one is left alone, so a second call does
    // nothing.
    if (activeDatabase->Connected())
    {
        rollbackStartedTransaction();
        activeDatabase->Disconnect();
    }
}

void DatabaseConnection::reportEngineError(const IBPP::Exception& e)
{
    // After StopNewCalls, failures come from the program ending, so no message is shown.
    if (!IBPP::NewCallsStopped())
        messageHandler().engineError(e);
}

bool DatabaseConnection::reconnect()
{
    try
    {
        disconnectActive();
        // The scope opens after disconnectActive has rolled back the run transaction, so the wait
        // on Connect can count as having nothing started.
        AttachScope waiting(*this);
        activeDatabase->Connect();
        return true;
    }
    catch (IBPP::Exception& e)
    {
        reportEngineError(e);
        return false;
    }
}

bool DatabaseConnection::disconnect()
{
    try
    {
        disconnectActive();
        return true;
    }
    catch (IBPP::Exception& e)
    {
        reportEngineError(e);
        return false;
    }
}

void DatabaseConnection::startTransaction(IBPP::TAM access)
{
    // This replaces the handle of any previous run transaction; like every transaction here, it
    // runs at concurrency isolation and waits on locks.
    transaction = IBPP::TransactionFactory(activeDatabase, access, IBPP::ilConcurrency,
                                           IBPP::lrWait);
    transaction->Start();
}

void DatabaseConnection::commitTransaction()
{
    // Commit and rollback expect a handle made by startTransaction; engine failures propagate to
    // the caller instead of being reported.
    transaction->Commit();
}

void DatabaseConnection::rollbackTransaction()
{
    transaction->Rollback();
}

IBPP::Statement DatabaseConnection::createStatement()
{
    // Statements are bound to the working database and the current run transaction, so their
    // changes end with that transaction's commit or rollback.
    return IBPP::StatementFactory(activeDatabase, transaction);
}

bool DatabaseConnection::executeSql(const wxString& sql)
{
    return executeStatement(toStdString(sql));
}

bool DatabaseConnection::executeStatement(const std::string& sql)
{
    try
    {
        // Each statement gets its own write transaction, apart from the run transaction, and it is
        // committed at once; on failure, the handle is released without a commit.
        IBPP::Transaction tr = IBPP::TransactionFactory(activeDatabase, IBPP::amWrite,
                                                        IBPP::ilConcurrency, IBPP::lrWait);
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(activeDatabase, tr);
        st->Prepare(sql);
        st->Execute();
        tr->Commit();
        return true;
    }
    catch (IBPP::Exception& e)
    {
        reportEngineError(e);
        return false;
    }
}
