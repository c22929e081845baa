// Throughput of the CSV reader, the hot path of every CSV run: a generated file of
// 1,000,000 lines of 5 columns is read through `CSV` in UTF-8 and in ISO-8859-1,
// beside `wc -l` over the same file in the same run as the reference.
#include "bench_support.h"

#include "model/CSV.h"

#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

double timeWc(const std::string& path)
{
    std::string command = "wc -l < '" + path + "' > /dev/null";
    return medianSeconds([&] {
        if (std::system(command.c_str()) != 0)
        {
            std::fprintf(stderr, "wc failed\n");
            std::exit(2);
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

    double wc = timeWc(path);  // also brings the file into the page cache
    std::printf("input: %d lines, %.1f MB; medians of %d runs\n", lineCount, megabytes, runs);
    std::printf("%-24s %8.3f s %9.1f MB/s\n", "wc -l", wc, megabytes / wc);
    for (const char* charset : {"UTF-8", "ISO-8859-1"})
    {
        double t = timeReader(path, charset);
        std::printf("%-24s %8.3f s %9.1f MB/s  ratio to wc -l: %.3f\n",
                    (std::string("CSV ") + charset).c_str(), t, megabytes / t, wc / t);
    }
    std::filesystem::remove(path);
    return 0;
}
