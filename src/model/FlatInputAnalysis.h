#pragma once

#include "model/FileLoader.h"
#include "model/InputAnalysis.h"

// Folds a CSV or fixed-width input file into the input tree: a root "CSV import",
// one record node named after the file, and one column node per field, each fed
// every value of its column so that it can suggest a column type. Rows whose number
// of fields differs from the columns found so far are reported (until the user asks
// not to be warned again), and longer rows add columns.
class FlatInputAnalysis : public InputAnalysis
{
public:
    using InputAnalysis::InputAnalysis;

    // Reads the project's "input_file" as fixed-width text with its markers, start
    // offset and record length; path names the record node. Same result as
    // analyzeFlatInput.
    bool analyzeFixedWidthInput(const wxString& path);
    // Reads path as CSV with the project's delimiter, qualifier and separator.
    bool analyzeCsvInput(const wxString& path);
    // Builds the tree from the reader's records. True when at least one data record
    // was read and the user did not cancel (a decoding failure that ends the reading
    // early still gives true); false for a file that cannot be opened ("File error"),
    // an empty file or one with column names only (a warning), or a cancel (the tree
    // keeps what was built so far). The tree is expected to be empty.
    bool analyzeFlatInput(FileLoader& reader, const wxString& path);

    // The node of field (its position in a record) analysed again from the project's
    // input file with the node's options as they are now, under the progress window of
    // the analysis. False when the file cannot be read or the user cancelled: the node
    // keeps what it had.
    bool analyseColumnAgain(size_t field, NodeData& node);

private:
    // Gives take every data record from record (the first, already read) on, with the
    // progress window of the analysis of fileName; false when the user cancelled.
    template <typename Take>
    bool readDataRecords(FileLoader& reader, FileLoader::Record& record,
                         const wxString& fileName, Take take);
    // Shows the inconsistent-lines warning for data row row unless the user asked
    // not to see it again.
    void warnInconsistentRow(int row, size_t values, size_t columns) const;
};

// The user ticked "Do not show this warning again" in the inconsistent-lines
// warning: for the rest of the program's run, whatever project is loaded.
bool& hideInconsistentLinesWarning();
