/*
 * Builds the readers of flat input files, fixed-width and delimited, from a project's settings as
 * they stand at call time; the caller owns the returned reader. Both take their character set from
 * "file_charset" and learn whether the first record holds names.
 */
#include "model/ProjectReaders.h"

#include "model/CSV.h"
#include "model/FlatFile.h"
#include "model/ProjectSettings.h"

std::unique_ptr<FlatFile> openFixedWidthReader(const ProjectSettings& settings,
                                               const wxString& path)
{
    // With "fixed_record_lenght" off, any stored "flat_rec_len" is ignored and 0 is passed.
    const int32_t recordLength = settings.getSettingBool("fixed_record_lenght")
                                     ? settings.getSettingNumber("flat_rec_len")
                                     : 0;
    const int64_t startOffset = settings.getSettingNumber("first_record_offset");
    auto reader = std::make_unique<FlatFile>(path, settings.getSetting("file_charset"),
                                             settings.fixedWidthMarkers(), startOffset,
                                             recordLength);
    reader->setNamesInFirstRecord(settings.firstLineHasNames());
    return reader;
}

std::unique_ptr<CSV> openCsvReader(const ProjectSettings& settings, const wxString& path)
{
    const wxString separator = settings.recordSeparator();
    const wxString qualifier = settings.textQualifier();
    const wxString delimiter = settings.csvDelimiter();
    // Delimiter, qualifier and record separator come from their own settings accessors.
    auto reader = std::make_unique<CSV>(path, settings.getSetting("file_charset"), delimiter,
                                        qualifier, separator);
    reader->setNamesInFirstRecord(settings.firstLineHasNames());
    return reader;
}
