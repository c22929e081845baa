#include "model/RecordFit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{
std::vector<wxString> typesOf(const std::vector<const char*>& names)
{
    return std::vector<wxString>(names.begin(), names.end());
}
} // namespace

// The engine's own figures for these tables, from its refusals ("new record size of
// 72056 bytes is too big"): the bytes counted are never fewer, so a table said to fit
// is made.
TEST(RecordFitTest, CountsNoFewerBytesThanTheEngine)
{
    const struct
    {
        std::vector<const char*> types;
        int bytesPerCharacter;
        uint32_t engines;
    } cases[] = {
        {{"integer", "varchar(7000)", "varchar(6000)", "varchar(5000)", "varchar(10)"}, 4, 72056},
        {{"varchar(16382)", "varchar(16383)", "varchar(32765)"}, 1, 65541},
        {{"varchar(16383)", "varchar(16382)", "varchar(32765)", "integer"}, 1, 65548},
        {{"varchar(32765)", "varchar(32762)"}, 1, 65536},
        {{"date", "varchar(8191)", "timestamp", "varchar(8191)", "bigint", "varchar(1)",
          "double precision", "decimal(18,2)", "time", "blob sub_type text"},
         4, 65600},
        {{"date", "varchar(8191)", "timestamp", "varchar(8191)", "bigint", "varchar(5)",
          "double precision", "decimal(18,2)", "time", "blob sub_type text", "integer",
          "varchar(1)"},
         4, 65626},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.engines);
        EXPECT_GE(RecordFit::mostBytes(typesOf(c.types), c.bytesPerCharacter), c.engines);
    }
}

// Only as many texts as the record needs become text BLOBs, the longest first, and
// never one in the key, which a BLOB cannot be; what fits, or has nothing left to give,
// stays as it was.
TEST(RecordFitTest, TheLongestTextsOutsideTheKeyBecomeTextBlobsUntilTheRecordFits)
{
    const char* blob = "blob sub_type text";
    const struct
    {
        const char* name;
        std::vector<const char*> types;
        std::vector<bool> inKey;
        int bytesPerCharacter;
        std::vector<const char*> fitted;
    } cases[] = {
        {"fits at the limit", {"varchar(32765)", "varchar(32761)"}, {}, 1,
         {"varchar(32765)", "varchar(32761)"}},
        {"one byte over", {"varchar(32765)", "varchar(32762)"}, {}, 1,
         {blob, "varchar(32762)"}},
        {"the longest only", {"integer", "varchar(8000)", "varchar(8191)", "varchar(8100)"}, {}, 4,
         {"integer", "varchar(8000)", blob, "varchar(8100)"}},
        {"two must go", {"varchar(8000)", "varchar(8150)", "varchar(8100)", "varchar(8191)"}, {}, 4,
         {"varchar(8000)", blob, "varchar(8100)", blob}},
        {"the key stays", {"varchar(8191)", "varchar(8000)", "varchar(8100)"}, {true, false, false},
         4, {"varchar(8191)", "varchar(8000)", blob}},
        {"nothing left to give", {"varchar(8191)", "varchar(8191)", "varchar(8191)"},
         {true, true, true}, 4, {"varchar(8191)", "varchar(8191)", "varchar(8191)"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<wxString> types = typesOf(c.types);
        RecordFit::fit(types, c.inKey, c.bytesPerCharacter);
        EXPECT_EQ(typesOf(c.fitted), types);
        if (c.inKey.empty())
        {
            EXPECT_LE(RecordFit::mostBytes(types, c.bytesPerCharacter), 65535u);
        }
    }
}

// Many texts of one length: the fewest that make the record fit go, in column order; a
// table with more columns than any record holds is left for the engine to refuse.
TEST(RecordFitTest, ManyColumnsGiveTheFewestOrNone)
{
    // 1,000 VARCHAR(30) of UTF8, 122 bytes each: 122,128 bytes, less 114 a BLOB.
    std::vector<wxString> texts(1000, "varchar(30)");
    RecordFit::fit(texts, {}, 4);
    EXPECT_EQ(497, std::count(texts.begin(), texts.end(), wxString("blob sub_type text")));
    EXPECT_EQ("blob sub_type text", texts[496]);
    EXPECT_EQ("varchar(30)", texts[497]);
    EXPECT_LE(RecordFit::mostBytes(texts, 4), 65535u);

    std::vector<wxString> tooMany(20000, "integer");
    tooMany.push_back("varchar(8191)");
    const std::vector<wxString> asMade = tooMany;
    RecordFit::fit(tooMany, {}, 4);
    EXPECT_EQ(asMade, tooMany);
}
