#pragma once

#include "engine/ProcessorMap.h"

#include <cstdint>

#include <wx/string.h>

class FileLoader;
class Progress;
class ProjectSettings;
class wxTreeCtrl;

// The record loop of a CSV or fixed-width run: every record of the file becomes an
// InputRecord of the file's record node (the first child of the input tree's root),
// field i going to the node's i-th child when that child is mapped, and is handed to
// the node's processor. Each returns the number of records the processor handled
// successfully. Every record read moves the progress, handled or not, so that Cancel
// is noticed even while every record fails; a Cancel throws StopImportException with
// an empty message. Whatever a processor, a record or the settings throw passes
// through. A read that stops before the end of the file (bytes that do not decode, a
// read error, a quote never closed) ends the loop like the end of the file; when
// stoppedBy is given it then receives the reader's account of what stopped it (it is
// left empty after a complete read), since such a run has not seen every record.
// When read is given it receives the number of records read for the record node,
// handled or not (0 when the node has no processor): what the run expects to have
// imported, whatever the file held when it was analysed.

// Opens the project's "input_file" as fixed-width text with its markers, start
// offset and record length, and runs importFlatRecords.
int32_t importFixedWidthFile(const wxTreeCtrl& tree, const ProjectSettings& settings,
                             const ProcessorMap& processors, Progress* progress,
                             wxString* stoppedBy = nullptr, int32_t* read = nullptr);
// Opens the project's "input_file" as CSV with its delimiter, qualifier and
// separator, and runs importFlatRecords.
int32_t importCsvFile(const wxTreeCtrl& tree, const ProjectSettings& settings,
                      const ProcessorMap& processors, Progress* progress,
                      wxString* stoppedBy = nullptr, int32_t* read = nullptr);
// The loop over an opened (or failed) reader. 0 without reading when the reader is
// not open, the tree is empty, or the record node is not mapped or has no
// processor. The first record is dropped when it holds the column names. progress
// may be null.
int32_t importFlatRecords(FileLoader& reader, const wxTreeCtrl& tree,
                          const ProjectSettings& settings, const ProcessorMap& processors,
                          Progress* progress, wxString* stoppedBy = nullptr,
                          int32_t* read = nullptr);
