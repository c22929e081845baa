#pragma once

#include <wx/string.h>

#include <memory>

class CSV;
class FlatFile;
class ProjectSettings;

// The readers of a project's CSV or fixed-width input file, opened with the
// project's parsing settings (whether the first record holds the column names
// included); the analysis and the runs read the file through the same ones.
// Missing or malformed settings throw FRError; a file that cannot be opened gives a
// reader that is not open.

// path as fixed-width text: "file_charset", the markers, "first_record_offset", and
// "flat_rec_len" when "fixed_record_lenght" is on (else one record per line).
std::unique_ptr<FlatFile> openFixedWidthReader(const ProjectSettings& settings,
                                               const wxString& path);
// path as CSV: "file_charset", delimiter, qualifier and record separator.
std::unique_ptr<CSV> openCsvReader(const ProjectSettings& settings, const wxString& path);
