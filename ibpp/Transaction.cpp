// A transaction on one database, started with the access mode, isolation level, lock
// resolution and flags it was made with.
#include "Internal.h"

#include <algorithm>

namespace IBPP
{
namespace detail
{

TransactionImpl::TransactionImpl(const Database& db, TAM am, TIL il, TLR lr, int flags)
    : mDatabase(db), mDb(static_cast<DatabaseImpl*>(db.intf())), mAccess(am), mIsolation(il),
      mLock(lr), mFlags(flags)
{
    mDb->Register(this);
}

// The embedded engine keeps a cancel that it accepted just as the call it was meant
// for ended, and fails the next call with it: a rollback is then asked for once more.
void TransactionImpl::rollBack(ISC_STATUS* status)
{
    if (newCallsStopped.load() && MayHaveWritten())
        rolledBackAfterStop = true;
    isc_rollback_transaction(status, &mHandle);
    if (status[0] == isc_arg_gds && status[1] == isc_cancelled)
        isc_rollback_transaction(status, &mHandle);
}

TransactionImpl::~TransactionImpl()
{
    // Statements and blobs hold a reference to us, so none is left here.
    if (mHandle != 0)
    {
        ISC_STATUS_ARRAY status;
        rollBack(status);
    }
    noLongerWriting();
    mDb->Unregister(this);
}

void TransactionImpl::SelectAboutToRun()
{
    // What the attachment had written before, so that the SELECTs' own writes show. One
    // question of the engine per transaction at most, and none for one that writes by
    // its statements anyway (an import that inserts): never per record.
    if (!mSelectRan && !mOtherStatementRan && mAccess == amWrite)
        mRecordChangesBeforeSelect = mDb->RecordChanges();
    mSelectRan = true;
}

void TransactionImpl::OtherStatementAboutToRun()
{
    mOtherStatementRan = true;
    if (mAccess == amWrite && !mCountedAsWriting)
    {
        ++writingTransactions;
        mCountedAsWriting = true;
    }
}

bool TransactionImpl::MayHaveWritten()
{
    if (mAccess != amWrite)
        return false;
    if (mOtherStatementRan)
        return true;
    if (!mSelectRan)
        return false;
    // Another transaction of the attachment may have written meanwhile: counted too.
    const std::int64_t now = mDb->RecordChanges();
    return mRecordChangesBeforeSelect < 0 || now < 0 || now != mRecordChangesBeforeSelect;
}

void TransactionImpl::workCommitted()
{
    noLongerWriting();
    mOtherStatementRan = false;
    mSelectRan = false;
    mRecordChangesBeforeSelect = -1;
}

void TransactionImpl::Unregister(StatementImpl* st)
{
    mStatements.erase(std::remove(mStatements.begin(), mStatements.end(), st),
                      mStatements.end());
}

void TransactionImpl::Unregister(BlobImpl* b)
{
    mBlobs.erase(std::remove(mBlobs.begin(), mBlobs.end(), b), mBlobs.end());
}

void TransactionImpl::noLongerWriting()
{
    if (mCountedAsWriting)
        --writingTransactions;
    mCountedAsWriting = false;
}

void TransactionImpl::ended()
{
    mHandle = 0;
    workCommitted();
    for (StatementImpl* st : mStatements)
        st->CursorInvalidated();
    for (BlobImpl* b : mBlobs)
        b->HandleInvalidated();
}

void TransactionImpl::Start()
{
    if (mHandle != 0)
        return;
    if (!mDb->Connected())
        throw LogicException("Transaction::Start", "The database is not connected.");
    refuseIfStopped("Transaction::Start");
    char tpb[8];
    int n = 0;
    tpb[n++] = isc_tpb_version3;
    tpb[n++] = mAccess == amRead ? isc_tpb_read : isc_tpb_write;
    switch (mIsolation)
    {
    case ilConcurrency:
        tpb[n++] = isc_tpb_concurrency;
        break;
    case ilConsistency:
        tpb[n++] = isc_tpb_consistency;
        break;
    case ilReadCommitted:
        tpb[n++] = isc_tpb_read_committed;
        tpb[n++] = isc_tpb_rec_version;
        break;
    case ilReadDirty:
        tpb[n++] = isc_tpb_read_committed;
        tpb[n++] = isc_tpb_no_rec_version;
        break;
    }
    tpb[n++] = mLock == lrNoWait ? isc_tpb_nowait : isc_tpb_wait;
    if (mFlags & tfIgnoreLimbo)
        tpb[n++] = isc_tpb_ignore_limbo;
    if (mFlags & tfAutoCommit)
        tpb[n++] = isc_tpb_autocommit;
    if (mFlags & tfNoAutoUndo)
        tpb[n++] = isc_tpb_no_auto_undo;

    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &mHandle, 1, mDb->Handle(), static_cast<unsigned short>(n),
                          tpb);
    if (status[0] == isc_arg_gds && status[1] != 0)
    {
        mHandle = 0;
        throw SQLException("Transaction::Start", "isc_start_transaction failed.", status);
    }
}

namespace
{
// Tells the installed watch of a commit of a transaction that may have written: that it
// begins as this is made, and how it was answered as this goes.
class WatchedCommit
{
public:
    explicit WatchedCommit(TransactionImpl& transaction) : mWatch(commitWatch())
    {
        if (mWatch && !transaction.MayHaveWritten())
            mWatch = nullptr;
        if (mWatch)
            mWatch->CommitBegins();
    }
    ~WatchedCommit()
    {
        if (mWatch)
            mWatch->CommitAnswered(mCommitted);
    }
    WatchedCommit(const WatchedCommit&) = delete;
    WatchedCommit& operator=(const WatchedCommit&) = delete;
    void committed() { mCommitted = true; }

private:
    CommitWatch* mWatch;
    bool mCommitted = false;
};
} // namespace

void TransactionImpl::Commit()
{
    if (mHandle == 0)
        throw LogicException("Transaction::Commit", "The transaction is not started.");
    WatchedCommit watched(*this);
    refuseIfStopped("Transaction::Commit");
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &mHandle);
    checkStatus(status, "Transaction::Commit", "isc_commit_transaction failed.");
    watched.committed();
    ended();
}

void TransactionImpl::CommitRetain()
{
    if (mHandle == 0)
        throw LogicException("Transaction::CommitRetain", "The transaction is not started.");
    WatchedCommit watched(*this);
    refuseIfStopped("Transaction::CommitRetain");
    ISC_STATUS_ARRAY status;
    isc_commit_retaining(status, &mHandle);
    checkStatus(status, "Transaction::CommitRetain", "isc_commit_retaining failed.");
    watched.committed();
    workCommitted();
}

void TransactionImpl::Rollback()
{
    if (mHandle == 0)
        return;
    ISC_STATUS_ARRAY status;
    rollBack(status);
    checkStatus(status, "Transaction::Rollback", "isc_rollback_transaction failed.");
    ended();
}

} // namespace detail

Transaction TransactionFactory(const Database& db, TAM am, TIL il, TLR lr, int flags)
{
    if (!db)
        throw LogicException("TransactionFactory", "The database handle is empty.");
    return Transaction(new detail::TransactionImpl(db, am, il, lr, flags));
}

} // namespace IBPP
