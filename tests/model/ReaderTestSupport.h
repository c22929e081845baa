// Small fixtures for the input file readers: files written byte for byte, and a
// reader's whole output as UTF-8 texts so that expectations read plainly.
#pragma once

#include "TestHarness.h"
#include "model/FileLoader.h"

#include <fstream>
#include <string>
#include <vector>

namespace reader_test
{
using Records = std::vector<std::vector<std::string>>;

// Block sizes that put a boundary at every position of a short file, and the default.
inline const std::vector<size_t>& blockSizes()
{
    static const std::vector<size_t> sizes = {1, 2, 3, 5, 7, FileLoader::defaultBlockSize};
    return sizes;
}

inline std::string writeFile(const std::string& bytes, const std::string& name = "input.txt")
{
    std::string path = testing_support::makeTempDir("reader") + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Reads every record; a decoding warning is collected, not shown.
inline Records readAll(FileLoader& reader, std::vector<wxString>* warnings = nullptr)
{
    reader.setWarningHandler([warnings](const wxString& message) {
        if (warnings)
            warnings->push_back(message);
        else
            ADD_FAILURE() << "unexpected warning: " << message.utf8_string();
    });
    Records result;
    FileLoader::Record record;
    while (reader.readRecord(record))
    {
        std::vector<std::string> fields;
        for (const wxString& field : record)
            fields.push_back(field.utf8_string());
        result.push_back(fields);
    }
    EXPECT_TRUE(record.empty());
    return result;
}
} // namespace reader_test
