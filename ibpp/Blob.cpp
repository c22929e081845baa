// A blob of one database within one transaction: created and written in segments of at
// most 65,535 bytes, or opened by id and read.
#include "Internal.h"

#include <algorithm>

namespace IBPP
{
namespace detail
{
namespace
{
// Largest segment length, the most an unsigned short holds: every segment length below is cast to
// that type, so no call asks the engine for more than this at once.
constexpr int MaxSegment = 65535;
}

// Registers with the transaction so that the transaction can reach this blob when it ends and mark
// its handle invalid.
BlobImpl::BlobImpl(const Database& db, const Transaction& tr)
    : mDatabase(db), mTransaction(tr), mDb(static_cast<DatabaseImpl*>(db.intf())),
      mTr(static_cast<TransactionImpl*>(tr.intf()))
{
    mTr->Register(this);
}

BlobImpl::~BlobImpl()
{
    // The close's status is dropped, since a destructor has no way to report it.
    if (mHandle != 0)
    {
        ISC_STATUS_ARRAY status;
        isc_close_blob(status, &mHandle);
    }
    mTr->Unregister(this);
}

void BlobImpl::checkUsable(const char* context) const
{
    if (!mDb->Connected())
        throw LogicException(context, "The database is not connected.");
    if (!mTr->Started())
        throw LogicException(context, "The blob's transaction is not started.");
}

void BlobImpl::Create()
{
    checkUsable("Blob::Create");
    if (mMode != Mode::Closed)
        throw LogicException("Blob::Create", "The blob is already open.");
    refuseIfStopped("Blob::Create");
    ISC_STATUS_ARRAY status;
    isc_create_blob2(status, mDb->Handle(), mTr->Handle(), &mHandle, &mId, 0, nullptr);
    if (status[0] == isc_arg_gds && status[1] != 0)
    {
        // A failed call leaves no usable handle; zeroing it keeps the destructor from closing one.
        mHandle = 0;
        throw SQLException("Blob::Create", "isc_create_blob2 failed.", status);
    }
    // The engine wrote the new blob's id into mId, so IdForParameter can bind it and a later Open
    // can reopen it.
    mHasId = true;
    mMode = Mode::Writing;
}

void BlobImpl::Open()
{
    checkUsable("Blob::Open");
    if (mMode != Mode::Closed)
        throw LogicException("Blob::Open", "The blob is already open.");
    if (!mHasId)
        throw LogicException("Blob::Open", "The blob has no id: nothing was fetched or created.");
    refuseIfStopped("Blob::Open");
    ISC_STATUS_ARRAY status;
    isc_open_blob2(status, mDb->Handle(), mTr->Handle(), &mHandle, &mId, 0, nullptr);
    if (status[0] == isc_arg_gds && status[1] != 0)
    {
        mHandle = 0;
        throw SQLException("Blob::Open", "isc_open_blob2 failed.", status);
    }
    mMode = Mode::Reading;
}

void BlobImpl::Close()
{
    if (mMode == Mode::Closed)
        return;
    ISC_STATUS_ARRAY status;
    isc_close_blob(status, &mHandle);
    // Handle and mode are reset before the status is checked, so even a close that throws leaves
    // the blob Closed.
    mHandle = 0;
    mMode = Mode::Closed;
    checkStatus(status, "Blob::Close", "isc_close_blob failed.");
}

int BlobImpl::Read(void* buffer, int size)
{
    if (mMode != Mode::Reading)
        throw LogicException("Blob::Read", "The blob is not open for reading.");
    checkUsable("Blob::Read");
    // A size of zero or less reads nothing and returns 0, the same answer as at the end of the
    // blob.
    if (size <= 0)
        return 0;
    unsigned short got = 0;
    ISC_STATUS_ARRAY status;
    // One call yields at most one segment, or the part of it that fits: a request for 100,000
    // bytes asks for 65,535.
    const ISC_STATUS rc =
        isc_get_segment(status, &mHandle, &got, static_cast<unsigned short>(std::min(size, MaxSegment)),
                        static_cast<char*>(buffer));
    // The end of the blob reads as 0 bytes, which is what ends the loop in Load.
    if (rc == isc_segstr_eof)
        return 0;
    if (rc != 0 && rc != isc_segment)   // isc_segment: a partial segment, more follows
        throw SQLException("Blob::Read", "isc_get_segment failed.", status);
    return got;
}

void BlobImpl::Write(const void* buffer, int size)
{
    if (mMode != Mode::Writing)
        throw LogicException("Blob::Write", "The blob is not open for writing.");
    checkUsable("Blob::Write");
    const char* data = static_cast<const char*>(buffer);
    // The data goes out in segments: 150,000 bytes become 65,535, then 65,535, then 18,930.
    while (size > 0)
    {
        const int chunk = std::min(size, MaxSegment);
        ISC_STATUS_ARRAY status;
        isc_put_segment(status, &mHandle, static_cast<unsigned short>(chunk), data);
        checkStatus(status, "Blob::Write", "isc_put_segment failed.");
        data += chunk;
        size -= chunk;
    }
}

void BlobImpl::Save(const std::string& data)
{
    Create();
    size_t done = 0;
    while (done < data.size())
    {
        // Pieces of at most 2^30 bytes keep each length within an int for Write, which splits
        // every piece into segments.
        const size_t chunk = std::min<size_t>(data.size() - done, 1 << 30);
        Write(data.data() + done, static_cast<int>(chunk));
        done += chunk;
    }
    Close();
}

void BlobImpl::Load(std::string& data)
{
    Open();
    data.clear();
    // Size the target once from the blob's total length, then read into it.
    const char item = isc_info_blob_total_length;
    char info[32];
    ISC_STATUS_ARRAY status;
    isc_blob_info(status, &mHandle, 1, &item, sizeof info, info);
    // The answer is the item byte, a 2-byte little-endian length, then a value of that length;
    // when the call fails, the loop below still reads the whole blob, only without the
    // reservation.
    if (status[1] == 0 && info[0] == isc_info_blob_total_length)
    {
        const short len = static_cast<short>(isc_vax_integer(info + 1, 2));
        const ISC_LONG total = isc_vax_integer(info + 3, len);
        if (total > 0)
            data.reserve(static_cast<size_t>(total));
    }
    char chunk[MaxSegment];
    // On any failure the blob is closed, any error from that close is dropped, and the first error
    // is rethrown.
    try
    {
        for (int got; (got = Read(chunk, sizeof chunk)) > 0;)
            data.append(chunk, static_cast<size_t>(got));
    }
    catch (...)
    {
        try { Close(); } catch (...) {}
        throw;
    }
    Close();
}

const ISC_QUAD& BlobImpl::IdForParameter(const char* context)
{
    if (!mHasId)
        throw LogicException(context, "The blob has no id: nothing was created or fetched.");
    // A blob still being written is closed, so it is no longer open for writing when its id is
    // bound.
    if (mMode == Mode::Writing)
        Close();
    return mId;
}

void BlobImpl::AssignId(const ISC_QUAD& id)
{
    // A handle from an earlier Create or Open is closed and its status ignored, because the id it
    // belonged to is being replaced.
    if (mHandle != 0)
    {
        ISC_STATUS_ARRAY status;
        isc_close_blob(status, &mHandle);
        mHandle = 0;
    }
    mMode = Mode::Closed;
    mId = id;
    mHasId = true;
}

} // namespace detail

Blob BlobFactory(const Database& db, const Transaction& tr)
{
    // Both handles must be set, and the transaction must belong to that same database.
    if (!db || !tr)
        throw LogicException("BlobFactory", "The database or transaction handle is empty.");
    if (tr->DatabasePtr() != db)
        throw LogicException("BlobFactory", "The transaction belongs to another database.");
    return Blob(new detail::BlobImpl(db, tr));
}

} // namespace IBPP
