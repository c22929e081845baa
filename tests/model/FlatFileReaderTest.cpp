// The fixed-width reader: records per line or of a fixed length, cut at markers,
// from a start offset; and positions beyond 2 GiB.
#include "ReaderTestSupport.h"
#include "model/FlatFile.h"

#include <cstdio>

using namespace reader_test;

// Each case runs once for every size from blockSizes(), so records, markers and multibyte
// characters that straddle a read block's edge are all exercised.
TEST(FlatFileReader, CasesAtEveryBlockBoundary)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::set<int> markers;
        // Bytes skipped before the first record, counted before any byte-order mark is dropped.
        int64_t offset;
        // Zero reads one record per line; above zero, records of that many characters with line
        // breaks kept inside.
        int recordLength;
        Records expected;
    };
    // Example: "fixed length drops a short rest" gives 25 bytes at length 10, so two records cut
    // at 4 into 4 and 6 characters, and the 5-byte rest "KLMNO" yields no record.
    const std::vector<Case> cases = {
        {"markers cut a line", "abcdefghijklmno\n", {5, 10}, 0, 0, {{"abcde", "fghij", "klmno"}}},
        {"short line gives fewer fields", "abc\nabcdefg\n", {5, 10}, 0, 0,
         {{"abc"}, {"abcde", "fg"}}},
        {"marker at 0 adds an empty field", "abcdef\n", {0, 3}, 0, 0, {{"", "abc", "def"}}},
        {"marker at the line end", "abc\n", {3}, 0, 0, {{"abc"}}},
        {"empty lines have no fields", "\n\r\nx\r\n", {5}, 0, 0, {{}, {}, {"x"}}},
        {"last line without line end", "ab\ncd", {}, 0, 0, {{"ab"}, {"cd"}}},
        {"lone CR is text", "a\rb\n", {}, 0, 0, {{"a\rb"}}},
        {"markers count characters, not bytes", "\xC3\xA4" "bc\xE2\x82\xAC" "f\n", {2}, 0, 0,
         {{"\xC3\xA4" "b", "c\xE2\x82\xAC" "f"}}},
        {"start offset skips a header", "HDR\nabc\ndef\n", {}, 4, 0, {{"abc"}, {"def"}}},
        {"byte-order mark at offset 0", "\xEF\xBB\xBF" "abcdef\n", {3}, 0, 0, {{"abc", "def"}}},
        {"byte-order mark skipped by the offset", "\xEF\xBB\xBF" "abcdef\n", {3}, 3, 0,
         {{"abc", "def"}}},
        {"fixed length drops a short rest", "0123456789abcdefghijKLMNO", {4}, 0, 10,
         {{"0123", "456789"}, {"abcd", "efghij"}}},
        {"fixed length counts line breaks", "abc\ndefghi\njk", {}, 0, 5, {{"abc\nd"}, {"efghi"}}},
        {"a zero byte is a character", std::string("ab\0cd\n", 6), {2}, 0, 0,
         {{"ab", std::string("\0cd", 3)}}},
        {"fixed length with a zero byte", std::string("a\0bc\0d", 6), {1}, 0, 3,
         {{"a", std::string("\0b", 2)}, {"c", std::string("\0d", 2)}}},
        {"fixed length from an offset", "XXabcdef", {1}, 2, 3, {{"a", "bc"}, {"d", "ef"}}},
    };
    for (const Case& c : cases)
        for (size_t blockSize : blockSizes())
        {
            SCOPED_TRACE(std::string(c.name) + ", block size " + std::to_string(blockSize));
            FlatFile reader(wxString::FromUTF8(writeFile(c.bytes)), "UTF-8", c.markers, c.offset,
                            c.recordLength);
            ASSERT_TRUE(reader.isOpened());
            // Set before readAll so the whole read uses this block size.
            reader.setBlockSize(blockSize);
            EXPECT_EQ(c.expected, readAll(reader));
        }
}

TEST(FlatFileReader, Iso88591Line)
{
    // The bytes are ISO-8859-1 and the expected fields UTF-8; the CR LF ends the line and reaches
    // no field.
    FlatFile reader(wxString::FromUTF8(writeFile("\xE9t\xE9\xFC\r\n")), "ISO-8859-1", {2}, 0, 0);
    EXPECT_EQ((Records{{"\xC3\xA9t", "\xC3\xA9\xC3\xBC"}}), readAll(reader));
}

TEST(FlatFileReader, PositionsBeyondTwoGibibytes)
{
    // A sparse file: 3 GiB of nothing, then two lines and a byte that is not UTF-8.
    const int64_t offset = int64_t(3) << 30;
    std::string path = testing_support::makeTempDir("big") + "/big.txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    // Seeking 3 GiB past the start and writing there leaves a file whose positions need more than
    // 32 bits.
    ASSERT_EQ(0, fseeko(f, static_cast<off_t>(offset), SEEK_SET));
    const char tail[] = "hello\nworld\n\xFF\n";
    std::fwrite(tail, 1, sizeof tail - 1, f);
    std::fclose(f);

    FlatFile reader(wxString::FromUTF8(path), "UTF-8", {}, offset, 0);
    EXPECT_EQ(offset + int64_t(sizeof tail - 1), reader.getFileSize());
    EXPECT_EQ(offset, reader.tell());
    std::vector<wxString> warnings;
    EXPECT_EQ((Records{{"hello"}, {"world"}}), readAll(reader, &warnings));
    EXPECT_TRUE(reader.hasFailed());
    // "hello\n" and "world\n" take 12 bytes, so the 0xFF byte fails at 3221225472 + 12 =
    // 3221225484, the number in the warning.
    EXPECT_EQ(offset + 12, reader.getFailureOffset());
    ASSERT_EQ(1u, warnings.size());
    EXPECT_TRUE(warnings[0].StartsWith("Failed to convert data at offset 3221225484.\n"));
    // After the failure the reader still ends at the end of the file.
    EXPECT_EQ(reader.getFileSize(), reader.tell());
}
