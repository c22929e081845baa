// A DSQL statement: prepare, bind parameters, execute and fetch rows through XSQLDA
// buffers owned by the statement and reused from one execution to the next.
//
// Parameters are sent in the storage type the engine described, after range checks
// of our own, so that no value is silently wrapped or cut. Strings are sent whole as
// VARCHAR of their real byte length, so that the engine itself raises "string right
// truncation" for a value too long for its column, and converts a text given for a
// numeric, date or time parameter (or raises its own conversion error).
#include "Internal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace IBPP
{
namespace detail
{
namespace
{

// Powers of ten up to the largest scale a BIGINT can carry.
constexpr int64_t Pow10[19] = {
    1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
    1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
    100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
    1000000000000000000LL};

// The longest text a VARCHAR parameter can carry.
constexpr size_t MaxText = 32765;

// Types of later engines that a server may describe; this layer has no SDT for them,
// but names them in its messages.
constexpr short SqlTimestampTzEx = 32748;
constexpr short SqlTimeTzEx = 32750;
constexpr short SqlInt128 = 32752;
constexpr short SqlTimestampTz = 32754;
constexpr short SqlTimeTz = 32756;
constexpr short SqlDecFloat16 = 32760;
constexpr short SqlDecFloat34 = 32762;

// Gives the SQL name used in error messages; a code it does not know comes out as its number, e.g.
// "SQL type 1234".
std::string typeName(short type)
{
    switch (type)
    {
    case SQL_TEXT: return "CHAR";
    case SQL_VARYING: return "VARCHAR";
    case SQL_SHORT: return "SMALLINT";
    case SQL_LONG: return "INTEGER";
    case SQL_INT64: return "BIGINT";
    case SQL_FLOAT: return "FLOAT";
    case SQL_DOUBLE: return "DOUBLE PRECISION";
    case SQL_D_FLOAT: return "D_FLOAT";
    case SQL_TIMESTAMP: return "TIMESTAMP";
    case SQL_TYPE_DATE: return "DATE";
    case SQL_TYPE_TIME: return "TIME";
    case SQL_BLOB: return "BLOB";
    case SQL_ARRAY: return "ARRAY";
    case SQL_QUAD: return "QUAD";
    case SQL_BOOLEAN: return "BOOLEAN";
    case SQL_NULL: return "NULL";
    case SqlInt128: return "INT128";
    case SqlDecFloat16: return "DECFLOAT(16)";
    case SqlDecFloat34: return "DECFLOAT(34)";
    case SqlTimeTz:
    case SqlTimeTzEx: return "TIME WITH TIME ZONE";
    case SqlTimestampTz:
    case SqlTimestampTzEx: return "TIMESTAMP WITH TIME ZONE";
    default: return "SQL type " + std::to_string(type);
    }
}

// CHAR and VARCHAR are both treated as text, on parameters and on columns.
bool isText(short type) { return type == SQL_TEXT || type == SQL_VARYING; }

// The three integer storage types; decimals() treats them as carrying decimals when their scale is
// negative.
bool isInteger(short type) { return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64; }

// Types that take a value the engine converts itself (a text, a number or a date
// given in its own type).
bool takesAnyValue(short type) { return isText(type) || type == SQL_NULL || type == SQL_BOOLEAN; }

// Allocates a zeroed descriptor with room for n variables, at least one, so a statement that
// describes nothing still gets a usable descriptor; sqln records the room, and the engine's sqld
// later tells whether it was enough. Allocation failure is reported as std::bad_alloc.
XSQLDA* allocSqlda(int n)
{
    n = std::max(n, 1);
    auto* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    if (da == nullptr)
        throw std::bad_alloc();
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<short>(n);
    return da;
}

// True only for an error vector: the first item is the error marker and the error code after it is
// nonzero.
bool failed(const ISC_STATUS* status) { return status[0] == isc_arg_gds && status[1] != 0; }

// Rounds half away from zero; a value within one unit in the last place of a half
// counts as a half, so that decimal texts such as 1.005 (stored in binary as
// 1.00499999...) round as written. That allowance holds only while a unit in the last
// place is small against the half: from 2^51 on it is half a unit or more, and every
// whole number would count as a half.
double roundHalfAway(double x)
{
    const double t = std::trunc(x);
    const double frac = std::fabs(x - t);
    // Whole numbers come back unchanged. Example: 2.5 gives t = 2 and frac = 0.5, which is within
    // a unit in the last place of a half, so the result is 3; -2.5 gives -3 because copysign takes
    // the sign of x.
    if (frac == 0)
        return x;
    const double ulp = std::nextafter(std::fabs(x), std::numeric_limits<double>::infinity()) -
                       std::fabs(x);
    // The ulp bound keeps the allowance to magnitudes below 2^43, where a unit in the last place
    // is at most 1/1024; larger values fall through to std::round.
    if (ulp <= 1.0 / 1024 && std::fabs(frac - 0.5) <= ulp)
        return t + std::copysign(1.0, x);
    return std::round(x);
}

template <class T>
void store(char* slot, T value)
{
    // Copying byte for byte means a slot inside a shared buffer needs no alignment for T and
    // breaks no aliasing rule; load reads the same way.
    std::memcpy(slot, &value, sizeof value);
}

template <class T>
T load(const char* data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

} // namespace

// Keeps the database and transaction handles together with raw pointers to their implementations,
// and registers with both so each can reach this statement later.
StatementImpl::StatementImpl(const Database& db, const Transaction& tr)
    : mDatabase(db), mTransaction(tr), mDb(static_cast<DatabaseImpl*>(db.intf())),
      mTr(static_cast<TransactionImpl*>(tr.intf()))
{
    mDb->Register(this);
    mTr->Register(this);
}

// The engine handle is dropped before the descriptors are freed; free on a null descriptor does
// nothing, so a statement never prepared is torn down the same way.
StatementImpl::~StatementImpl()
{
    DropHandle();
    std::free(mOut);
    std::free(mIn);
    mTr->Unregister(this);
    mDb->Unregister(this);
}

namespace
{
// Builds the context that prefixes every error, e.g. "Statement::Fetch( SELECT ... )", so each
// message names the operation and the query.
std::string contextOf(const char* op, const std::string& sql)
{
    return std::string("Statement::") + op + "( " + sql + " )";
}
} // namespace

std::string StatementImpl::context(const char* op) const { return contextOf(op, mSql); }

void StatementImpl::check(const ISC_STATUS* status, const char* op, const char* message) const
{
    if (failed(status))
        throw SQLException(context(op), message, status);
}

// The close status is ignored so the function stays noexcept; the row and singleton flags are
// cleared even when no cursor was open.
void StatementImpl::closeCursor() noexcept
{
    if (mCursorOpen)
    {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &mHandle, DSQL_close);
        mCursorOpen = false;
    }
    mRowReady = false;
    mSingletonPending = false;
}

// Forgets what the last prepare learned; the engine handle and the descriptors' memory are kept
// for reuse.
void StatementImpl::resetDescriptions()
{
    mPrepared = false;
    mExecuted = false;
    mCursorLost = false;
    mColumns.clear();
    mParams.clear();
}

// The cursor is closed before the handle is dropped; the flags and descriptions are reset
// afterwards whether or not a handle existed, leaving the statement unprepared.
void StatementImpl::DropHandle() noexcept
{
    if (mHandle != 0)
    {
        closeCursor();
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &mHandle, DSQL_drop);
        mHandle = 0;
    }
    mCursorOpen = false;
    mRowReady = false;
    mSingletonPending = false;
    resetDescriptions();
}

// Makes no engine call; it records that an open cursor was lost, so the next Fetch reports that
// its transaction ended instead of saying nothing was executed.
void StatementImpl::CursorInvalidated() noexcept
{
    if (mCursorOpen)
        mCursorLost = true;
    mCursorOpen = false;
    mRowReady = false;
    mSingletonPending = false;
}

void StatementImpl::Prepare(const std::string& sql)
{
    // The old cursor and descriptions go first, so any throw below leaves the statement unprepared
    // rather than still describing the previous query.
    closeCursor();
    resetDescriptions();
    mSql = sql;
    if (!mDb->Connected())
        throw LogicException(context("Prepare"), "The database is not connected.");
    if (!mTr->Started())
        throw LogicException(context("Prepare"), "The transaction is not started.");
    if (sql.empty())
        throw LogicException(context("Prepare"), "The statement is empty.");
    refuseIfStopped("Statement::Prepare");

    ISC_STATUS_ARRAY status;
    if (mHandle == 0)
    {
        // The engine handle is allocated once and reused by every later Prepare on this statement.
        isc_dsql_allocate_statement(status, mDb->Handle(), &mHandle);
        if (failed(status))
        {
            mHandle = 0;
            throw SQLException(context("Prepare"), "isc_dsql_allocate_statement failed.", status);
        }
    }
    if (mOut == nullptr)
        mOut = allocSqlda(16);
    const unsigned short dialect = static_cast<unsigned short>(mDb->Dialect());
    isc_dsql_prepare(status, mTr->Handle(), &mHandle, 0, sql.c_str(), dialect, mOut);
    check(status, "Prepare", "isc_dsql_prepare failed.");
    // The first describe goes into 16 slots; when the engine needs more (sqld above sqln), the
    // descriptor is reallocated to exactly that count and described again, e.g. a 20-column select
    // ends with a 20-slot descriptor. mOut is nulled before allocating so a bad_alloc leaves no
    // freed pointer behind.
    if (mOut->sqld > mOut->sqln)
    {
        const int n = mOut->sqld;
        std::free(mOut);
        mOut = nullptr;
        mOut = allocSqlda(n);
        isc_dsql_describe(status, &mHandle, 1, mOut);
        check(status, "Prepare", "isc_dsql_describe failed.");
    }

    const char item = isc_info_sql_stmt_type;
    char info[16];
    isc_dsql_sql_info(status, &mHandle, 1, &item, sizeof info, info);
    check(status, "Prepare", "isc_dsql_sql_info failed.");
    mType = 0;
    // The answer holds the item code, a two-byte length, then the statement type in that many
    // bytes; with no such item mType stays 0.
    if (info[0] == isc_info_sql_stmt_type)
    {
        const short len = static_cast<short>(isc_vax_integer(info + 1, 2));
        mType = static_cast<int>(isc_vax_integer(info + 3, len));
    }
    // Starting, committing or rolling back through a statement would go around the Transaction
    // object, so these types are refused right after preparing.
    if (mType == isc_info_sql_stmt_start_trans || mType == isc_info_sql_stmt_commit ||
        mType == isc_info_sql_stmt_rollback)
        throw LogicException(context("Prepare"),
                             "Transaction control statements are not supported here; use the "
                             "Transaction object.");

    if (mIn == nullptr)
        mIn = allocSqlda(16);
    isc_dsql_describe_bind(status, &mHandle, 1, mIn);
    check(status, "Prepare", "isc_dsql_describe_bind failed.");
    // Parameters get the same grow-and-describe-again step as the columns.
    if (mIn->sqld > mIn->sqln)
    {
        const int n = mIn->sqld;
        std::free(mIn);
        mIn = nullptr;
        mIn = allocSqlda(n);
        isc_dsql_describe_bind(status, &mHandle, 1, mIn);
        check(status, "Prepare", "isc_dsql_describe_bind failed.");
    }

    // Columns are built before parameters, and mPrepared is set only after both succeed.
    buildOutput();
    buildInput();
    mPrepared = true;
}

void StatementImpl::buildOutput()
{
    const int n = mOut->sqld;
    mColumns.resize(static_cast<size_t>(n));
    std::vector<size_t> offsets(static_cast<size_t>(n));
    size_t total = 0;
    // Each column starts at a multiple of 8 within one shared buffer. Example: a VARCHAR(10) at
    // offset 0 takes 12 bytes with its length prefix; an INTEGER after it starts at 16 and takes
    // 4, for a total of 20.
    for (int i = 0; i < n; ++i)
    {
        const XSQLVAR& var = mOut->sqlvar[i];
        VarInfo& c = mColumns[static_cast<size_t>(i)];
        // The low bit of sqltype is the nullable flag; masking it off leaves the storage type kept
        // in the column description.
        c.type = static_cast<short>(var.sqltype & ~1);
        c.len = var.sqllen;
        c.scale = var.sqlscale;
        c.subtype = var.sqlsubtype;
        c.name.assign(var.sqlname, static_cast<size_t>(std::max<short>(var.sqlname_length, 0)));
        c.alias.assign(var.aliasname, static_cast<size_t>(std::max<short>(var.aliasname_length, 0)));
        total = (total + 7) & ~static_cast<size_t>(7);
        offsets[static_cast<size_t>(i)] = total;
        total += static_cast<size_t>(var.sqllen) + (c.type == SQL_VARYING ? 2 : 0);
    }
    // At least 8 bytes and one indicator, so data() never comes from an empty vector. The pointers
    // set below aim into these vectors and stay valid until the next buildOutput reassigns both.
    mOutBuffer.assign(std::max<size_t>(total, 8), 0);
    mOutNulls.assign(static_cast<size_t>(std::max(n, 1)), 0);
    for (int i = 0; i < n; ++i)
    {
        XSQLVAR& var = mOut->sqlvar[i];
        // Marking every column nullable makes the engine fill each indicator, which columnData
        // reads to report NULL.
        var.sqltype = static_cast<short>(var.sqltype | 1);   // always report NULL
        var.sqldata = mOutBuffer.data() + offsets[static_cast<size_t>(i)];
        var.sqlind = &mOutNulls[static_cast<size_t>(i)];
    }
}

void StatementImpl::buildInput()
{
    const int n = mIn->sqld;
    // Clearing before resizing constructs every Param anew, so values and bindings from the
    // previous prepare do not carry over.
    mParams.clear();
    mParams.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        XSQLVAR& var = mIn->sqlvar[i];
        Param& p = mParams[static_cast<size_t>(i)];
        p.info.type = static_cast<short>(var.sqltype & ~1);
        p.info.len = var.sqllen;
        p.info.scale = var.sqlscale;
        p.info.subtype = var.sqlsubtype;
        // The described type stays in info while each setter rewrites the XSQLVAR to the type it
        // actually sends. sqldata aims into the Param's own slot, so mParams must keep its size
        // until the next prepare.
        var.sqltype = static_cast<short>(p.info.type | 1);   // every parameter nullable
        var.sqldata = p.slot;
        var.sqlind = &p.ind;
    }
}

void StatementImpl::checkPrepared(const char* op) const
{
    if (!mPrepared)
        throw LogicException(context(op), "The statement is not prepared.");
}

void StatementImpl::Execute()
{
    checkPrepared("Execute");
    if (!mTr->Started())
        throw LogicException(context("Execute"), "The transaction is not started.");
    // Every parameter must be set after the prepare; a value once set stays bound for later
    // executions.
    for (size_t i = 0; i < mParams.size(); ++i)
        if (!mParams[i].assigned)
            throw LogicException(context("Execute"),
                                 "Parameter " + std::to_string(i + 1) + " has not been set.");
    // Executing again first closes any cursor left from the previous run.
    closeCursor();
    mCursorLost = false;
    mExecuted = false;

    const unsigned short dialect = static_cast<unsigned short>(mDb->Dialect());
    // With no parameters no input descriptor is passed at all.
    XSQLDA* in = mParams.empty() ? nullptr : mIn;
    ISC_STATUS_ARRAY status;
    const bool select =
        mType == isc_info_sql_stmt_select || mType == isc_info_sql_stmt_select_for_upd;
    // The stop check comes before the transaction is told that a statement runs, so a refused call
    // leaves no trace there.
    refuseIfStopped("Statement::Execute");
    if (select)
        mTr->SelectAboutToRun();
    else
        mTr->OtherStatementAboutToRun();
    // The call stays tracked until Execute returns or throws, covering whichever engine call runs
    // below.
    TrackedCall call(mDb->Calls());
    if (select)
    {
        isc_dsql_execute(status, mTr->Handle(), &mHandle, dialect, in);
        check(status, "Execute", "isc_dsql_execute failed.");
        // Only a select leaves an open cursor; its rows come through Fetch.
        mCursorOpen = true;
    }
    else if (!mColumns.empty())
    {
        // EXECUTE PROCEDURE and RETURNING give one row at once.
        isc_dsql_execute2(status, mTr->Handle(), &mHandle, dialect, in, mOut);
        check(status, "Execute", "isc_dsql_execute2 failed.");
        // The one row is already in the output buffer; the pending flag lets the first Fetch
        // return it without an engine call.
        mRowReady = true;
        mSingletonPending = true;
    }
    else
    {
        isc_dsql_execute(status, mTr->Handle(), &mHandle, dialect, in);
        check(status, "Execute", "isc_dsql_execute failed.");
    }
    // Set only after a successful call, so AffectedRows refuses after a failed execution.
    mExecuted = true;
}

void StatementImpl::Execute(const std::string& sql)
{
    Prepare(sql);
    Execute();
}

bool StatementImpl::Fetch()
{
    // The first Fetch after a one-row execute returns the row already there, once.
    if (mSingletonPending)
    {
        mSingletonPending = false;
        return true;
    }
    if (!mCursorOpen)
    {
        if (mCursorLost)
            throw LogicException(context("Fetch"),
                                 "The cursor was closed when its transaction ended.");
        // A later Fetch on that one-row result reports the end instead of throwing, while a
        // statement with no columns still throws below.
        if (mExecuted && !mColumns.empty())
        {
            mRowReady = false;
            return false;
        }
        throw LogicException(context("Fetch"), "No open cursor: execute a SELECT first.");
    }
    refuseIfStopped("Statement::Fetch");
    ISC_STATUS_ARRAY status;
    ISC_STATUS rc;
    {
        TrackedCall call(mDb->Calls());
        // The tracked-call scope ends before the result is handled, so the closing and throwing
        // below run outside it.
        rc = isc_dsql_fetch(status, &mHandle, static_cast<unsigned short>(mDb->Dialect()), mOut);
    }
    // 0 means a row is ready and 100 the end of the set; anything else is an error. In both of
    // those cases the cursor is closed before returning or throwing.
    if (rc == 0)
    {
        mRowReady = true;
        return true;
    }
    closeCursor();
    if (rc == 100)
        return false;
    throw SQLException(context("Fetch"), "isc_dsql_fetch failed.", status);
}

int StatementImpl::AffectedRows()
{
    checkPrepared("AffectedRows");
    if (!mExecuted)
        throw LogicException(context("AffectedRows"), "The statement has not been executed.");
    const char item = isc_info_sql_records;
    char info[128];
    ISC_STATUS_ARRAY status;
    isc_dsql_sql_info(status, &mHandle, 1, &item, sizeof info, info);
    check(status, "AffectedRows", "isc_dsql_sql_info failed.");
    if (info[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    // The answer opens with the records item's code and a two-byte length; its sub-items start
    // after those three bytes, each a code, a two-byte length and a value. The loop stops at the
    // end marker or where a sub-item would run past the buffer.
    const char* p = info + 3;
    const char* end = info + sizeof info;
    while (p + 3 <= end && *p != isc_info_end)
    {
        const char code = *p++;
        const short len = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        if (len < 0 || p + len > end)
            break;
        const int value = static_cast<int>(isc_vax_integer(p, len));
        p += len;
        // Only insert, update and delete counts are summed; any other count in the answer, such as
        // rows selected, is passed over.
        if (code == isc_info_req_insert_count || code == isc_info_req_update_count ||
            code == isc_info_req_delete_count)
            total += value;
    }
    return total;
}

// ---------------------------------------------------------------- descriptions

namespace
{
// The SDT of an engine type; false for a type that has none.
bool knownSdt(short type, SDT& sdt)
{
    // CHAR and VARCHAR share one string SDT, and DOUBLE and D_FLOAT both map to double; NULL, QUAD
    // and the later engines' types have none.
    switch (type)
    {
    case SQL_TEXT:
    case SQL_VARYING: sdt = sdString; return true;
    case SQL_SHORT: sdt = sdSmallint; return true;
    case SQL_LONG: sdt = sdInteger; return true;
    case SQL_INT64: sdt = sdLargeint; return true;
    case SQL_FLOAT: sdt = sdFloat; return true;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: sdt = sdDouble; return true;
    case SQL_TIMESTAMP: sdt = sdTimestamp; return true;
    case SQL_TYPE_DATE: sdt = sdDate; return true;
    case SQL_TYPE_TIME: sdt = sdTime; return true;
    case SQL_BLOB: sdt = sdBlob; return true;
    case SQL_ARRAY: sdt = sdArray; return true;
    case SQL_BOOLEAN: sdt = sdBoolean; return true;
    default: return false;
    }
}

// Only builds the error text when the type is not one of ours.
SDT toSdt(short type, const char* op, const std::string& sql, const char* what, int n,
          const std::string& name)
{
    // The message reads, e.g., "Column 2 (PRICE) has the unsupported SQL type DECFLOAT(16)."
    SDT sdt;
    if (!knownSdt(type, sdt))
        throw LogicException(contextOf(op, sql),
                             std::string(what) + " " + std::to_string(n) +
                                 (name.empty() ? std::string() : " (" + name + ")") +
                                 " has the unsupported SQL type " + typeName(type) + ".");
    return sdt;
}

// An INTEGER with scale -2 gives 2; any non-integer type gives 0 whatever its scale.
int decimals(short type, short scale)
{
    return isInteger(type) && scale < 0 ? -scale : 0;
}
} // namespace

const StatementImpl::VarInfo& StatementImpl::column(int n, const char* op) const
{
    // Positions are 1-based; with 3 columns, n = 0 or n = 4 throws naming the range 1..3.
    if (n < 1 || n > static_cast<int>(mColumns.size()))
        throw LogicException(context(op), "Column " + std::to_string(n) + " out of range 1.." +
                                              std::to_string(mColumns.size()) + ".");
    return mColumns[static_cast<size_t>(n - 1)];
}

const StatementImpl::Param& StatementImpl::paramInfo(int n, const char* op) const
{
    if (n < 1 || n > static_cast<int>(mParams.size()))
        throw LogicException(context(op), "Parameter " + std::to_string(n) + " out of range 1.." +
                                              std::to_string(mParams.size()) + ".");
    return mParams[static_cast<size_t>(n - 1)];
}

StatementImpl::Param& StatementImpl::param(int n, const char* op)
{
    // The const_cast is sound because this member is non-const, so the Param it reaches may be
    // modified.
    return const_cast<Param&>(paramInfo(n, op));
}

SDT StatementImpl::ParameterType(int n) const
{
    // Throws for a type with no SDT; ParameterTypeKnown answers the same question without
    // throwing.
    return toSdt(paramInfo(n, "ParameterType").info.type, "ParameterType", mSql, "Parameter", n,
                 std::string());
}
int StatementImpl::ParameterSubtype(int n) const { return paramInfo(n, "ParameterSubtype").info.subtype; }
int StatementImpl::ParameterSize(int n) const { return paramInfo(n, "ParameterSize").info.len; }
int StatementImpl::ParameterScale(int n) const
{
    const VarInfo& v = paramInfo(n, "ParameterScale").info;
    return decimals(v.type, v.scale);
}
bool StatementImpl::ParameterTypeKnown(int n) const
{
    SDT ignored;
    return knownSdt(paramInfo(n, "ParameterTypeKnown").info.type, ignored);
}
std::string StatementImpl::ParameterTypeName(int n) const
{
    return typeName(paramInfo(n, "ParameterTypeName").info.type);
}

const char* StatementImpl::ColumnName(int n) const { return column(n, "ColumnName").name.c_str(); }
const char* StatementImpl::ColumnAlias(int n) const { return column(n, "ColumnAlias").alias.c_str(); }
SDT StatementImpl::ColumnType(int n) const
{
    const VarInfo& c = column(n, "ColumnType");
    // The message names the column by its alias when it has one, otherwise by its field name.
    return toSdt(c.type, "ColumnType", mSql, "Column", n, c.alias.empty() ? c.name : c.alias);
}
int StatementImpl::ColumnSubtype(int n) const { return column(n, "ColumnSubtype").subtype; }
int StatementImpl::ColumnSize(int n) const { return column(n, "ColumnSize").len; }
bool StatementImpl::ColumnFixedLength(int n) const
{
    // Only CHAR counts as fixed length; VARCHAR reports false.
    return column(n, "ColumnFixedLength").type == SQL_TEXT;
}

int StatementImpl::ColumnScale(int n) const
{
    const VarInfo& c = column(n, "ColumnScale");
    return decimals(c.type, c.scale);
}
bool StatementImpl::ColumnTypeKnown(int n) const
{
    SDT ignored;
    return knownSdt(column(n, "ColumnTypeKnown").type, ignored);
}
std::string StatementImpl::ColumnTypeName(int n) const
{
    return typeName(column(n, "ColumnTypeName").type);
}

// ---------------------------------------------------------------- parameters

XSQLVAR& StatementImpl::bindNative(int n, short type, short len, short scale, short subtype)
{
    // Callers have already checked n through param. The XSQLVAR is rewritten to the type actually
    // sent, which may differ from the described one, and sqldata is aimed back at the slot because
    // setText may have pointed it at the text buffer.
    Param& p = mParams[static_cast<size_t>(n - 1)];
    XSQLVAR& var = mIn->sqlvar[n - 1];
    var.sqltype = static_cast<short>(type | 1);
    var.sqllen = len;
    var.sqlscale = scale;
    var.sqlsubtype = subtype;
    var.sqldata = p.slot;
    p.ind = 0;
    p.assigned = true;
    return var;
}

void StatementImpl::SetNull(int n)
{
    Param& p = param(n, "SetNull");
    // A text parameter's declared length can exceed the slot, so NULL is sent as an empty VARCHAR
    // rather than in the declared type.
    if (isText(p.info.type))
    {
        // A text parameter's own length may exceed the slot: send an empty VARCHAR.
        store<unsigned short>(p.slot, 0);
        bindNative(n, SQL_VARYING, 0, 0, p.info.subtype);
    }
    else
        bindNative(n, p.info.type, p.info.len, p.info.scale, p.info.subtype);
    // bindNative clears the indicator, so it is set to -1 only afterwards to mark the value NULL.
    p.ind = -1;
}

void StatementImpl::setText(int n, const char* data, size_t size)
{
    Param& p = param(n, "Set");
    if (p.info.type == SQL_ARRAY)
        throw WrongType(context("Set"), "Parameter " + std::to_string(n) +
                                            " is an ARRAY, which takes no text.");
    // Anything over MaxText bytes is refused here, before any buffer is touched.
    if (size > MaxText)
        throw LogicException(context("Set"),
                             "The text for parameter " + std::to_string(n) + " is " +
                                 std::to_string(size) + " bytes long; no CHAR or VARCHAR holds "
                                 "more than " + std::to_string(MaxText) + ".");
    // The text buffer grows to at least size + 2 and at least doubles, so setting texts of similar
    // length again does not reallocate.
    if (p.text.size() < size + 2)
        p.text.resize(std::max(size + 2, p.text.size() * 2));
    // The layout is a two-byte length and then the bytes; e.g. "abc" becomes length 3 followed by
    // a, b, c, with sqllen 3.
    store<unsigned short>(p.text.data(), static_cast<unsigned short>(size));
    if (size > 0)
        std::memcpy(p.text.data() + 2, data, size);
    XSQLVAR& var = mIn->sqlvar[n - 1];
    var.sqltype = SQL_VARYING | 1;
    var.sqllen = static_cast<short>(size);
    var.sqlscale = 0;
    // A text parameter keeps its described subtype; any other type gets 0, and the engine converts
    // the text itself.
    var.sqlsubtype = isText(p.info.type) ? p.info.subtype : 0;
    var.sqldata = p.text.data();
    p.ind = 0;
    p.assigned = true;
}

void StatementImpl::Set(int n, const char* value)
{
    // A null pointer sets NULL rather than an empty string.
    if (value == nullptr)
        SetNull(n);
    else
        setText(n, value, std::strlen(value));
}

void StatementImpl::Set(int n, const std::string& value) { setText(n, value.data(), value.size()); }

void StatementImpl::Set(int n, int16_t value) { setInteger(n, value, "Set"); }
void StatementImpl::Set(int n, int32_t value) { setInteger(n, value, "Set"); }
void StatementImpl::Set(int n, int64_t value) { setInteger(n, value, "Set"); }
void StatementImpl::Set(int n, float value) { setReal(n, value, "Set"); }
void StatementImpl::Set(int n, double value) { setReal(n, value, "Set"); }

namespace
{
[[noreturn]] void outOfRange(const std::string& ctx, int n, const std::string& value, short type,
                             short scale)
{
    std::string target = typeName(type);
    if (scale < 0)
        target += " with " + std::to_string(-scale) + " decimals";
    throw LogicException(ctx, "The value " + value + " does not fit parameter " +
                                  std::to_string(n) + " (" + target + ").");
}

[[noreturn]] void wrongParameterType(const std::string& ctx, int n, const char* given, short type)
{
    throw WrongType(ctx, std::string("Parameter ") + std::to_string(n) + " (" + typeName(type) +
                             ") cannot take " + given + ".");
}

bool fits(int64_t v, short type)
{
    switch (type)
    {
    case SQL_SHORT: return v >= INT16_MIN && v <= INT16_MAX;
    case SQL_LONG: return v >= INT32_MIN && v <= INT32_MAX;
    default: return true;
    }
}

void storeInteger(char* slot, int64_t v, short type)
{
    switch (type)
    {
    case SQL_SHORT: store(slot, static_cast<int16_t>(v)); break;
    case SQL_LONG: store(slot, static_cast<int32_t>(v)); break;
    default: store(slot, v); break;
    }
}
} // namespace

void StatementImpl::setInteger(int n, int64_t value, const char* op)
{
    const VarInfo& info = param(n, op).info;
    switch (info.type)
    {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    {
        // Scaled columns hold value times 10^decimals. Example: INTEGER with scale -2 turns 5 into
        // 500, while 30000000 becomes 3000000000, above INT32_MAX, so it is refused. More than 18
        // decimals has no power of ten in the table and is refused outright, as is any product
        // that overflows 64 bits.
        const int decimals = -info.scale;
        int64_t scaled = value;
        if (decimals > 0 &&
            (decimals > 18 || __builtin_mul_overflow(value, Pow10[decimals], &scaled)))
            outOfRange(context(op), n, std::to_string(value), info.type, info.scale);
        if (!fits(scaled, info.type))
            outOfRange(context(op), n, std::to_string(value), info.type, info.scale);
        XSQLVAR& var = bindNative(n, info.type, info.len, info.scale, info.subtype);
        storeInteger(var.sqldata, scaled, info.type);
        return;
    }
    case SQL_FLOAT:
        // Every int64 lies within float range, so no range check is needed here, though large
        // values lose precision.
        store(bindNative(n, SQL_FLOAT, 4, 0, 0).sqldata, static_cast<float>(value));
        return;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        store(bindNative(n, SQL_DOUBLE, 8, 0, 0).sqldata, static_cast<double>(value));
        return;
    default:
        // Text, BOOLEAN and NULL parameters get a BIGINT that the engine converts; every other
        // type is a wrong-type error.
        if (!takesAnyValue(info.type))
            wrongParameterType(context(op), n, "an integer", info.type);
        store(bindNative(n, SQL_INT64, 8, 0, 0).sqldata, value);
        return;
    }
}

void StatementImpl::setReal(int n, double value, const char* op)
{
    const VarInfo& info = param(n, op).info;
    switch (info.type)
    {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    {
        const int decimals = -info.scale;
        // Infinity and NaN cannot become an integer, so they are refused along with more than 18
        // decimals.
        if (!std::isfinite(value) || decimals > 18)
            outOfRange(context(op), n, std::to_string(value), info.type, info.scale);
        // Example with scale -2: 1.005 times 100 lands just under 100.5, roundHalfAway gives 101,
        // and 101 is stored, meaning 1.01.
        const double r = roundHalfAway(value * static_cast<double>(Pow10[decimals]));
        // 2^63 is exact as a double; the range of BIGINT is [-2^63, 2^63).
        if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0) ||
            !fits(static_cast<int64_t>(r), info.type))
        {
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", value);
            outOfRange(context(op), n, text, info.type, info.scale);
        }
        XSQLVAR& var = bindNative(n, info.type, info.len, info.scale, info.subtype);
        storeInteger(var.sqldata, static_cast<int64_t>(r), info.type);
        return;
    }
    case SQL_FLOAT:
        // Only a finite value beyond FLT_MAX is refused; infinity and NaN pass through into the
        // float unchanged.
        if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        {
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", value);
            outOfRange(context(op), n, text, info.type, info.scale);
        }
        store(bindNative(n, SQL_FLOAT, 4, 0, 0).sqldata, static_cast<float>(value));
        return;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        store(bindNative(n, SQL_DOUBLE, 8, 0, 0).sqldata, value);
        return;
    default:
        if (!takesAnyValue(info.type))
            wrongParameterType(context(op), n, "a floating-point number", info.type);
        // As for integers: text, BOOLEAN and NULL parameters get a DOUBLE that the engine
        // converts.
        store(bindNative(n, SQL_DOUBLE, 8, 0, 0).sqldata, value);
        return;
    }
}

namespace
{
void checkDate(const Date& d, const std::string& sql)
{
    // Refuses a date outside Date::MinDate..Date::MaxDate before anything is bound.
    if (d.GetDate() < Date::MinDate || d.GetDate() > Date::MaxDate)
        throw LogicException(contextOf("Set", sql), "The date is not set or out of range.");
}
} // namespace

void StatementImpl::Set(int n, const Date& value)
{
    const VarInfo& info = param(n, "Set").info;
    checkDate(value, mSql);
    // IscDateOffset shifts the Date's day number onto the engine's day count; the Get methods
    // subtract it back.
    const ISC_DATE date = value.GetDate() + IscDateOffset;
    if (info.type == SQL_TIMESTAMP)
    {
        XSQLVAR& var = bindNative(n, SQL_TIMESTAMP, 8, 0, 0);
        // A date sent to a TIMESTAMP parameter carries a time of 0, i.e. midnight.
        store(var.sqldata, ISC_TIMESTAMP{date, 0});
        return;
    }
    // DATE, text, BOOLEAN and NULL parameters take the value as a DATE; the engine converts for
    // the last three.
    if (info.type != SQL_TYPE_DATE && !takesAnyValue(info.type))
        wrongParameterType(context("Set"), n, "a date", info.type);
    store(bindNative(n, SQL_TYPE_DATE, 4, 0, 0).sqldata, date);
}

void StatementImpl::Set(int n, const Time& value)
{
    const VarInfo& info = param(n, "Set").info;
    if (info.type != SQL_TYPE_TIME && !takesAnyValue(info.type))
        wrongParameterType(context("Set"), n, "a time", info.type);
    // The time is bound as given; unlike dates it gets no range check here.
    store(bindNative(n, SQL_TYPE_TIME, 4, 0, 0).sqldata,
          static_cast<ISC_TIME>(value.GetTime()));
}

void StatementImpl::Set(int n, const Timestamp& value)
{
    const VarInfo& info = param(n, "Set").info;
    checkDate(value, mSql);
    // The engine itself converts a timestamp for a DATE or TIME parameter.
    if (info.type != SQL_TIMESTAMP && info.type != SQL_TYPE_DATE &&
        info.type != SQL_TYPE_TIME && !takesAnyValue(info.type))
        wrongParameterType(context("Set"), n, "a timestamp", info.type);
    // The qualified calls read the Date and Time parts of the timestamp separately.
    const ISC_TIMESTAMP ts{value.Date::GetDate() + IscDateOffset,
                           static_cast<ISC_TIME>(value.Time::GetTime())};
    store(bindNative(n, SQL_TIMESTAMP, 8, 0, 0).sqldata, ts);
}

void StatementImpl::Set(int n, const Blob& value)
{
    const VarInfo& info = param(n, "Set").info;
    // Only a BLOB parameter takes a blob, and only through a non-empty handle.
    if (info.type != SQL_BLOB)
        wrongParameterType(context("Set"), n, "a blob", info.type);
    if (!value)
        throw LogicException(context("Set"), "The blob handle is empty.");
    const ISC_QUAD& id = static_cast<BlobImpl*>(value.intf())->IdForParameter("Statement::Set");
    // The blob's id is what is sent; the described scale and subtype are kept.
    store(bindNative(n, SQL_BLOB, 8, info.scale, info.subtype).sqldata, id);
}

void StatementImpl::Set(int n, bool value)
{
    const VarInfo& info = param(n, "Set").info;
    if (!takesAnyValue(info.type))
        wrongParameterType(context("Set"), n, "a boolean", info.type);
    store(bindNative(n, SQL_BOOLEAN, sizeof(FB_BOOLEAN), 0, 0).sqldata,
          static_cast<FB_BOOLEAN>(value ? FB_TRUE : FB_FALSE));
}

// ---------------------------------------------------------------- columns

const char* StatementImpl::columnData(int n, const char* op, bool& isNull) const
{
    // column() is called only to validate n. A current row is required, and the data pointer is
    // returned even when the value is NULL.
    column(n, op);
    if (!mRowReady)
        throw LogicException(context(op), "No current row: Fetch first.");
    isNull = mOutNulls[static_cast<size_t>(n - 1)] != 0;
    return mOut->sqlvar[n - 1].sqldata;
}

bool StatementImpl::IsNull(int n) const
{
    bool isNull;
    columnData(n, "IsNull", isNull);
    return isNull;
}

namespace
{
[[noreturn]] void wrongColumnType(const std::string& ctx, int n, const char* wanted, short type)
{
    throw WrongType(ctx, "Column " + std::to_string(n) + " (" + typeName(type) +
                             ") cannot be read as " + wanted + ".");
}
} // namespace

bool StatementImpl::Get(int n, std::string& value) const
{
    bool isNull;
    const char* data = columnData(n, "Get", isNull);
    const VarInfo& c = mColumns[static_cast<size_t>(n - 1)];
    // The type is checked before the NULL test, so a wrong-type read throws even on a NULL value.
    if (!isText(c.type))
        wrongColumnType(context("Get"), n, "a string", c.type);
    // true means NULL, and the value is left untouched.
    if (isNull)
        return true;
    // CHAR returns its whole declared length, trailing padding included; VARCHAR returns the
    // length in its two-byte prefix.
    if (c.type == SQL_TEXT)
        value.assign(data, static_cast<size_t>(c.len));
    else
        value.assign(data + 2, load<unsigned short>(data));
    return false;
}

namespace
{
// Reads an unscaled integer column; false when the column is not one.
bool readInteger(const char* data, short type, short scale, int64_t& out)
{
    // A scaled integer is refused so that its decimals are not dropped.
    if (scale != 0)
        return false;
    switch (type)
    {
    case SQL_SHORT: out = load<int16_t>(data); return true;
    case SQL_LONG: out = load<int32_t>(data); return true;
    case SQL_INT64: out = load<int64_t>(data); return true;
    default: return false;
    }
}

template <class T>
bool getInteger(const std::string& sql, int n, const char* data, bool isNull, short type,
                short scale, T& value)
{
    int64_t v = 0;
    if (!readInteger(data, type, scale, v))
    {
        if (isInteger(type))
            throw WrongType(contextOf("Get", sql), "Column " + std::to_string(n) +
                                     " holds decimals; read it as a double.");
        wrongColumnType(contextOf("Get", sql), n, "an integer", type);
    }
    if (isNull)
        return true;
    // The value must fit the target; e.g. INTEGER 40000 read into int16_t throws.
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw LogicException(contextOf("Get", sql), "The value " + std::to_string(v) + " of column " +
                                      std::to_string(n) + " does not fit the target type.");
    value = static_cast<T>(v);
    return false;
}
} // namespace

bool StatementImpl::Get(int n, int16_t& value) const
{
    bool isNull;
    const char* data = columnData(n, "Get", isNull);
    const VarInfo& c = mColumns[static_cast<size_t>(n - 1)];
    return getInteger(mSql, n, data, isNull, c.type, c.scale, value);
}

bool StatementImpl::Get(int n, int32_t& value) const
{
    bool isNull;
    const char* data = columnData(n, "Get", isNull);
    const VarInfo& c = mColumns[static_cast<size_t>(n - 1)];
    return getInteger(mSql, n, data, isNull, c.type, c.scale, value);
}

bool StatementImpl::Get(int n, int64_t& value) const
{
    bool isNull;
    const char* data = columnData(n, "Get", isNull);
    const VarInfo& c = mColumns[static_cast<size_t>(n - 1)];
    return getInteger(mSql, n, data, isNull, c.type, c.scale, value);
}

bool StatementImpl::GetScaled(int n, int64_t& value) const
{
    bool isNull;
    const char* data = columnData(n, "GetScaled", isNull);
    const VarInfo& c = mColumns[static_cast<size_t>(n - 1)];
    int64_t v = 0;
    // Scale 0 is passed so the raw stored value comes back; e.g. NUMERIC 12.34 with scale -2 gives
    // 1234, and ColumnScale gives the 2.
    if (!readInteger(data, c.type, 0, v))
        wrongColumnType(context("GetScaled"), n, "a scaled integer", c.type);
    if (isNull)
        return true;
    value = v;
    return false;
}

bool StatementImpl::Get(int n, double& value) const
{
    bool isNull;
    const char* data = columnData(n, "Get", isNull);
    const VarInfo& c = mColumns[static_cast<size_t>(n - 1)];
    double v = 0;
    switch (c.type)
    {
    case SQL_SHORT: v = load<int16_t>(data); break;
    case SQL_LONG: v = load<int32_t>(data); break;
    // An int64 above 2^53 in magnitude may be rounded on its way to double.
    case SQL_INT64: v = static_cast<double>(load<int64_t>(data)); break;
    case SQL_FLOAT: v = load<float>(data); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: v = load<double>(data); break;
    default: wrongColumnType(context("Get"), n, "a number", c.type);
    }
    if (isNull)
        return true;
    if (isInteger(c.type) && c.scale < 0)
        v /= static_cast<double>(Pow10[std::min(-c.scale, 18)]);
    value = v;
    return false;
}

bool StatementImpl::Get(int n, bool& value) const
{
    bool isNull;
    const char* data = columnData(n, "Get", isNull);
    const VarInfo& c = mColumns[static_cast<size_t>(n - 1)];
    if (c.type != SQL_BOOLEAN)
        wrongColumnType(context("Get"), n, "a boolean", c.type);
    if (isNull)
        return true;
    // Any stored value other than FB_FALSE reads as true.
    value = load<FB_BOOLEAN>(data) != FB_FALSE;
    return false;
}

bool StatementImpl::Get(int n, float& value) const
{
    double v = 0;
    // Get(double) already checks the type, reports NULL and applies any scale; only the float
    // range is left to check.
    if (Get(n, v))
        return true;
    if (std::isfinite(v) && std::fabs(v) > FLT_MAX)
        throw LogicException(context("Get"), "The value of column " + std::to_string(n) +
                                                 " does not fit a FLOAT.");
    value = static_cast<float>(v);
    return false;
}

bool StatementImpl::Get(int n, Date& value) const
{
    bool isNull;
    const char* data = columnData(n, "Get", isNull);
    const VarInfo& c = mColumns[static_cast<size_t>(n - 1)];
    if (c.type != SQL_TYPE_DATE && c.type != SQL_TIMESTAMP)
        wrongColumnType(context("Get"), n, "a date", c.type);
    if (isNull)
        return true;
    // A TIMESTAMP column read as a date keeps only its date part.
    const ISC_DATE d = c.type == SQL_TYPE_DATE ? load<ISC_DATE>(data)
                                               : load<ISC_TIMESTAMP>(data).timestamp_date;
    value.SetDate(d - IscDateOffset);
    return false;
}

bool StatementImpl::Get(int n, Time& value) const
{
    bool isNull;
    const char* data = columnData(n, "Get", isNull);
    const VarInfo& c = mColumns[static_cast<size_t>(n - 1)];
    if (c.type != SQL_TYPE_TIME && c.type != SQL_TIMESTAMP)
        wrongColumnType(context("Get"), n, "a time", c.type);
    if (isNull)
        return true;
    // A TIMESTAMP column read as a time keeps only its time part.
    const ISC_TIME t = c.type == SQL_TYPE_TIME ? load<ISC_TIME>(data)
                                               : load<ISC_TIMESTAMP>(data).timestamp_time;
    value.SetTime(static_cast<int>(t));
    return false;
}

bool StatementImpl::Get(int n, Timestamp& value) const
{
    bool isNull;
    const char* data = columnData(n, "Get", isNull);
    const VarInfo& c = mColumns[static_cast<size_t>(n - 1)];
    if (c.type != SQL_TIMESTAMP && c.type != SQL_TYPE_DATE)
        wrongColumnType(context("Get"), n, "a timestamp", c.type);
    if (isNull)
        return true;
    if (c.type == SQL_TYPE_DATE)
    {
        // A DATE column read as a timestamp gets midnight as its time.
        value.SetDate(load<ISC_DATE>(data) - IscDateOffset);
        value.SetTime(0);
    }
    else
    {
        const ISC_TIMESTAMP ts = load<ISC_TIMESTAMP>(data);
        value.SetDate(ts.timestamp_date - IscDateOffset);
        value.SetTime(static_cast<int>(ts.timestamp_time));
    }
    return false;
}

bool StatementImpl::Get(int n, Blob& value) const
{
    bool isNull;
    const char* data = columnData(n, "Get", isNull);
    const VarInfo& c = mColumns[static_cast<size_t>(n - 1)];
    if (c.type != SQL_BLOB)
        wrongColumnType(context("Get"), n, "a blob", c.type);
    if (isNull)
        return true;
    // An empty Blob handle gets a new blob on the statement's database and transaction; a handle
    // already set is reused and pointed at this column's id.
    if (!value)
        value = BlobFactory(mDatabase, mTransaction);
    static_cast<BlobImpl*>(value.intf())->AssignId(load<ISC_QUAD>(data));
    return false;
}

} // namespace detail

Statement StatementFactory(const Database& db, const Transaction& tr)
{
    // Both handles must be set and the transaction must belong to this very database, so the
    // statement's two sides agree.
    if (!db || !tr)
        throw LogicException("StatementFactory", "The database or transaction handle is empty.");
    if (tr->DatabasePtr() != db)
        throw LogicException("StatementFactory", "The transaction belongs to another database.");
    return Statement(new detail::StatementImpl(db, tr));
}

} // namespace IBPP
