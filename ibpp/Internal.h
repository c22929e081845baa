// Implementation classes behind the IBPP interfaces, shared by the ibpp/*.cpp files
// only (this header pulls in ibase.h; the program includes ibpp.h alone).
//
// Ownership: a transaction holds its database; a statement and a blob hold their
// database and transaction. The database keeps plain lists of its transactions and
// statements, and a transaction of its statements and blobs, so that a disconnect or
// the end of a transaction can invalidate the engine handles they carry.
#pragma once

#include "ibpp.h"

#include <ibase.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace IBPP
{
namespace detail
{

class TransactionImpl;
class StatementImpl;
class BlobImpl;

// Raises SQLException when the status vector holds an error.
void checkStatus(const ISC_STATUS* status, const std::string& context, const char* message);

// Appends a clumplet (tag, one length byte, bytes) to a parameter block; refuses texts
// longer than 255 bytes.
void appendClumplet(std::string& block, char tag, const std::string& value, const char* context);

// What another thread may know of an attachment's call in progress: whether one runs,
// and which one, so that CancelLongCalls cancels only a call that it has seen running
// for a while, and each at most once. Written by the thread that makes the calls, with
// nothing dearer than two plain stores a call: it is on the path of every record.
struct CallsInProgress
{
    std::atomic<std::uint64_t> begun{0};  // calls begun so far
    std::atomic<bool> running{false};
    // The registry's own, under its lock.
    std::uint64_t seen = 0;          // the call last seen running
    std::int64_t seenSinceNs = 0;    // when it was first seen (steady clock)
    bool cancelled = false;          // that call has been cancelled
};

// Marks a call of the engine that may take long (a statement, a fetch) as in progress
// for as long as it lives.
class TrackedCall
{
public:
    explicit TrackedCall(CallsInProgress& calls) : mCalls(calls)
    {
        // Only this thread writes the count; the flag, set after it, tells a reader
        // that sees it which call runs.
        mCalls.begun.store(mCalls.begun.load(std::memory_order_relaxed) + 1,
                           std::memory_order_relaxed);
        mCalls.running.store(true, std::memory_order_release);
    }
    ~TrackedCall() { mCalls.running.store(false, std::memory_order_release); }
    TrackedCall(const TrackedCall&) = delete;
    TrackedCall& operator=(const TrackedCall&) = delete;

private:
    CallsInProgress& mCalls;
};

// Set by StopNewCalls; read before each call that would begin work on the engine.
extern std::atomic<bool> newCallsStopped;
static_assert(std::atomic<bool>::is_always_lock_free, "written by a signal handler");
inline void refuseIfStopped(const char* context)
{
    if (newCallsStopped.load())
        throw CallRefused(context);
}

// Set by the rollback of a started transaction once new calls are stopped.
extern std::atomic<bool> rolledBackAfterStop;
// The started transactions that may have written by their statements (ChangesInProgress).
extern std::atomic<int> writingTransactions;
static_assert(std::atomic<int>::is_always_lock_free, "read by signal handlers");

// The installed CommitWatch, or nullptr.
CommitWatch* commitWatch();

// The attached databases whose long calls CancelLongCalls cancels: listed once
// attached, taken off before they are detached.
void registerAttachment(isc_db_handle handle, CallsInProgress* calls);
void unregisterAttachment(isc_db_handle handle);

// Days between 1858-11-17 (the engine's day 0) and 1899-12-31 (IBPP's day 0).
constexpr int IscDateOffset = 15019;

class DatabaseImpl final : public IDatabase
{
public:
    DatabaseImpl(const std::string& server, const std::string& database, const std::string& user,
                 const std::string& password, const std::string& role,
                 const std::string& charset, const std::string& createParams);

    void Connect() override;
    bool Connected() const override { return mHandle != 0; }
    void Disconnect() override;
    void RollbackTransactions() override;
    void Create(int dialect) override;
    void Drop() override;
    int Dialect() const override { return mDialect; }
    const std::string& ServerName() const override { return mServer; }
    const std::string& DatabaseName() const override { return mDatabase; }
    const std::string& Username() const override { return mUser; }
    const std::string& CharSet() const override { return mCharset; }

    IDatabase* AddRef() noexcept override { ++mRefs; return this; }
    void Release() noexcept override { if (--mRefs == 0) delete this; }

    isc_db_handle* Handle() { return &mHandle; }
    CallsInProgress& Calls() { return mCalls; }
    // The records this attachment has inserted, updated and deleted since it was made,
    // as the engine counts them (in every table, the system tables and the work of
    // procedures and triggers included); -1 when the engine does not tell.
    std::int64_t RecordChanges();
    void Register(TransactionImpl* tr) { mTransactions.push_back(tr); }
    void Unregister(TransactionImpl* tr);
    void Register(StatementImpl* st) { mStatements.push_back(st); }
    void Unregister(StatementImpl* st);

private:
    ~DatabaseImpl() override;
    std::string connectString() const;
    std::string buildDpb() const;
    void readDialect();
    void endEverything();   // rolls back transactions and drops statements before a detach
    // Detaches (or drops) through the given call, off the list of cancellable attachments.
    void detachWith(ISC_STATUS (*detach)(ISC_STATUS*, isc_db_handle*), const std::string& context,
                    const char* message);

    int mRefs = 0;
    isc_db_handle mHandle = 0;
    int mDialect = 3;
    std::string mServer, mDatabase, mUser, mPassword, mRole, mCharset, mCreateParams;
    std::vector<TransactionImpl*> mTransactions;
    std::vector<StatementImpl*> mStatements;
    CallsInProgress mCalls;
};

class TransactionImpl final : public ITransaction
{
public:
    TransactionImpl(const Database& db, TAM am, TIL il, TLR lr, int flags);

    void Start() override;
    void Commit() override;
    void Rollback() override;
    void CommitRetain() override;
    bool Started() const override { return mHandle != 0; }
    Database DatabasePtr() const override { return mDatabase; }

    ITransaction* AddRef() noexcept override { ++mRefs; return this; }
    void Release() noexcept override { if (--mRefs == 0) delete this; }

    isc_tr_handle* Handle() { return &mHandle; }
    DatabaseImpl* DatabaseObject() const { return mDb; }
    void Register(StatementImpl* st) { mStatements.push_back(st); }
    void Unregister(StatementImpl* st);
    void Register(BlobImpl* b) { mBlobs.push_back(b); }
    void Unregister(BlobImpl* b);
    // Told by a statement about to run in the transaction, by its kind: a SELECT (which
    // writes only through what it calls) or anything else (which may write).
    void SelectAboutToRun();
    void OtherStatementAboutToRun();
    // Whether the transaction may have written since it started or last committed: a
    // statement that is no SELECT ran in it, or a SELECT ran and the attachment's record
    // counts have moved since (asked of the engine then); true when that cannot be told.
    bool MayHaveWritten();

private:
    ~TransactionImpl() override;
    void ended();   // the engine closed our cursors and blobs with the transaction
    void noLongerWriting();  // off the count of writingTransactions
    void rollBack(ISC_STATUS* status);
    void workCommitted();  // nothing written since

    int mRefs = 0;
    isc_tr_handle mHandle = 0;
    Database mDatabase;
    DatabaseImpl* mDb;
    TAM mAccess;
    TIL mIsolation;
    TLR mLock;
    int mFlags;
    std::vector<StatementImpl*> mStatements;
    std::vector<BlobImpl*> mBlobs;
    bool mCountedAsWriting = false;  // in writingTransactions
    bool mOtherStatementRan = false;
    bool mSelectRan = false;
    std::int64_t mRecordChangesBeforeSelect = -1;  // RecordChanges before the first SELECT
};

class BlobImpl final : public IBlob
{
public:
    BlobImpl(const Database& db, const Transaction& tr);

    void Create() override;
    void Open() override;
    void Close() override;
    int Read(void* buffer, int size) override;
    void Write(const void* buffer, int size) override;
    void Save(const std::string& data) override;
    void Load(std::string& data) override;
    Database DatabasePtr() const override { return mDatabase; }
    Transaction TransactionPtr() const override { return mTransaction; }

    IBlob* AddRef() noexcept override { ++mRefs; return this; }
    void Release() noexcept override { if (--mRefs == 0) delete this; }

    // The blob id to bind as a parameter; a blob still open for writing is closed first.
    const ISC_QUAD& IdForParameter(const char* context);
    // Takes the blob id of a fetched column; any open handle is dropped.
    void AssignId(const ISC_QUAD& id);
    // The transaction ended: the engine has freed the handle.
    void HandleInvalidated() { mHandle = 0; mMode = Mode::Closed; }

private:
    ~BlobImpl() override;
    void checkUsable(const char* context) const;

    enum class Mode { Closed, Reading, Writing };
    int mRefs = 0;
    isc_blob_handle mHandle = 0;
    ISC_QUAD mId{};
    bool mHasId = false;
    Mode mMode = Mode::Closed;
    Database mDatabase;
    Transaction mTransaction;
    DatabaseImpl* mDb;
    TransactionImpl* mTr;
};

class StatementImpl final : public IStatement
{
public:
    StatementImpl(const Database& db, const Transaction& tr);

    void Prepare(const std::string& sql) override;
    void Execute() override;
    void Execute(const std::string& sql) override;
    bool Fetch() override;
    int AffectedRows() override;
    const std::string& Sql() const override { return mSql; }

    int Parameters() const override { return static_cast<int>(mParams.size()); }
    SDT ParameterType(int n) const override;
    int ParameterSubtype(int n) const override;
    int ParameterSize(int n) const override;
    int ParameterScale(int n) const override;
    bool ParameterTypeKnown(int n) const override;
    std::string ParameterTypeName(int n) const override;

    int Columns() const override { return static_cast<int>(mColumns.size()); }
    const char* ColumnName(int n) const override;
    const char* ColumnAlias(int n) const override;
    SDT ColumnType(int n) const override;
    int ColumnSubtype(int n) const override;
    int ColumnSize(int n) const override;
    int ColumnScale(int n) const override;
    bool ColumnTypeKnown(int n) const override;
    std::string ColumnTypeName(int n) const override;
    bool ColumnFixedLength(int n) const override;

    void SetNull(int n) override;
    void Set(int n, const char* value) override;
    void Set(int n, const std::string& value) override;
    void Set(int n, int16_t value) override;
    void Set(int n, int32_t value) override;
    void Set(int n, int64_t value) override;
    void Set(int n, float value) override;
    void Set(int n, double value) override;
    void Set(int n, bool value) override;
    void Set(int n, const Date& value) override;
    void Set(int n, const Time& value) override;
    void Set(int n, const Timestamp& value) override;
    void Set(int n, const Blob& value) override;

    bool IsNull(int n) const override;
    bool Get(int n, std::string& value) const override;
    bool Get(int n, int16_t& value) const override;
    bool Get(int n, int32_t& value) const override;
    bool Get(int n, int64_t& value) const override;
    bool GetScaled(int n, int64_t& value) const override;
    bool Get(int n, float& value) const override;
    bool Get(int n, double& value) const override;
    bool Get(int n, bool& value) const override;
    bool Get(int n, Date& value) const override;
    bool Get(int n, Time& value) const override;
    bool Get(int n, Timestamp& value) const override;
    bool Get(int n, Blob& value) const override;

    Database DatabasePtr() const override { return mDatabase; }
    Transaction TransactionPtr() const override { return mTransaction; }

    IStatement* AddRef() noexcept override { ++mRefs; return this; }
    void Release() noexcept override { if (--mRefs == 0) delete this; }

    // The database is detaching: the statement handle is dropped.
    void DropHandle() noexcept;
    // The transaction ended: the engine closed the cursor.
    void CursorInvalidated() noexcept;

private:
    // One described column or parameter as the engine reported it.
    struct VarInfo
    {
        short type = 0;      // SQL_xxx without the null bit
        short len = 0;
        short scale = 0;     // engine scale (0 or negative)
        short subtype = 0;
        std::string name, alias;
    };
    // Storage of one input parameter; its XSQLVAR points here.
    struct Param
    {
        VarInfo info;
        bool assigned = false;
        short ind = 0;
        alignas(8) char slot[8] = {};
        std::vector<char> text;   // [2-byte length][bytes] of a string value
    };

    ~StatementImpl() override;
    void closeCursor() noexcept;
    void resetDescriptions();
    void buildOutput();
    void buildInput();
    void checkPrepared(const char* context) const;
    Param& param(int n, const char* context);
    const Param& paramInfo(int n, const char* context) const;
    const VarInfo& column(int n, const char* context) const;
    const char* columnData(int n, const char* context, bool& isNull) const;
    XSQLVAR& bindNative(int n, short type, short len, short scale, short subtype);
    void setInteger(int n, int64_t value, const char* context);
    void setReal(int n, double value, const char* context);
    void setText(int n, const char* data, size_t size);
    std::string context(const char* op) const;
    void check(const ISC_STATUS* status, const char* op, const char* message) const;

    int mRefs = 0;
    isc_stmt_handle mHandle = 0;
    Database mDatabase;
    Transaction mTransaction;
    DatabaseImpl* mDb;
    TransactionImpl* mTr;
    std::string mSql;
    int mType = 0;             // isc_info_sql_stmt_xxx
    bool mPrepared = false;
    bool mExecuted = false;
    bool mCursorOpen = false;
    bool mCursorLost = false;   // the transaction ended while the cursor was open
    bool mRowReady = false;    // a row is available to Get
    bool mSingletonPending = false;  // EXECUTE PROCEDURE / RETURNING row not yet fetched
    XSQLDA* mOut = nullptr;
    XSQLDA* mIn = nullptr;
    std::vector<VarInfo> mColumns;
    std::vector<char> mOutBuffer;
    std::vector<short> mOutNulls;
    std::vector<Param> mParams;
};

class ServiceImpl final : public IService
{
public:
    ServiceImpl(const std::string& server, const std::string& user, const std::string& password);

    void Connect() override;
    bool Connected() const override { return mHandle != 0; }
    void Disconnect() override;
    void GetVersion(std::string& version) override;

    IService* AddRef() noexcept override { ++mRefs; return this; }
    void Release() noexcept override { if (--mRefs == 0) delete this; }

private:
    ~ServiceImpl() override;

    int mRefs = 0;
    isc_svc_handle mHandle = 0;
    std::string mServer, mUser, mPassword;
};

} // namespace detail
} // namespace IBPP
