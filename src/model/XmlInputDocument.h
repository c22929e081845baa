#pragma once

#include "model/FileStamp.h"

#include <wx/xml/xml.h>

class XmlInputAnalysis;
class wxWindow;

// The XML input as the runs read it: the document loaded from the input file, and the
// file's stamp (which file, its size and times) taken just before that load. A run reads
// the file as it is when the run starts: when the stamp no longer matches the file,
// the file is loaded again, by the analysis's own loader with its window, limits and
// messages. The input tree stays as the analysis built it; it holds no pointer into
// the document, so a new document leaves nothing dangling.
class XmlInputDocument
{
public:
    const wxXmlDocument& get() const { return document; }

    // Loads path and folds it into the analysis's tree (the analysis of an applied
    // project): XmlInputAnalysis::analyzeXmlInput.
    bool analyze(XmlInputAnalysis& analysis, const wxString& path);

    // Makes the document hold the file at path as it is now, loading it again unless
    // its stamp matches the one taken for the last load. True when it does; false
    // after the message that a failed load shows (or silently after a cancel), with
    // the document empty: the next call tries again. A path that now names no regular
    // file is refused with the message the applied project gives, before it is opened.
    bool refresh(XmlInputAnalysis& analysis, const wxString& path, wxWindow* messageParent);

private:
    wxXmlDocument document;
    FileStamp stamp;
};
