// A connection to one database: attach, create, drop and detach through the C API,
// with the embedded engine forced when no server is named.
#include "Internal.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace IBPP
{
namespace detail
{

// Only stores the parameters; nothing is attached until Connect or Create.
DatabaseImpl::DatabaseImpl(const std::string& server, const std::string& database,
                           const std::string& user, const std::string& password,
                           const std::string& role, const std::string& charset,
                           const std::string& createParams)
    : mServer(server), mDatabase(database), mUser(user), mPassword(password), mRole(role),
      mCharset(charset), mCreateParams(createParams)
{
}

DatabaseImpl::~DatabaseImpl()
{
    // Every transaction and statement holds a reference to us, so none is left here.
    if (mHandle != 0)
    {
        // Taken off the cancellation list first, so CancelLongCalls, which holds that list's lock
        // while it cancels, cannot use a handle that is being detached.
        unregisterAttachment(mHandle);
        ISC_STATUS_ARRAY status;
        isc_detach_database(status, &mHandle);
    }
}

void DatabaseImpl::Unregister(TransactionImpl* tr)
{
    // The erase-remove drops every entry equal to tr, duplicates included; a pointer that is not
    // in the list is no error.
    mTransactions.erase(std::remove(mTransactions.begin(), mTransactions.end(), tr),
                        mTransactions.end());
}

void DatabaseImpl::Unregister(StatementImpl* st)
{
    mStatements.erase(std::remove(mStatements.begin(), mStatements.end(), st),
                      mStatements.end());
}

std::string DatabaseImpl::connectString() const
{
    // A remote name is server:path, so server "db1" with database "/data/a.fdb" gives
    // "db1:/data/a.fdb"; without a server the path is used alone.
    return mServer.empty() ? mDatabase : mServer + ":" + mDatabase;
}

std::string DatabaseImpl::buildDpb() const
{
    const char* ctx = "Database::Connect";
    // The block begins with its version byte; each clumplet after it is a tag, one length byte and
    // the text.
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    if (!mUser.empty())
        appendClumplet(dpb, isc_dpb_user_name, mUser, ctx);
    if (!mPassword.empty())
        appendClumplet(dpb, isc_dpb_password, mPassword, ctx);
    if (!mRole.empty())
        appendClumplet(dpb, isc_dpb_sql_role_name, mRole, ctx);
    if (!mCharset.empty())
        appendClumplet(dpb, isc_dpb_lc_ctype, mCharset, ctx);
    // Without a server the file must be opened by the embedded engine itself: the
    // client library would otherwise quietly fall back to a local server.
    if (mServer.empty())
        appendClumplet(dpb, isc_dpb_config, "Providers = Engine12", ctx);
    return dpb;
}

void DatabaseImpl::readDialect()
{
    ISC_STATUS_ARRAY status;
    const char item = isc_info_db_sql_dialect;
    char buffer[32];
    // The answer is the item byte, a 2-byte little-endian length, then the value; if the item does
    // not come first, mDialect keeps its default of 3.
    isc_database_info(status, &mHandle, 1, &item, sizeof buffer, buffer);
    checkStatus(status, "Database::Connect", "isc_database_info failed.");
    if (buffer[0] == isc_info_db_sql_dialect)
    {
        const short len = static_cast<short>(isc_vax_integer(buffer + 1, 2));
        mDialect = static_cast<int>(isc_vax_integer(buffer + 3, len));
    }
}

std::int64_t DatabaseImpl::RecordChanges()
{
    // Not attached gives -1, the same value as an answer the engine cannot give.
    if (mHandle == 0)
        return -1;
    const char items[] = {isc_info_insert_count, isc_info_update_count, isc_info_delete_count,
                          isc_info_end};
    // Per table that has seen such work: its id (2 bytes) and its count (4 bytes).
    std::vector<char> answer(2048);
    for (;;)
    {
        ISC_STATUS_ARRAY status;
        // All three items are asked for at once, and the total below adds inserts, updates and
        // deletes over every table reported.
        isc_database_info(status, &mHandle, sizeof items, items,
                          static_cast<short>(answer.size()), answer.data());
        if (status[0] == isc_arg_gds && status[1] != 0)
            return -1;
        std::int64_t total = 0;
        const char* p = answer.data();
        const char* const end = p + answer.size();
        bool truncated = false;
        while (p < end && *p != isc_info_end)
        {
            const char item = *p++;
            // isc_info_truncated, or an item whose two length bytes do not fit, means the buffer
            // was too small.
            if (item == isc_info_truncated || end - p < 2)
            {
                truncated = true;
                break;
            }
            const short len = static_cast<short>(isc_vax_integer(p, 2));
            p += 2;
            // A length that runs past the buffer's end also counts as truncation, so no read goes
            // outside the answer.
            if (len < 0 || end - p < len)
            {
                truncated = true;
                break;
            }
            // Each 6-byte entry skips its 2-byte table id and adds its 4-byte count; a len of 12
            // gives two entries, and leftover bytes that cannot fill an entry are ignored.
            for (const char* entry = p; entry + 6 <= p + len; entry += 6)
                total += isc_vax_integer(entry + 2, 4);
            p += len;
        }
        if (!truncated)
            return total;
        // The answer's size is a short.
        if (answer.size() > 16000)
            return -1;
        // The sizes tried are 2048, 4096, 8192 and 16384; a truncated answer at 16384 returns -1,
        // because doubling again would pass what a short holds.
        answer.resize(answer.size() * 2);
    }
}

void DatabaseImpl::Connect()
{
    // When already attached, a second Connect does nothing and does not read the dialect again.
    if (mHandle != 0)
        return;
    if (mDatabase.empty())
        throw LogicException("Database::Connect", "No database name given.");
    // Checked before any engine work, so once new calls are stopped no new attachment is made.
    refuseIfStopped("Database::Connect");
    const std::string dpb = buildDpb();
    const std::string name = connectString();
    ISC_STATUS_ARRAY status;
    isc_attach_database(status, 0, name.c_str(), &mHandle, static_cast<short>(dpb.size()),
                        dpb.data());
    if (status[0] == isc_arg_gds && status[1] != 0)
    {
        // A failed attach leaves no handle; zero keeps Connected false and the destructor from
        // detaching.
        mHandle = 0;
        throw SQLException("Database::Connect( " + name + " )", "isc_attach_database failed.",
                           status);
    }
    // Listed once the attach succeeds, so that CancelLongCalls can cancel the attachment's long
    // calls.
    registerAttachment(mHandle, &mCalls);
    readDialect();
}

void DatabaseImpl::Create(int dialect)
{
    const std::string name = connectString();
    const std::string ctx = "Database::Create( " + name + " )";
    if (mHandle != 0)
        throw LogicException(ctx, "The database is connected.");
    if (dialect != 1 && dialect != 3)
        throw LogicException(ctx, "The dialect must be 1 or 3.");
    if (!mCreateParams.empty())
        throw LogicException(ctx, "Create parameters are not supported.");
    std::string dpb = buildDpb();
    // The dialect is written by hand as a 4-byte little-endian value: dialect 3 adds the tag, then
    // 4, then the bytes 3, 0, 0, 0.
    dpb += static_cast<char>(isc_dpb_sql_dialect);
    dpb += static_cast<char>(4);
    for (int i = 0; i < 4; ++i)
        dpb += static_cast<char>((dialect >> (8 * i)) & 0xff);
    // The new database takes the connection character set as its default one.
    if (!mCharset.empty())
        appendClumplet(dpb, isc_dpb_set_db_charset, mCharset, ctx.c_str());
    ISC_STATUS_ARRAY status;
    isc_create_database(status, 0, name.c_str(), &mHandle, static_cast<short>(dpb.size()),
                        dpb.data(), 0);
    if (status[0] == isc_arg_gds && status[1] != 0)
    {
        mHandle = 0;
        throw SQLException(ctx, "isc_create_database failed.", status);
    }
    // A created database stays attached and listed, as it would after Connect.
    registerAttachment(mHandle, &mCalls);
    readDialect();
}

void DatabaseImpl::RollbackTransactions()
{
    // The loop runs over a copy, so a rollback that changes mTransactions does not disturb it;
    // transactions that are not started are left alone.
    for (TransactionImpl* tr : std::vector<TransactionImpl*>(mTransactions))
        if (tr->Started())
            tr->Rollback();
}

void DatabaseImpl::endEverything()
{
    RollbackTransactions();
    // Statement handles are dropped only after every transaction has been rolled back, right
    // before the detach.
    for (StatementImpl* st : mStatements)
        st->DropHandle();
}

void DatabaseImpl::detachWith(ISC_STATUS (*detach)(ISC_STATUS*, isc_db_handle*),
                              const std::string& context, const char* message)
{
    // Unregistering first means no cancel can reach the handle while it is being detached.
    unregisterAttachment(mHandle);
    ISC_STATUS_ARRAY status;
    detach(status, &mHandle);
    if (status[0] == isc_arg_gds && status[1] != 0)
        registerAttachment(mHandle, &mCalls);  // still attached
    // checkStatus throws on failure before mHandle is zeroed, so a failed detach leaves the
    // database Connected and on the list again.
    checkStatus(status, context, message);
    mHandle = 0;
}

void DatabaseImpl::Disconnect()
{
    // Disconnecting when not attached does nothing, whereas Drop throws in that case.
    if (mHandle == 0)
        return;
    endEverything();
    detachWith(isc_detach_database, "Database::Disconnect( " + connectString() + " )",
               "isc_detach_database failed.");
}

void DatabaseImpl::Drop()
{
    const std::string ctx = "Database::Drop( " + connectString() + " )";
    if (mHandle == 0)
        throw LogicException(ctx, "The database is not connected.");
    // Drop detaches like Disconnect, so the same rollback and statement cleanup runs first.
    endEverything();
    detachWith(isc_drop_database, ctx, "isc_drop_database failed.");
}

} // namespace detail

Database DatabaseFactory(const std::string& server, const std::string& database,
                         const std::string& user, const std::string& password,
                         const std::string& role, const std::string& charset,
                         const std::string& createParams)
{
    // An empty database name is refused before any object is made.
    if (database.empty())
        throw LogicException("DatabaseFactory", "No database name given.");
    return Database(
        new detail::DatabaseImpl(server, database, user, password, role, charset, createParams));
}

} // namespace IBPP
