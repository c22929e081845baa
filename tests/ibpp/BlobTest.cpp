// Blobs beyond one segment (64 KB), read whole and in pieces, and blobs whose
// transaction has ended.
#include "TempDatabase.h"
#include "TestHarness.h"
#include "ibpp.h"

using testing_support::TempDatabase;

namespace
{
// Builds the same pseudo-random bytes on every run from a fixed seed, so a mismatch can be
// reproduced; unsigned arithmetic wraps modulo 2^32, and each byte is bits 16 to 23 of the state,
// since the cast to char keeps only the low eight bits of the shifted value.
std::string binaryData(size_t size)
{
    std::string data(size, '\0');
    unsigned x = 12345;
    for (char& c : data)
    {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return data;
}

std::string utf8Text(size_t minSize)
{
    std::string text;
    // Appends whole numbered lines until the text reaches minSize, so the result may be up to one
    // line longer than asked.
    for (int line = 0; text.size() < minSize; ++line)
        text += "Zeile " + std::to_string(line) + ": gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80\n";
    return text;
}
} // namespace

TEST(Blob, LargeTextAndBinaryBlobsRoundTrip)
{
    TempDatabase tdb;
    tdb.run({"create table t (id integer, txt blob sub_type 1, bin blob sub_type 0)"});
    const std::string text = utf8Text(200000);
    const std::string bin = binaryData(300001);   // not a multiple of any segment size
    {
        IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
        tr->Start();
        IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
        st->Prepare("insert into t values (?, ?, ?)");
        IBPP::Blob t = IBPP::BlobFactory(tdb.db(), tr);
        t->Save(text);
        IBPP::Blob b = IBPP::BlobFactory(tdb.db(), tr);
        b->Create();
        b->Write(bin.data(), static_cast<int>(bin.size()));   // split into segments inside
        b->Close();
        st->Set(1, 1);
        st->Set(2, t);
        st->Set(3, b);
        st->Execute();
        tr->Commit();
    }
    // octet_length counts bytes, not characters, so it matches std::string::size of the multi-byte
    // text; both lengths come back as one string to compare at once.
    EXPECT_EQ(tdb.queryText("select cast(octet_length(txt) as varchar(20)) || '/' || "
                            "cast(octet_length(bin) as varchar(20)) from t"),
              std::to_string(text.size()) + "/" + std::to_string(bin.size()));

    IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
    st->Execute("select txt, bin from t");
    ASSERT_TRUE(st->Fetch());
    // Both handles are filled from the fetched row and are read within the same transaction tr.
    IBPP::Blob t, b;
    st->Get(1, t);
    st->Get(2, b);
    std::string loaded;
    t->Load(loaded);
    EXPECT_TRUE(loaded == text) << "text blob differs, size " << loaded.size();
    // Read in odd pieces: every byte arrives once, in order, and 0 marks the end.
    std::string pieces;
    b->Open();
    char buf[1000];
    // With a 1000-byte buffer, the 300001 bytes need at least 301 reads; a result of 0 or less
    // ends the loop.
    for (int got; (got = b->Read(buf, sizeof buf)) > 0;)
    {
        ASSERT_LE(got, 1000);
        pieces.append(buf, static_cast<size_t>(got));
    }
    // A read after the end must keep giving 0, not fail or start over.
    EXPECT_EQ(b->Read(buf, sizeof buf), 0);
    b->Close();
    EXPECT_TRUE(pieces == bin) << "binary blob differs, size " << pieces.size();
    // Load after Close reads the whole blob again from its start.
    b->Load(loaded);
    EXPECT_TRUE(loaded == bin);

    // This blob is only saved and loaded within tr and never put into a row.
    IBPP::Blob empty = IBPP::BlobFactory(tdb.db(), tr);
    empty->Save("");
    empty->Load(loaded);
    EXPECT_EQ(loaded, "");
}

TEST(Blob, BlobOfAnEndedTransactionRaisesInsteadOfCrashing)
{
    TempDatabase tdb;
    tdb.run({"create table t (b blob)"});
    IBPP::Transaction tr = IBPP::TransactionFactory(tdb.db());
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(tdb.db(), tr);
    IBPP::Blob w = IBPP::BlobFactory(tdb.db(), tr);
    w->Save(binaryData(100000));
    st->Prepare("insert into t values (?)");
    st->Set(1, w);
    st->Execute();
    st->Execute("select b from t");
    ASSERT_TRUE(st->Fetch());
    // Two handles to the same column: r is never opened before the commit, while half is opened
    // and read part way.
    IBPP::Blob r;
    st->Get(1, r);
    IBPP::Blob half;
    st->Get(1, half);
    half->Open();
    char buf[100];
    ASSERT_EQ(half->Read(buf, sizeof buf), 100);
    // Committing ends the transaction that owns w, the cursor of st and both read handles.
    tr->Commit();

    std::string data;
    EXPECT_THROW(r->Load(data), IBPP::LogicException);
    EXPECT_THROW(half->Read(buf, sizeof buf), IBPP::LogicException) << "open while it ended";
    EXPECT_THROW(w->Create(), IBPP::LogicException);
    EXPECT_THROW(st->Fetch(), IBPP::LogicException) << "its cursor died with the transaction";
    // Closing a blob whose transaction has ended must not throw, so cleanup code can always close.
    EXPECT_NO_THROW(half->Close());

    // The same transaction started again can read the blob by its id.
    tr->Start();
    // r still holds the blob's id, which is enough to read it in the restarted transaction.
    r->Load(data);
    EXPECT_EQ(data.size(), 100000u);
    tr->Rollback();

    // Released in any order without a transaction: nothing throws.
    tr.clear();
    st.clear();
    r.clear();
}
