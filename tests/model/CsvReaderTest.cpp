// The CSV reader: fields, qualifiers, separators and character sets, each case read
// with block boundaries at every position of the file.
#include "MessageBoxCapture.h"
#include "ReaderTestSupport.h"
#include "model/CSV.h"

#include <wx/log.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

using namespace reader_test;

namespace
{
// One case of the table: the raw bytes, the delimiter, qualifier and separator strings handed to
// the CSV constructor, and the records a full read must yield. With an empty separator, line ends
// are found in the data (CR LF, LF and CR all end a record). The character set defaults to UTF-8,
// so only cases about other sets name one.
struct CsvCase
{
    const char* name;
    // A std::string, so cases can hold zero bytes; those cases construct it with an explicit
    // length, because a bare literal would end at the first zero.
    std::string bytes;
    const char* delimiter;
    const char* qualifier;
    const char* separator;
    Records expected;
    const char* charset = "UTF-8";
};

const std::vector<CsvCase>& csvCases()
{
    // A function-local static, built once on first use. In the rows: a qualifier only counts at
    // the very start of a field; one not followed by a delimiter or line end is kept as text; two
    // line ends at the end give one extra record holding one empty field; an empty file and a file
    // holding only a byte-order mark give no records; and a given separator replaces line-end
    // detection, so "\n" becomes field text ("c\nx").
    static const std::vector<CsvCase> cases = {
        {"plain", "a,b,c\n1,2,3\n", ",", "\"", "", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"last line without line end", "a,b\nc,d", ",", "\"", "", {{"a", "b"}, {"c", "d"}}},
        {"two line ends at the end", "a\n\n", ",", "\"", "", {{"a"}, {""}}},
        {"empty file", "", ",", "\"", "", {}},
        {"CR LF, LF and CR detected", "a\r\nb\nc\rd\r\n", ",", "\"", "",
         {{"a"}, {"b"}, {"c"}, {"d"}}},
        {"doubled qualifier", "'He said ''hi''',2\n", ",", "'", "", {{"He said 'hi'", "2"}}},
        {"lone qualifier inside", "'a'b',c\n", ",", "'", "", {{"a'b", "c"}}},
        {"qualifier not at field start", "x'y',z\n", ",", "'", "", {{"x'y'", "z"}}},
        {"blank before qualifier", "a, 'b'\n", ",", "'", "", {{"a", " 'b'"}}},
        {"line break and delimiter inside qualifiers", "\"x\r\ny,z\",2\n3,4\n", ",", "\"", "",
         {{"x\r\ny,z", "2"}, {"3", "4"}}},
        {"qualified fields at end of file", "\"a\",\"b\"", ",", "\"", "", {{"a", "b"}}},
        {"empty qualified field", "\"\",x\n", ",", "\"", "", {{"", "x"}}},
        {"two delimiters", ",,\n", ",", "\"", "", {{"", "", ""}}},
        {"field counts vary", "a,b,c\nd\n,e\n", ",", "\"", "", {{"a", "b", "c"}, {"d"}, {"", "e"}}},
        {"empty delimiter", "a,b\nc\n", "", "\"", "", {{"a,b"}, {"c"}}},
        {"no qualifier", "\"a,b\"\n", ",", "", "", {{"\"a", "b\""}}},
        {"given separator and long delimiter", "a::b||c\nx::d||", "::", "\"", "||",
         {{"a", "b"}, {"c\nx", "d"}}},
        {"given separator after qualifier", "\"a|\"|b||", "|", "\"", "||", {{"a|", "b"}}},
        {"UTF-8 characters of every length", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80,\xC3\xBC\n",
         ",", "\"", "", {{"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xBC"}}},
        {"byte-order mark", "\xEF\xBB\xBFid,name\n1,x\n", ",", "\"", "",
         {{"id", "name"}, {"1", "x"}}},
        {"only a byte-order mark", "\xEF\xBB\xBF", ",", "\"", "", {}},
        {"ISO-8859-1", "caf\xE9,\xFC\n", ",", "\"", "", {{"caf\xC3\xA9", "\xC3\xBC"}}, "ISO-8859-1"},
        {"ISO-8859-1 keeps EF BB BF", "\xEF\xBB\xBFx\n", ",", "\"", "",
         {{"\xC3\xAF\xC2\xBB\xC2\xBFx"}}, "ISO-8859-1"},
        {"CP1252", "\x80,x\n", ",", "\"", "", {{"\xE2\x82\xAC", "x"}}, "CP1252"},
        {"a zero byte stays in its field, qualified or not",
         std::string("1,A\0B\n\"C\0D\",E\0\n", 15), ",", "\"", "",
         {{"1", std::string("A\0B", 3)}, {std::string("C\0D", 3), std::string("E\0", 2)}}},
        {"ISO-8859-1 zero byte", std::string("\0\xE9\n", 3), ",", "\"", "",
         {{std::string("\0\xC3\xA9", 3)}}, "ISO-8859-1"},
        {"UTF-16LE through the toolkit", std::string("a\0,\0\x3D\xD8\x00\xDE\n\0", 10), ",",
         "\"", "", {{"a", "\xF0\x9F\x98\x80"}}, "UTF-16LE"},
    };
    return cases;
}
} // namespace

TEST(CsvReader, CasesAtEveryBlockBoundary)
{
    for (const CsvCase& c : csvCases())
        for (size_t blockSize : blockSizes())
        {
            // The trace puts the case name and block size on any failure, since every case is read
            // many times.
            SCOPED_TRACE(std::string(c.name) + ", block size " + std::to_string(blockSize));
            CSV reader(wxString::FromUTF8(writeFile(c.bytes)), c.charset, c.delimiter,
                       c.qualifier, c.separator);
            ASSERT_TRUE(reader.isOpened());
            // The block size is set before the first readRecord, so the first block read already
            // has that size.
            reader.setBlockSize(blockSize);
            EXPECT_EQ(c.expected, readAll(reader));
            // Reaching the end of the file is not a failure.
            EXPECT_FALSE(reader.hasFailed());
        }
}

TEST(CsvReader, SplitsAtTheDefaultBlockBoundary)
{
    // CR at the last byte of the first block, LF at the first of the second; then a
    // two-byte character whose bytes straddle the next boundary.
    std::string first(1023, 'x');
    // These sizes assume blocks of 1024 bytes. The 1023 x's put the CR at offset 1023, the last
    // byte of the first block, and the LF at 1024; the 1022 y's end at offset 2046, so the
    // two-byte character's bytes sit at 2047 and 2048, on either side of the next boundary.
    std::string second(1022, 'y');
    std::string bytes = first + "\r\n" + second + "\xC3\xA9\n";
    CSV reader(wxString::FromUTF8(writeFile(bytes)), "UTF-8", ",", "\"", "");
    // The split CR LF pair still ends just one record, with no empty record between the two.
    EXPECT_EQ((Records{{first}, {second + "\xC3\xA9"}}), readAll(reader));
}

TEST(CsvReader, LongQualifiedFieldOverManyBlocks)
{
    // A field far longer than a block, with doubled qualifiers and line breaks, is
    // scanned on from where each block left it.
    std::string raw, expected;
    // 20000 repetitions of 7 raw bytes give a 140000-byte field. Each doubled qualifier becomes
    // one, and the line end and comma inside stay field text.
    for (int i = 0; i < 20000; ++i)
    {
        raw += "ab\"\"c\n,";
        expected += "ab\"c\n,";
    }
    // The qualifier closes the field before ",2" and the CR LF; the last record "3,4" has no line
    // end.
    std::string bytes = "1,\"" + raw + "\",2\r\n3,4";
    CSV reader(wxString::FromUTF8(writeFile(bytes)), "UTF-8", ",", "\"", "");
    EXPECT_EQ((Records{{"1", expected, "2"}, {"3", "4"}}), readAll(reader));
}

TEST(CsvReader, InvalidBytesAreReportedAtTheirOffset)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* charset;
        Records delivered;
        int64_t offset;
    };
    // The offset is that of the first byte that cannot be decoded: in "a,b\nc\xFF" the first
    // record takes 4 bytes and c is at 4, so the bad byte is at 5. For a character cut off by the
    // end of the file, the offset is where that character starts (3 in "ab\n"). Only records
    // before the one holding the bad byte are delivered.
    const std::vector<Case> cases = {
        {"invalid UTF-8 byte", "a,b\nc\xFF,d\ne,f\n", "UTF-8", {{"a", "b"}}, 5},
        {"overlong UTF-8", "a\n\xC0\xAF\n", "UTF-8", {{"a"}}, 2},
        {"UTF-8 surrogate", "a\nb\xED\xA0\x80\n", "UTF-8", {{"a"}}, 3},
        {"character cut by the end of the file", "ab\n\xE2\x82", "UTF-8", {{"ab"}}, 3},
        {"byte without a character in CP1252", "x\n\x81\n", "CP1252", {{"x"}}, 2},
    };
    for (const Case& c : cases)
        for (size_t blockSize : blockSizes())
        {
            SCOPED_TRACE(std::string(c.name) + ", block size " + std::to_string(blockSize));
            CSV reader(wxString::FromUTF8(writeFile(c.bytes)), c.charset, ",", "\"", "");
            reader.setBlockSize(blockSize);
            std::vector<wxString> warnings;
            // readAll is given a vector to collect the warnings, so the single warning can be
            // counted and its text checked.
            EXPECT_EQ(c.delivered, readAll(reader, &warnings));
            EXPECT_TRUE(reader.hasFailed());
            EXPECT_EQ(c.offset, reader.getFailureOffset());
            ASSERT_EQ(1u, warnings.size());
            EXPECT_TRUE(warnings[0].StartsWith(
                wxString::Format("Failed to convert data at offset %lld.\n", (long long)c.offset)));
            EXPECT_TRUE(warnings[0].Contains(wxString(c.charset) + " encoding"));
            // A further read after the failure returns false and adds no second warning.
            FileLoader::Record record;
            EXPECT_FALSE(reader.readRecord(record));  // the pass stays ended, unwarned
            EXPECT_EQ(1u, warnings.size());
        }
}

// Without a warnings vector, the warning appears as a message box. wxTEST_DIALOG runs the read
// while expecting that dialog, and CaptureMessageBox records its caption, text and style.
TEST(CsvReader, DecodingWarningIsAMessageBox)
{
    CSV reader(wxString::FromUTF8(writeFile("ok\n\xFE\n")), "UTF-8", ",", "\"", "");
    FileLoader::Record record;
    ASSERT_TRUE(reader.readRecord(record));
    bool more = true;
    ShownMessageBox box;
    wxTEST_DIALOG(more = reader.readRecord(record), CaptureMessageBox(box));
    EXPECT_FALSE(more);
    EXPECT_EQ("Warning", box.caption);
    // "ok\n" takes 3 bytes, so the byte that cannot be decoded is at offset 3.
    EXPECT_TRUE(box.message.StartsWith("Failed to convert data at offset 3.\n"));
    EXPECT_TRUE(box.style & wxICON_EXCLAMATION);
    EXPECT_TRUE(box.style & wxOK);
}

TEST(CsvReader, MissingFileIsNotOpened)
{
    // wxLogNull silences wx logging while it is in scope, so the failed open of the missing file
    // logs nothing.
    wxLogNull quiet;
    CSV reader(wxString::FromUTF8(testing_support::makeTempDir() + "/none.csv"), "UTF-8", ",",
               "\"", "");
    EXPECT_FALSE(reader.isOpened());
    EXPECT_EQ(0, reader.getFileSize());
}

TEST(CsvReader, SizeAndPosition)
{
    CSV reader(wxString::FromUTF8(writeFile("a,b\n")), "UTF-8", ",", "\"", "");
    // tell gives the byte position after the records read: 0 before the first read and 4 after
    // reading "a,b\n".
    EXPECT_EQ(4, reader.getFileSize());
    EXPECT_EQ(0, reader.tell());
    FileLoader::Record record;
    ASSERT_TRUE(reader.readRecord(record));
    EXPECT_EQ(4, reader.tell());
}

// A pass that stops before the end of the file says what stopped it and where, so
// that a run can tell the user instead of taking the records read for the whole file.
// The record named is a data record, counted as the runs count them: from the one
// after the line of column names when the file has one, and not by lines, which a
// qualified field may span.
TEST(CsvReader, APassThatStopsEarlyNamesWhatStoppedIt)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool namesFirst;
        Records delivered;
        FileLoader::Failure failure;
        int64_t record;
        const char* described;
    };
    // Record numbers count data records. Without a names line the first line is record 1, so an
    // unclosed quote on the second line is record 2; with one, the same line is data record 1, and
    // the names line itself is 0. In the last case "ID,NAME\n" takes 8 bytes and the record
    // spanning three lines takes 10, so "2,\"" puts the bad byte at 21, in data record 2.
    const std::vector<Case> cases = {
        {"a quote never closed folds no lines into one field",
         "ID,NAME\n1,\"Ada\n2,Brian\n3,Cleo\n", false, {{"ID", "NAME"}},
         FileLoader::Failure::unclosedQuote, 2,
         "The text qualifier that opens a field in data record 2 of the file is never closed."},
        {"the same after a line of column names", "ID,NAME\n1,\"Ada\n2,Brian\n3,Cleo\n", true,
         {{"ID", "NAME"}}, FileLoader::Failure::unclosedQuote, 1,
         "The text qualifier that opens a field in data record 1 of the file is never closed."},
        {"a quote never closed in the first record", "a,\"bc\nd,e\n", false, {},
         FileLoader::Failure::unclosedQuote, 1, "in data record 1 of the file"},
        {"a quote never closed in the line of column names", "a,\"bc\nd,e\n", true, {},
         FileLoader::Failure::unclosedQuote, 0,
         "The text qualifier that opens a field in the line of column names is never closed."},
        {"a quote never closed after a closed one", "\"a\",b\n\"c", false, {{"a", "b"}},
         FileLoader::Failure::unclosedQuote, 2, "in data record 2 of the file"},
        {"bytes that are not UTF-8", "a,b\nc,d\ne\xFF,f\ng,h\n", false, {{"a", "b"}, {"c", "d"}},
         FileLoader::Failure::undecodable, 3,
         "The byte at offset 9 (in data record 3 of the file) is not text in the character set "
         "UTF-8."},
        {"bytes that are not UTF-8 on line 5, in data record 2", "ID,NAME\n1,\"A\nB\nC\"\n2,\"\xFF\"\n",
         true, {{"ID", "NAME"}, {"1", "A\nB\nC"}}, FileLoader::Failure::undecodable, 2,
         "The byte at offset 21 (in data record 2 of the file) is not text in the character set "
         "UTF-8."},
    };
    for (const Case& c : cases)
        for (size_t blockSize : blockSizes())
        {
            SCOPED_TRACE(std::string(c.name) + ", block size " + std::to_string(blockSize));
            CSV reader(wxString::FromUTF8(writeFile(c.bytes)), "UTF-8", ",", "\"", "");
            // This setting changes only how records are numbered in the failure report: the names
            // line is still delivered, as the expected records show.
            reader.setNamesInFirstRecord(c.namesFirst);
            reader.setBlockSize(blockSize);
            std::vector<wxString> warnings;
            EXPECT_EQ(c.delivered, readAll(reader, &warnings));
            EXPECT_TRUE(reader.hasFailed());
            EXPECT_EQ(c.failure, reader.getFailure());
            EXPECT_EQ(c.record, reader.getFailureRecord());
            EXPECT_TRUE(reader.describeFailure().Contains(wxString::FromUTF8(c.described)))
                << reader.describeFailure();
            // Every pass, whatever stopped it, warns exactly once.
            EXPECT_EQ(1u, warnings.size());
        }
}

TEST(CsvReader, AReadErrorIsNotTheEndOfTheFile)
{
    // Enough lines that the reading goes on well past what the C library has buffered.
    std::string bytes;
    // 4000 short lines make a file large enough that, after the first record, later records still
    // need reads from the descriptor.
    for (int i = 0; i < 4000; ++i)
        bytes += std::to_string(i) + ",x\n";
    const std::string path = writeFile(bytes);
    CSV reader(wxString::FromUTF8(path), "UTF-8", ",", "\"", "");
    FileLoader::Record record;
    ASSERT_TRUE(reader.readRecord(record));

    // The reader's descriptor now refers to a folder: every further read fails.
    int readerFd = -1;
    // Finds the reader's descriptor by looking for the link in Linux's /proc/self/fd that points
    // at the file.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == std::filesystem::path(path))
            readerFd = std::stoi(entry.path().filename().string());
    }
    ASSERT_GE(readerFd, 0);
    const int folder = open(testing_support::makeTempDir("folder").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    // dup2 puts the folder in place of the reader's descriptor, keeping its number, so every later
    // read from it fails with EISDIR.
    ASSERT_EQ(readerFd, dup2(folder, readerFd));
    close(folder);

    std::vector<wxString> warnings;
    const Records rest = readAll(reader, &warnings);
    // Fewer than the 3999 records that remain after the first read are delivered, so the pass
    // stopped early.
    EXPECT_LT(rest.size(), 3999u);
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_EQ(FileLoader::Failure::readError, reader.getFailure());
    // The first record was read before the swap, and rest.size() records after it, so the record
    // that failed to read is rest.size() + 2.
    EXPECT_EQ(int64_t(rest.size()) + 2, reader.getFailureRecord());
    EXPECT_TRUE(reader.describeFailure().Contains(std::strerror(EISDIR))) << reader.describeFailure();
    ASSERT_EQ(1u, warnings.size());
    // The warning starts with the same text that describeFailure gives.
    EXPECT_TRUE(warnings[0].StartsWith(reader.describeFailure()));
}

TEST(CsvReader, AFileCutWhileItIsReadIsNotRead)
{
    // Far more than the C library buffers, so that the cut is met by a read.
    std::string bytes;
    // 50000 lines of two bytes make 100000 bytes; cutting the file to 50000 bytes leaves the first
    // 25000 lines.
    for (int i = 0; i < 50000; ++i)
        bytes += std::to_string(i % 10) + "\n";
    const std::string path = writeFile(bytes);
    CSV reader(wxString::FromUTF8(path), "UTF-8", ",", "\"", "");
    FileLoader::Record record;
    ASSERT_TRUE(reader.readRecord(record));
    // Cutting after the first record means the reader meets the shorter file partway through a
    // pass that began at the full size.
    std::filesystem::resize_file(path, 50000);

    std::vector<wxString> warnings;
    const Records rest = readAll(reader, &warnings);
    EXPECT_EQ(24999u, rest.size());  // every line of the 50000 bytes that remain
    EXPECT_TRUE(reader.hasFailed());
    EXPECT_EQ(FileLoader::Failure::readError, reader.getFailure());
    EXPECT_EQ(50000, reader.getFailureOffset());
    // One record was read before the cut and 24999 after it, making 25000; the first record beyond
    // them is 25001. The message names the 100000 bytes the file held when the pass began.
    EXPECT_EQ(25001, reader.getFailureRecord());
    EXPECT_TRUE(reader.describeFailure().Contains("before the 100000 bytes"))
        << reader.describeFailure();
}
