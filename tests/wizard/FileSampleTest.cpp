// The input sample: the byte limit, a character cut at the limit, undecodable bytes,
// offsets and the cutting into fixed-length records.
#include "TestHarness.h"

#include "wizard/FileSample.h"

#include <fstream>
#include <string>

namespace
{
std::string writeFile(const std::string& name, const std::string& bytes)
{
    const std::string path = testing_support::makeTempDir("sample") + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

FileSample read(const std::string& path, const char* charset = "UTF-8", int64_t offset = 0,
                int length = 0)
{
    return readFileSample(wxString::FromUTF8(path), charset, offset, length);
}
} // namespace

TEST(FileSample, EmptyFileAndOffsetPastTheEndGiveAnEmptySample)
{
    const std::string empty = writeFile("empty.csv", "");
    FileSample s = read(empty);
    EXPECT_EQ(FileSample::Status::ok, s.status);
    EXPECT_TRUE(s.text.empty());

    s = read(writeFile("short.txt", "abc"), "UTF-8", 10);
    EXPECT_EQ(FileSample::Status::ok, s.status);
    EXPECT_TRUE(s.text.empty());
}

TEST(FileSample, MissingFileCannotBeOpened)
{
    EXPECT_EQ(FileSample::Status::cannotOpen, read("/nonexistent/input.csv").status);
    EXPECT_EQ(FileSample::Status::cannotOpen, read("").status);
    EXPECT_EQ(FileSample::Status::cannotOpen, read(testing_support::makeTempDir("dir")).status)
        << "a folder is no input file";
}

TEST(FileSample, ReadsAtMostTheLimitAndDropsACharacterCutByIt)
{
    // "é" is two bytes in UTF-8; put one across the 40,000-byte edge.
    std::string bytes(FileSample::maxBytes - 1, 'a');
    bytes += "\xC3\xA9tail";
    FileSample s = read(writeFile("cut.txt", bytes));
    ASSERT_EQ(FileSample::Status::ok, s.status);
    EXPECT_EQ(FileSample::maxBytes - 1, s.text.length()) << "the cut character is dropped";
    EXPECT_EQ(wxString('a', FileSample::maxBytes - 1), s.text);

    // A whole character just inside the limit is kept.
    std::string fits(FileSample::maxBytes - 2, 'a');
    fits += "\xC3\xA9more";
    s = read(writeFile("fits.txt", fits));
    ASSERT_EQ(FileSample::Status::ok, s.status);
    EXPECT_EQ(FileSample::maxBytes - 1, s.text.length());
    EXPECT_EQ(wxUniChar(0xE9), s.text.Last());
}

TEST(FileSample, UndecodableBytesFail)
{
    EXPECT_EQ(FileSample::Status::cannotDecode, read(writeFile("bad3.txt", "\xFF\xFE\xFD")).status)
        << "three bytes that are no UTF-8 fail at once";
    // An invalid byte early in a long file is not a character cut at the edge.
    std::string early = "ab\xFF";
    early += std::string(100, 'x');
    EXPECT_EQ(FileSample::Status::cannotDecode, read(writeFile("early.txt", early)).status);
    // The same bytes read in a single-byte character set are text.
    FileSample latin = read(writeFile("latin.txt", "caf\xE9"), "ISO-8859-1");
    ASSERT_EQ(FileSample::Status::ok, latin.status);
    EXPECT_EQ(wxString::FromUTF8("caf\xC3\xA9"), latin.text);
}

TEST(FileSample, OffsetAndRecordLength)
{
    const std::string path = writeFile("records.txt", "ab\r\ncdefgh");
    FileSample s = read(path, "UTF-8", 0, 5);
    ASSERT_EQ(FileSample::Status::ok, s.status);
    EXPECT_EQ("ab..c\r\ndefgh\r\n", s.text);

    s = read(path, "UTF-8", 4, 4);
    ASSERT_EQ(FileSample::Status::ok, s.status);
    EXPECT_EQ("cdef\r\ngh\r\n", s.text) << "a shorter last record stays shorter";

    s = read(path, "UTF-8", -3, 0);
    EXPECT_EQ("ab\r\ncdefgh", s.text) << "a negative offset reads from the start";
}
