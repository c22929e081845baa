// Input character sets under the names users type, Firebird's own spellings among
// them: real bytes of each code page read back as the right letters, and names no
// converter knows refused with a message instead of read as ISO-8859-1.
#include "NamedPipe.h"
#include "ReaderTestSupport.h"

#include "model/CSV.h"
#include "model/CharsetNames.h"
#include "model/FlatFile.h"
#include "model/InputRefusal.h"

#include <wx/log.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace reader_test;

TEST(InputCharset, NamesInEverySpellingReadTheRightLetters)
{
    struct Case
    {
        const char* name;
        std::string bytes;     // one field in the code page
        const char* expected;  // as UTF-8
    };
    const Case cases[] = {
        {"WIN1250", "\x8A\x9A\xE8\xF8", "Šščř"},
        {"win1250", "\x8A\x9A\xE8\xF8", "Šščř"},
        {"CP1250", "\x8A\x9A\xE8\xF8", "Šščř"},
        {"WIN1252", "\x80\xE8", "€è"},
        {"WIN1251", "\xC0\xFF", "Ая"},
        {"ISO8859_2", "\xA9\xB9\xE8", "Ššč"},
        {" iso8859_2 ", "\xA9\xB9\xE8", "Ššč"},
        {"ISO-8859-2", "\xA9\xB9\xE8", "Ššč"},
        {"ISO8859_15", "\xA4", "€"},
        {"DOS866", "\x80\xE8", "Аш"},
        {"DOS850", "\xE8\x82", "Þé"},
        {"DOS437", "\xE8\x82", "Φé"},
        {"DOS852", "\xE7\xA7", "šž"},
        {"KOI8R", "\xE8", "Х"},
        // The database's names of the East Asian character sets; "\x95\\" puts a
        // backslash in the second byte of a Shift-JIS character.
        {"SJIS_0208", "\x93\xFA\x96\x7B\x95\\", "日本表"},
        {"EUCJ_0208", "\xC6\xFC\xCB\xDC", "日本"},
        {"BIG_5", "\xA4\xA4\xA4\xE5", "中文"},
        {"GB_2312", "\xD6\xD0\xCE\xC4", "中文"},
        {"KSC_5601", "\xC7\xD1\xB1\xB9", "한국"},
        {"UTF8", "\xC4\x8D", "č"},
        {"UNICODE_FSS", "\xC4\x8D", "č"},
        {"utf-8", "\xC4\x8D", "č"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(isKnownInputCharset(c.name));
        EXPECT_EQ("", inputCharsetRefusal(c.name).utf8_string());
        const wxString path = wxString::FromUTF8(writeFile(c.bytes + "\n"));
        CSV csv(path, c.name, ",", "\"", "");
        EXPECT_EQ((Records{{c.expected}}), readAll(csv));
        FlatFile flat(path, c.name, {}, 0, 0);
        EXPECT_EQ((Records{{c.expected}}), readAll(flat));
    }
}

TEST(InputCharset, UnknownNamesAreRefusedAndDecodeNothing)
{
    for (const char* name : {"WIN9999", "WIN1299", "LATIN99", "ISO8859_", "DOS", "DOS999", "NONE",
                             "", "FOO", "CYRL", "GB18030_0208"})
    {
        SCOPED_TRACE(std::string("'") + name + "'");
        EXPECT_FALSE(isKnownInputCharset(name));
        const wxString refusal = inputCharsetRefusal(name);
        EXPECT_TRUE(refusal.Contains(wxString("\"") + name + "\"")) << refusal;
        EXPECT_TRUE(refusal.Contains("WIN1250")) << "a spelling that is known: " << refusal;
        // Should a reader meet such a name anyway, it reads nothing rather than the
        // wrong letters.
        CSV reader(wxString::FromUTF8(writeFile("abc\n")), name, ",", "\"", "");
        std::vector<wxString> warnings;
        EXPECT_EQ(Records{}, readAll(reader, &warnings));
        EXPECT_TRUE(reader.hasFailed());
        EXPECT_EQ(1u, warnings.size());
    }
}

TEST(InputRefusal, OnlyRegularFilesAreOpened)
{
    wxLogNull quiet;
    const std::string dir = testing_support::makeTempDir("kinds");
    const std::string regular = writeFile("a,b\n", "regular.csv");
    std::filesystem::create_symlink(regular, dir + "/link.csv");
    testing_support::NamedPipe pipe(dir + "/pipe.csv");
    struct Case
    {
        const char* name;
        std::string path;
        bool refused;
    };
    const Case cases[] = {
        {"regular file", regular, false},
        {"symbolic link to a regular file", dir + "/link.csv", false},
        {"missing file (the reader reports it)", dir + "/none.csv", false},
        {"named pipe", pipe.path(), true},
        {"folder", dir, true},
        {"device", "/dev/null", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = wxString::FromUTF8(c.path);
        const wxString refusal = nonRegularFileRefusal(path);
        EXPECT_EQ(c.refused, !refusal.empty()) << refusal;
        if (c.refused)
        {
            EXPECT_TRUE(refusal.Contains("\"" + path + "\"")) << refusal;
            CSV csv(path, "UTF-8", ",", "\"", "");
            EXPECT_FALSE(csv.isOpened());
            FlatFile flat(path, "UTF-8", {}, 0, 0);
            EXPECT_FALSE(flat.isOpened());
        }
    }
    EXPECT_FALSE(pipe.wasOpened()) << "no reader opened the pipe";
}

// A check by name before an open by name can be answered by one file and the open by
// another. Here a second thread keeps putting a named pipe and a regular file in turn
// under one name; while the pipe is there it holds it open for writing, so that
// opening the pipe never waits, and it closes it as the file comes back, so that a
// reader of the pipe meets its end. Whatever the reader met, it read the whole
// regular file or opened nothing: never the pipe.
TEST(InputRefusal, APipeSwappedInAfterAnyCheckIsNotRead)
{
    wxLogNull quiet;
    const std::string dir = testing_support::makeTempDir("swap");
    const std::string regular = writeFile("a,b\n", "regular.csv");
    const std::string target = dir + "/in.csv";
    ASSERT_EQ(0, link(regular.c_str(), target.c_str()));
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        int writer = -1;
        for (int round = 0; !stop; ++round)
        {
            const std::string file = dir + "/file" + std::to_string(round);
            const std::string pipe = dir + "/pipe" + std::to_string(round);
            if (link(regular.c_str(), file.c_str()) != 0 || rename(file.c_str(), target.c_str()) != 0)
                break;
            if (writer >= 0)
                close(writer);
            if (mkfifo(pipe.c_str(), 0600) != 0)
                break;
            writer = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
            if (writer < 0 || rename(pipe.c_str(), target.c_str()) != 0)
                break;
        }
        if (writer >= 0)
            close(writer);
    });
    int opened = 0;
    for (int i = 0; i < 3000; ++i)
    {
        CSV reader(wxString::FromUTF8(target), "UTF-8", ",", "\"", "");
        if (!reader.isOpened())
            continue;
        ++opened;
        ASSERT_EQ((Records{{"a", "b"}}), readAll(reader)) << "attempt " << i;
    }
    stop = true;
    swapper.join();
    EXPECT_GT(opened, 0);
}
