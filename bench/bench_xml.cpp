// Cost of loading XML whose texts or attributes are huge, through the program's XML
// loader, beside reading the same file's bytes in the same run: the loader's time must
// grow in proportion to the size (the 64 MB rows about four times the 16 MB ones). For
// contrast, the toolkit's own loader (wxXmlDocument::Load) on much smaller elements,
// whose time grows with the square of the size; and both on an ordinary file of many
// small records, where they should be alike.
//
// Usage: bench_xml [megabytes]   (default 16: rows for that size and four times it)
#include "bench_support.h"

#include "model/XmlLoader.h"

#include <wx/init.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int runs = 3;

// One element holding a text of size bytes, or one empty element with an attribute of
// that size.
std::string writeInput(const std::string& dir, long size, bool attribute)
{
    const std::string path =
        dir + "/" + (attribute ? "attribute" : "element") + std::to_string(size) + ".xml";
    std::ofstream out(path, std::ios::binary);
    std::string body(size_t(size), 'x');
    for (size_t i = 0; i < body.size(); i += 97)
        body[i] = char('a' + i % 26);
    if (attribute)
        out << "<?xml version=\"1.0\"?>\n<r><e v=\"" << body << "\"/></r>\n";
    else
        out << "<?xml version=\"1.0\"?>\n<r><e>" << body << "</e></r>\n";
    return path;
}

// Records as an export from a database gives them, with attributes, indented.
std::string writeRecords(const std::string& dir, int records)
{
    const std::string path = dir + "/records.xml";
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\"?>\n<orders>\n";
    for (int i = 0; i < records; ++i)
        out << "  <order id=\"" << i << "\" state=\"open\">\n    <name>Customer " << i
            << "</name>\n    <amount>" << i % 1000 << ".25</amount>\n    <date>2024-01-02</date>\n"
            << "  </order>\n";
    out << "</orders>\n";
    return path;
}

double readBytes(const std::string& path)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        bench::Stopwatch watch;
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (bytes.str().empty())
            std::exit(2);
        times.push_back(watch.seconds());
    }
    return bench::median(times);
}

// Checks what was loaded, so that a loader that skips the work shows.
void check(const wxXmlDocument& document, long size, bool attribute)
{
    if (size == 0)  // the records file
    {
        if (!document.GetRoot() || document.GetRoot()->GetName() != "orders")
            std::exit(2);
        return;
    }
    const wxXmlNode* e = document.GetRoot() ? document.GetRoot()->GetChildren() : nullptr;
    const size_t length = !e ? 0
                          : attribute ? e->GetAttribute("v").length()
                                      : e->GetNodeContent().length();
    if (length != size_t(size))
    {
        std::fprintf(stderr, "loaded %zu characters, %ld expected\n", length, size);
        std::exit(2);
    }
}

double loadWithLoader(const std::string& path, long size, bool attribute)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        wxXmlDocument document;
        bench::Stopwatch watch;
        XmlLoader loader;
        if (!loader.loadFile(wxString::FromUTF8(path), document))
        {
            std::fprintf(stderr, "%s\n", loader.getMessage().utf8_str().data());
            std::exit(2);
        }
        times.push_back(watch.seconds());
        check(document, size, attribute);
    }
    return bench::median(times);
}

double loadWithToolkit(const std::string& path, long size)
{
    wxXmlDocument document;
    bench::Stopwatch watch;
    if (!document.Load(wxString::FromUTF8(path)))
        std::exit(2);
    const double seconds = watch.seconds();
    check(document, size, false);
    return seconds;
}
} // namespace

int main(int argc, char** argv)
{
    const long megabytes = bench::countArg(argc, argv, 1, 16);
    bench::installAssertHandler();
    wxInitializer wx;
    if (!wx.IsOk())
        return 2;
    const std::string dir = bench::makeDir("xml");

    std::printf("medians of %d runs; load / read: the loader's time over reading the bytes\n",
                runs);
    std::printf("%-28s %10s %10s %10s %12s\n", "input", "read s", "load s", "load/read",
                "load MB/s");
    for (bool attribute : {false, true})
    {
        for (long mb : {megabytes, 4 * megabytes})
        {
            const long size = mb << 20;
            const std::string path = writeInput(dir, size, attribute);
            const double read = readBytes(path);
            const double load = loadWithLoader(path, size, attribute);
            const std::string label =
                std::to_string(mb) + " MB " + (attribute ? "attribute" : "element text");
            std::printf("%-28s %10.3f %10.3f %10.1f %12.1f\n", label.c_str(), read, load,
                        load / read, double(mb) / load);
            std::remove(path.c_str());
        }
    }

    // An ordinary file of many small records: the loader beside the toolkit's.
    {
        const std::string path = writeRecords(dir, 125000);
        const double read = readBytes(path);
        const double load = loadWithLoader(path, 0, false);
        const double toolkit = loadWithToolkit(path, 0);
        const double mb = double(std::ifstream(path, std::ios::binary | std::ios::ate).tellg()) / (1 << 20);
        std::printf("%-28s %10.3f %10.3f %10.1f %12.1f\n", "records file", read, load, load / read,
                    mb / load);
        std::printf("%-28s %10.3f %10.3f %10.1f %12.1f   (loader / toolkit: %.2f)\n",
                    "records file, toolkit", read, toolkit, toolkit / read, mb / toolkit,
                    load / toolkit);
        std::remove(path.c_str());
    }

    // The toolkit's loader, once each: one and two megabytes are enough to see its time
    // quadruple when the size doubles.
    for (long kb : {1024L, 2048L})
    {
        const long size = kb << 10;
        const std::string path = writeInput(dir, size, false);
        const double read = readBytes(path);
        const double load = loadWithToolkit(path, size);
        const std::string label = std::to_string(kb) + " KB element, toolkit";
        std::printf("%-28s %10.3f %10.3f %10.1f %12.1f\n", label.c_str(), read, load,
                    load / read, double(kb) / 1024 / load);
        std::remove(path.c_str());
    }
    return 0;
}
