// Throughput of the CSV reader, the hot path of every CSV run: a generated file of
// 1,000,000 lines of 5 columns is read through `CSV` in UTF-8 and in ISO-8859-1. The
// reference, in the same run, is a bare loop doing the same work with nothing else:
// the same block reads, a minimal decoder to wide text, the qualifier rule (a field
// that starts with the qualifier runs to the next single one; a doubled one is one
// character) and the fields stored as wide strings in a reused record. It checks
// nothing and knows the file's delimiter, qualifier and line ends in advance.
#include "bench_support.h"

#include "model/CSV.h"

#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr int lineCount = 1000000;
constexpr int runs = 3;

void printAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                 const wxString& msg)
{
    std::fprintf(stderr, "wx assert %s:%d in %s: %s %s\n", file.utf8_str().data(), line,
                 func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
}

// About 60 bytes a line: a key, a qualified name (some with a comma or a doubled
// qualifier, some with letters outside ASCII), a date, an amount and a text.
void writeInput(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        std::perror(path.c_str());
        std::exit(2);
    }
    static const char* const names[] = {"\"Smith, John\"", "\"M\xC3\xBCller\"",
                                        "\"O\"\"Brien\"", "\"Nguyen\""};
    for (int i = 1; i <= lineCount; ++i)
        std::fprintf(f, "%d,%s,2024-%02d-%02d,%d.%02d,item number %07d text\r\n", i, names[i % 4],
                     i % 12 + 1, i % 28 + 1, i % 100000, i % 100, i);
    std::fclose(f);
}

template <class F>
double medianSeconds(F&& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        const bench::Stopwatch watch;
        run();
        times.push_back(watch.seconds());
    }
    return bench::median(times);
}

// The bare loop over the file; returns the number of records and adds the
// characters of their fields to characters.
long bareLoop(const std::string& path, bool utf8, size_t& characters)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
    {
        std::perror(path.c_str());
        std::exit(2);
    }
    const size_t blockSize = FileLoader::defaultBlockSize;
    std::vector<unsigned char> bytes(blockSize + 4);
    std::vector<wchar_t> wide(blockSize + 4);
    FileLoader::Record record;
    size_t fields = 0;
    std::wstring field;
    long records = 0;
    const auto endField = [&] {
        if (fields < record.size())
            record[fields].assign(field.data(), field.size());
        else
            record.emplace_back(field.data(), field.size());
        ++fields;
        field.clear();
    };
    const auto endRecord = [&] {
        endField();
        if (fields != 5)
        {
            std::fprintf(stderr, "bare loop: record %ld has %zu fields\n", records + 1, fields);
            std::exit(1);
        }
        for (size_t f = 0; f < fields; ++f)
            characters += record[f].length();
        ++records;
        fields = 0;
    };
    enum class State { fieldStart, plain, quoted, quoteSeen } state = State::fieldStart;
    size_t carried = 0;  // bytes of a character that the block boundary cut
    for (;;)
    {
        const ssize_t n = read(fd, bytes.data() + carried, blockSize);
        if (n <= 0)
            break;
        const size_t total = carried + size_t(n);
        size_t w = 0, i = 0;
        if (utf8)
        {
            while (i < total)
            {
                const unsigned c = bytes[i];
                const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                if (i + len > total)
                    break;
                wchar_t ch = wchar_t(len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07);
                for (size_t k = 1; k < len; ++k)
                    ch = wchar_t((ch << 6) | (bytes[i + k] & 0x3F));
                wide[w++] = ch;
                i += len;
            }
            carried = total - i;
            std::memmove(bytes.data(), bytes.data() + i, carried);
        }
        else
        {
            for (; i < total; ++i)
                wide[w++] = wchar_t(bytes[i]);
            carried = 0;
        }
        for (size_t k = 0; k < w;)
        {
            // Runs of ordinary characters are copied whole.
            if (state == State::plain || state == State::quoted)
            {
                size_t e = k;
                if (state == State::quoted)
                    while (e < w && wide[e] != L'"')
                        ++e;
                else
                    while (e < w && wide[e] != L',' && wide[e] != L'\n' && wide[e] != L'\r')
                        ++e;
                field.append(wide.data() + k, e - k);
                k = e;
                if (k == w)
                    break;
            }
            const wchar_t ch = wide[k++];
            switch (state)
            {
            case State::fieldStart:
                if (ch == L'"')
                {
                    state = State::quoted;
                    break;
                }
                state = State::plain;
                [[fallthrough]];
            case State::plain:
                if (ch == L',')
                {
                    endField();
                    state = State::fieldStart;
                }
                else if (ch == L'\n')
                {
                    endRecord();
                    state = State::fieldStart;
                }
                else if (ch != L'\r')
                    field.push_back(ch);
                break;
            case State::quoted:
                state = State::quoteSeen;  // ch is the qualifier
                break;
            case State::quoteSeen:
                if (ch == L'"')
                {
                    field.push_back(ch);
                    state = State::quoted;
                }
                else if (ch == L',')
                {
                    endField();
                    state = State::fieldStart;
                }
                else if (ch == L'\n')
                {
                    endRecord();
                    state = State::fieldStart;
                }
                else
                    state = State::plain;  // the carriage return before the line feed
                break;
            }
        }
    }
    close(fd);
    if (fields > 0 || !field.empty())
        endRecord();
    return records;
}

double timeBareLoop(const std::string& path, bool utf8)
{
    return medianSeconds([&] {
        size_t characters = 0;
        const long records = bareLoop(path, utf8, characters);
        if (records != lineCount || characters == 0)
        {
            std::fprintf(stderr, "bare loop: %ld records read, %d expected\n", records, lineCount);
            std::exit(1);
        }
    });
}

double timeReader(const std::string& path, const char* charset)
{
    return medianSeconds([&] {
        CSV reader(wxString::FromUTF8(path), charset, ",", "\"", "");
        if (!reader.isOpened())
            std::exit(2);
        FileLoader::Record record;
        long records = 0;
        size_t characters = 0;
        while (reader.readRecord(record))
        {
            ++records;
            if (record.size() != 5)
            {
                std::fprintf(stderr, "record %ld has %zu fields\n", records, record.size());
                std::exit(1);
            }
            for (const wxString& field : record)
                characters += field.length();
        }
        if (records != lineCount || reader.hasFailed() || characters == 0)
        {
            std::fprintf(stderr, "%s: %ld records read, %d expected\n", charset, records,
                         lineCount);
            std::exit(1);
        }
    });
}
} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    wxInitializer init(argc, argv);
    if (!init.IsOk())
    {
        std::fprintf(stderr, "cannot start wxWidgets\n");
        return 2;
    }
    wxSetAssertHandler(printAssert);
    wxLog::SetActiveTarget(new wxLogStderr);

    std::string path = bench::makeDir("reader") + "/bench_reader.csv";
    writeInput(path);
    double megabytes = static_cast<double>(std::filesystem::file_size(path)) / 1e6;

    timeBareLoop(path, true);  // brings the file into the page cache
    std::printf("input: %d lines, %.1f MB, read in blocks of %zu bytes; medians of %d runs\n",
                lineCount, megabytes, FileLoader::defaultBlockSize, runs);
    for (const char* charset : {"UTF-8", "ISO-8859-1"})
    {
        const double bare = timeBareLoop(path, std::string(charset) == "UTF-8");
        const double t = timeReader(path, charset);
        std::printf("%-24s %8.3f s %9.1f MB/s\n", (std::string("bare loop ") + charset).c_str(),
                    bare, megabytes / bare);
        std::printf("%-24s %8.3f s %9.1f MB/s  reader / bare loop: %.2f\n",
                    (std::string("CSV ") + charset).c_str(), t, megabytes / t, t / bare);
    }
    std::filesystem::remove(path);
    return 0;
}
