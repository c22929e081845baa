// A project file as the wizard saves one, for the tests that run the built program.
#pragma once

#include <map>
#include <string>
#include <vector>

struct StoredColumn
{
    std::string name;    // in the input
    std::string dbName;  // the column it is stored as mapped to
    bool key = false;
};

// Writes to path a project of a CSV file with a header line whose record node is
// "people": every key of a new wizard with these settings changed (an embedded
// database, SYSDBA without a password, comma-delimited, linked by name, unless a
// change says otherwise), and the record node stored as mapped to table with columns.
void writeCsvProject(const std::string& path, const std::map<std::string, std::string>& changes,
                     const std::vector<StoredColumn>& columns, const std::string& table = "PEOPLE");

// Writes to path a project of an XML file, as writeCsvProject does one of a CSV file:
// recordPath names the elements from the root element down to the record element,
// which is stored as mapped to table with columns.
void writeXmlProject(const std::string& path, const std::map<std::string, std::string>& changes,
                     const std::vector<std::string>& recordPath,
                     const std::vector<StoredColumn>& columns, const std::string& table);
