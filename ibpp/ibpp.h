// IBPP: a thin C++ layer over the Firebird client library (ibase.h / libfbclient).
// Reference-counted handles to databases, transactions, statements, blobs and the
// service manager, the date and time value types, and the exceptions they raise.
// Only the surface the program uses is offered; the implementation lives in
// ibpp/*.cpp and keeps ibase.h out of this header.
//
//   IBPP::Database db = IBPP::DatabaseFactory("", "/data/x.fdb", "SYSDBA", "", "", "UTF8", "");
//   db->Connect();
//   IBPP::Transaction tr = IBPP::TransactionFactory(db);
//   tr->Start();
//   IBPP::Statement st = IBPP::StatementFactory(db, tr);
//   st->Prepare("select name from t where id = ?");
//   st->Set(1, 42);
//   st->Execute();
//   while (st->Fetch()) { std::string s; st->Get(1, s); }
//   tr->Commit();
//
// Columns and parameters are numbered from 1. Get returns true when the value is NULL
// (the target is then left unchanged). Releasing the last reference to a handle cleans
// up (rolls back a started transaction, disconnects a database, drops a statement,
// closes a blob) and never throws.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace IBPP
{

// ---------------------------------------------------------------- exceptions

// Base of every error raised by this layer; ErrorMessage() is the same text as what().
// The text starts with "*** IBPP::<kind> ***", then "Context: ..." and "Message: ...".
class Exception : public std::exception
{
public:
    Exception(const std::string& context, const std::string& message)
        : Exception("Exception", context, message) {}
    const char* what() const noexcept override { return mText.c_str(); }
    const char* ErrorMessage() const noexcept { return mText.c_str(); }

protected:
    Exception(const char* kind, const std::string& context, const std::string& message);
    std::string mText;
};

// A misuse of the layer or a value it refuses (never an engine error): bad dates,
// out-of-range numbers, unsupported column types, empty handles. Carries no
// "Engine Message".
class LogicException : public Exception
{
public:
    LogicException(const std::string& context, const std::string& message)
        : Exception("LogicException", context, message) {}

protected:
    LogicException(const char* kind, const std::string& context, const std::string& message)
        : Exception(kind, context, message) {}
};

// A value asked for or given in a type the column or parameter cannot give or take.
class WrongType : public LogicException
{
public:
    WrongType(const std::string& context, const std::string& message)
        : LogicException("WrongType", context, message) {}
};

// An error reported by the engine. After the context and message lines the text holds
// "SQL Message : <sqlcode>", "Engine Code    : <gds>" and a line "Engine Message :"
// followed by the engine's own message lines.
class SQLException : public Exception
{
public:
    // status is the ISC_STATUS vector of the failed call (kept opaque here).
    SQLException(const std::string& context, const std::string& message, const void* status);
    int SqlCode() const noexcept { return mSqlCode; }      // e.g. -803 for a duplicate key
    int EngineCode() const noexcept { return mEngineCode; } // first GDS code of the status

private:
    int mSqlCode = 0;
    int mEngineCode = 0;
};

// ---------------------------------------------------------------- handles

// Reference-counting smart pointer over one of the interfaces below. Copyable,
// default-constructed empty; -> on an empty handle raises LogicException.
template <class T>
class Ptr
{
public:
    Ptr() noexcept = default;
    explicit Ptr(T* p) noexcept : mObject(p ? p->AddRef() : nullptr) {}
    Ptr(const Ptr& r) noexcept : mObject(r.mObject ? r.mObject->AddRef() : nullptr) {}
    Ptr(Ptr&& r) noexcept : mObject(r.mObject) { r.mObject = nullptr; }
    ~Ptr() { clear(); }

    Ptr& operator=(const Ptr& r) noexcept
    {
        T* p = r.mObject ? r.mObject->AddRef() : nullptr;
        clear();
        mObject = p;
        return *this;
    }
    Ptr& operator=(Ptr&& r) noexcept
    {
        if (this != &r)
        {
            clear();
            mObject = r.mObject;
            r.mObject = nullptr;
        }
        return *this;
    }

    T* operator->() const
    {
        if (!mObject)
            throw LogicException("Ptr::operator->", "The handle is empty.");
        return mObject;
    }
    T* intf() const noexcept { return mObject; }
    explicit operator bool() const noexcept { return mObject != nullptr; }
    void clear() noexcept
    {
        if (mObject)
        {
            T* p = mObject;
            mObject = nullptr;
            p->Release();
        }
    }

    bool operator==(const Ptr& r) const noexcept { return mObject == r.mObject; }
    bool operator!=(const Ptr& r) const noexcept { return mObject != r.mObject; }
    bool operator<(const Ptr& r) const noexcept { return mObject < r.mObject; }

private:
    T* mObject = nullptr;
};

class IDatabase;
class ITransaction;
class IStatement;
class IBlob;
class IService;

using Database = Ptr<IDatabase>;
using Transaction = Ptr<ITransaction>;
using Statement = Ptr<IStatement>;
using Blob = Ptr<IBlob>;
using Service = Ptr<IService>;

// ---------------------------------------------------------------- enums

// Transaction access mode, isolation level and lock resolution.
enum TAM { amWrite, amRead };
enum TIL { ilConcurrency, ilReadDirty, ilReadCommitted, ilConsistency };
enum TLR { lrWait, lrNoWait };
// Transaction flags, or-ed together.
enum TFF { tfIgnoreLimbo = 0x1, tfAutoCommit = 0x2, tfNoAutoUndo = 0x4 };

// SQL data types of columns and parameters. A scaled SMALLINT/INTEGER/BIGINT
// (NUMERIC, DECIMAL) reports its storage type with a scale above 0. A type outside
// this list (those of later engines) makes ParameterType and ColumnType throw
// LogicException; ParameterTypeKnown and ColumnTypeKnown tell it in advance.
enum SDT
{
    sdArray,
    sdBlob,
    sdDate,
    sdTime,
    sdTimestamp,
    sdString,
    sdSmallint,
    sdInteger,
    sdLargeint,
    sdFloat,
    sdDouble,
    sdBoolean
};

// ---------------------------------------------------------------- value types

// A date as a day number: 0 is 1899-12-31; valid from 0001-01-01 to 9999-12-31.
// Invalid dates raise LogicException.
class Date
{
public:
    Date() noexcept { Clear(); }
    Date(int year, int month, int day) { SetDate(year, month, day); }
    explicit Date(int daynum) { SetDate(daynum); }

    void Clear() noexcept { mDate = ClearedValue; }
    void SetDate(int year, int month, int day);
    void SetDate(int daynum);
    void GetDate(int& year, int& month, int& day) const;
    int GetDate() const noexcept { return mDate; }
    int Year() const;
    int Month() const;
    int Day() const;

    bool operator==(const Date& r) const noexcept { return mDate == r.mDate; }
    bool operator!=(const Date& r) const noexcept { return mDate != r.mDate; }
    bool operator<(const Date& r) const noexcept { return mDate < r.mDate; }

    static constexpr int MinDate = -693594;        // 0001-01-01
    static constexpr int MaxDate = 2958464;        // 9999-12-31
    static constexpr int ClearedValue = -693595;   // one day before MinDate

protected:
    int mDate;
};

// A time of day in ten-thousandths of a second since midnight (0 to 863999999).
class Time
{
public:
    Time() noexcept : mTime(0) {}
    Time(int hours, int minutes, int seconds, int tenthousandths = 0)
    {
        SetTime(hours, minutes, seconds, tenthousandths);
    }

    void Clear() noexcept { mTime = 0; }
    void SetTime(int hours, int minutes, int seconds, int tenthousandths = 0);
    void SetTime(int tm);
    void GetTime(int& hours, int& minutes, int& seconds, int& tenthousandths) const noexcept;
    int GetTime() const noexcept { return mTime; }
    int Hours() const noexcept { return mTime / 36000000; }
    int Minutes() const noexcept { return mTime / 600000 % 60; }
    int Seconds() const noexcept { return mTime / 10000 % 60; }
    int SubSeconds() const noexcept { return mTime % 10000; }

    bool operator==(const Time& r) const noexcept { return mTime == r.mTime; }
    bool operator!=(const Time& r) const noexcept { return mTime != r.mTime; }
    bool operator<(const Time& r) const noexcept { return mTime < r.mTime; }

protected:
    int mTime;
};

// A date and a time.
class Timestamp : public Date, public Time
{
public:
    Timestamp() noexcept = default;
    Timestamp(int year, int month, int day)
        : Date(year, month, day) {}
    Timestamp(int year, int month, int day, int hours, int minutes, int seconds,
              int tenthousandths = 0)
        : Date(year, month, day), Time(hours, minutes, seconds, tenthousandths) {}
    Timestamp(const Date& d, const Time& t) : Date(d), Time(t) {}

    void Clear() noexcept { Date::Clear(); Time::Clear(); }

    bool operator==(const Timestamp& r) const noexcept
    {
        return mDate == r.mDate && mTime == r.mTime;
    }
    bool operator!=(const Timestamp& r) const noexcept { return !(*this == r); }
    bool operator<(const Timestamp& r) const noexcept
    {
        return mDate < r.mDate || (mDate == r.mDate && mTime < r.mTime);
    }
};

// ---------------------------------------------------------------- interfaces

// A connection to one database. With an empty server name the database is opened by
// the embedded engine only; otherwise through the server "server:path".
class IDatabase
{
public:
    virtual void Connect() = 0;                   // no-op when already connected
    virtual bool Connected() const = 0;
    virtual void Disconnect() = 0;                // rolls back started transactions first
    virtual void RollbackTransactions() = 0;      // every started one; stays connected
    virtual void Create(int dialect = 3) = 0;     // creates the file; leaves it connected
    virtual void Drop() = 0;                      // deletes the connected database
    virtual int Dialect() const = 0;              // SQL dialect of the connected database

    virtual const std::string& ServerName() const = 0;
    virtual const std::string& DatabaseName() const = 0;
    virtual const std::string& Username() const = 0;
    virtual const std::string& CharSet() const = 0;

    virtual IDatabase* AddRef() noexcept = 0;
    virtual void Release() noexcept = 0;

protected:
    virtual ~IDatabase() = default;
};

// A transaction on one database.
class ITransaction
{
public:
    virtual void Start() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual void CommitRetain() = 0;
    virtual bool Started() const = 0;
    virtual Database DatabasePtr() const = 0;

    virtual ITransaction* AddRef() noexcept = 0;
    virtual void Release() noexcept = 0;

protected:
    virtual ~ITransaction() = default;
};

// A blob of one database, used within one transaction.
class IBlob
{
public:
    virtual void Create() = 0;                            // a new blob, open for writing
    virtual void Open() = 0;                              // the blob's id, open for reading
    virtual void Close() = 0;
    virtual int Read(void* buffer, int size) = 0;         // bytes read, 0 at the end
    virtual void Write(const void* buffer, int size) = 0;
    virtual void Save(const std::string& data) = 0;       // Create, Write all, Close
    virtual void Load(std::string& data) = 0;             // Open, read all, Close

    virtual Database DatabasePtr() const = 0;
    virtual Transaction TransactionPtr() const = 0;

    virtual IBlob* AddRef() noexcept = 0;
    virtual void Release() noexcept = 0;

protected:
    virtual ~IBlob() = default;
};

// A DSQL statement on one database and transaction. Every input parameter is
// nullable. Set with a string into a numeric, date or time parameter passes the text
// to the engine, which converts it (or raises its own conversion error).
class IStatement
{
public:
    virtual void Prepare(const std::string& sql) = 0;
    virtual void Execute() = 0;                           // closes an open cursor first
    virtual void Execute(const std::string& sql) = 0;     // Prepare + Execute
    virtual bool Fetch() = 0;                             // false after the last row
    virtual int AffectedRows() = 0;                       // rows inserted, updated, deleted
    virtual const std::string& Sql() const = 0;

    virtual int Parameters() const = 0;
    virtual SDT ParameterType(int n) const = 0;
    virtual int ParameterSubtype(int n) const = 0;
    virtual int ParameterSize(int n) const = 0;
    virtual int ParameterScale(int n) const = 0;
    // Whether ParameterType describes the parameter; and the engine's name of its type
    // ("INTEGER", "BOOLEAN", "INT128", ...), known or not.
    virtual bool ParameterTypeKnown(int n) const = 0;
    virtual std::string ParameterTypeName(int n) const = 0;

    virtual int Columns() const = 0;
    virtual const char* ColumnName(int n) const = 0;
    virtual const char* ColumnAlias(int n) const = 0;
    virtual SDT ColumnType(int n) const = 0;
    virtual int ColumnSubtype(int n) const = 0;
    virtual int ColumnSize(int n) const = 0;
    virtual int ColumnScale(int n) const = 0;
    virtual bool ColumnTypeKnown(int n) const = 0;
    virtual std::string ColumnTypeName(int n) const = 0;
    virtual bool ColumnFixedLength(int n) const = 0;      // CHAR (blank-padded), not VARCHAR

    virtual void SetNull(int n) = 0;
    virtual void Set(int n, const char* value) = 0;
    virtual void Set(int n, const std::string& value) = 0;
    virtual void Set(int n, int16_t value) = 0;
    virtual void Set(int n, int32_t value) = 0;
    virtual void Set(int n, int64_t value) = 0;
    virtual void Set(int n, float value) = 0;
    virtual void Set(int n, double value) = 0;
    virtual void Set(int n, bool value) = 0;              // a BOOLEAN parameter only
    virtual void Set(int n, const Date& value) = 0;
    virtual void Set(int n, const Time& value) = 0;
    virtual void Set(int n, const Timestamp& value) = 0;
    virtual void Set(int n, const Blob& value) = 0;

    virtual bool IsNull(int n) const = 0;
    virtual bool Get(int n, std::string& value) const = 0;
    virtual bool Get(int n, int16_t& value) const = 0;
    virtual bool Get(int n, int32_t& value) const = 0;
    virtual bool Get(int n, int64_t& value) const = 0;
    // The integer a SMALLINT, INTEGER or BIGINT column stores, whatever its scale: a
    // NUMERIC or DECIMAL value times 10^ColumnScale, exactly.
    virtual bool GetScaled(int n, int64_t& value) const = 0;
    virtual bool Get(int n, float& value) const = 0;
    virtual bool Get(int n, double& value) const = 0;
    virtual bool Get(int n, bool& value) const = 0;       // a BOOLEAN column only
    virtual bool Get(int n, Date& value) const = 0;
    virtual bool Get(int n, Time& value) const = 0;
    virtual bool Get(int n, Timestamp& value) const = 0;
    virtual bool Get(int n, Blob& value) const = 0;       // an empty handle gets a new blob

    virtual Database DatabasePtr() const = 0;
    virtual Transaction TransactionPtr() const = 0;

    virtual IStatement* AddRef() noexcept = 0;
    virtual void Release() noexcept = 0;

protected:
    virtual ~IStatement() = default;
};

// The service manager of a server (or of the embedded engine when the server is empty).
class IService
{
public:
    virtual void Connect() = 0;
    virtual bool Connected() const = 0;
    virtual void Disconnect() = 0;
    virtual void GetVersion(std::string& version) = 0;

    virtual IService* AddRef() noexcept = 0;
    virtual void Release() noexcept = 0;

protected:
    virtual ~IService() = default;
};

// ---------------------------------------------------------------- factories

Database DatabaseFactory(const std::string& server, const std::string& database,
                         const std::string& user = "", const std::string& password = "",
                         const std::string& role = "", const std::string& charset = "",
                         const std::string& createParams = "");
Transaction TransactionFactory(const Database& db, TAM am = amWrite, TIL il = ilConcurrency,
                               TLR lr = lrWait, int flags = 0);
Statement StatementFactory(const Database& db, const Transaction& tr);
Blob BlobFactory(const Database& db, const Transaction& tr);
Service ServiceFactory(const std::string& server, const std::string& user,
                       const std::string& password);

// ---------------------------------------------------------------- configuration

// The ServerMode setting of the firebird.conf that the embedded engine reads (in the
// client library's root folder, or in the folder the FIREBIRD variable names), as the
// library's configuration manager gives it: the text written there, or empty when the
// file does not set it. Read in a child process, since reading the configuration makes
// the library fix its lock folder for the rest of the process: a FIREBIRD_LOCK set
// afterwards would go unheeded. So it answers what a fresh process would read, as long
// as this process has not yet read the configuration itself (by an attach, say). Call it
// while no other thread runs. Nothing when the child could not be run or did not answer
// in full within a few seconds (a firebird.conf that cannot be read); such a child is
// killed. A full answer counts even where this process cannot collect the child's end
// (SIGCHLD ignored, as a parent may leave it across exec). The child runs none of this
// process's signal handlers, and it ends with this process, however that ends.
std::optional<std::string> ConfiguredServerMode();

// ---------------------------------------------------------------- process end

// From its first attach on, the client library catches SIGINT and SIGTERM and shuts its
// engine down while the process goes on, so that every handle then fails. This makes the
// library refuse that shutdown; it still calls the handlers that were installed before
// its own, so the program decides what a signal does. Call before the first attach.
// False when the library refused the request.
bool KeepEngineOnSignals();
// Cancels each statement or fetch that earlier calls of this one have seen in progress
// on an attached database for at least minimumMs (a long statement, a wait on a locked
// row), once; it then fails with "operation was cancelled". Meant to be called again
// and again, at short intervals, while the calls should end. Nothing else is ever
// cancelled: over the network, a cancel that arrives just as a call ends can swallow
// the attachment's next request, so a short call is left to end by itself, and a
// commit is never cancelled. For a thread other than the one in the call, never for a
// signal handler. True when this call cancelled one.
bool CancelLongCalls(unsigned minimumMs);

// A call refused because new calls were stopped (StopNewCalls): it never reached the
// engine.
class CallRefused : public LogicException
{
public:
    explicit CallRefused(const std::string& context)
        : LogicException("CallRefused", context,
                         "The program is ending: no new database call is made.") {}
};
// From now on every call that would begin work on the engine (an attach, a transaction's
// start or commit, a statement's prepare, execute or fetch, a blob's create or open) is
// refused with CallRefused; a rollback and a detach are still made. For the end of the
// process; safe in a signal handler.
void StopNewCalls();
bool NewCallsStopped();
// Whether a started transaction that may have written was rolled back (asked for, or by
// its release or its database's detach) since StopNewCalls: work that the end of the
// process abandoned. Which transactions may have written: see CommitWatch.
bool RolledBackAfterStop();
// Whether a started transaction may have written by its own statements: one that may
// write (amWrite) in which a statement other than a SELECT ran since it started or last
// committed. The rule of CommitWatch, but for its question to the engine about a SELECT,
// which cannot be asked from a signal handler: a SELECT that wrote through a procedure
// is not counted here. Safe in a signal handler.
bool ChangesInProgress();

// Told of every commit of a transaction that may have written, on the thread that
// commits: CommitBegins just before the engine is asked (it may refuse the commit by
// throwing, or end the process), CommitAnswered once the engine has answered, with
// whether it committed. A transaction may have written when it may write (amWrite) and,
// since it started or last committed, a statement other than a SELECT ran in it (an
// INSERT, EXECUTE PROCEDURE, EXECUTE BLOCK, DDL: whether it wrote is not looked at), or
// a SELECT ran and the engine's counts of the records that the attachment inserted,
// updated and deleted have moved since (a selectable procedure that writes; work of
// another transaction of the attachment meanwhile counts too). One that cannot be told
// counts. The commit of any other transaction changes nothing and is not told.
class CommitWatch
{
public:
    virtual void CommitBegins() = 0;
    virtual void CommitAnswered(bool committed) = 0;

protected:
    ~CommitWatch() = default;
};
// Installs the one watch of the process (nullptr: none).
void SetCommitWatch(CommitWatch* watch);

// Shuts the client library and its engine down at the end of the process, waiting at
// most timeoutMs for its threads; the program detaches its databases first.
void ShutdownClient(unsigned timeoutMs);

} // namespace IBPP
