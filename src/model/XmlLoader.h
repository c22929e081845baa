#pragma once

#include <wx/string.h>

class wxInputStream;
class wxXmlDocument;
class wxXmlNode;

// The one way the program reads XML (the project file and the XML input): builds the
// toolkit's document model (wxXmlDocument, wxXmlNode) with expat, in time linear in
// the size of the file, however long its texts and attributes are. The encoding is
// taken from the document itself (its declaration or byte-order mark; UTF-8 when it
// names none), as the toolkit's own loader does.
//
// It refuses, with a message naming the file, documents that
// - nest elements deeper than a limit (the program's walks over the document and over
//   the input tree made from it recurse once per level),
// - declare entities, or refer to entities declared outside the file: the references
//   would otherwise be lost or expand without bound.
// It never reads another file: an external DTD or entity that a document names is not
// opened. On any failure the target document is left as it was, and nothing deeper
// than the limit is ever built.
//
//     XmlLoader loader(XmlLoader::keepWhitespace);
//     wxXmlDocument document;
//     if (!loader.loadFile(path, document))
//         report(loader.getMessage());
class XmlLoader
{
public:
    enum Options
    {
        // text made only of blanks, tabs and line ends is dropped between elements
        // (indentation); in an element without child elements it is kept, being the
        // element's value
        dropWhitespace = 0,
        keepWhitespace = 1,  // such text is always kept as a text node
    };

    enum class Result
    {
        loaded,
        unreadable,  // the file cannot be opened or read (a cancelled stream included),
                     // or there is no memory for it
        malformed,   // not well-formed XML, or in an encoding that cannot be read
        refused,     // too deep, or declares or uses entities
    };

    // The deepest nesting of elements admitted: the root element is at level 1.
    static constexpr int maxDepth = 1000;

    // depthLimit: the deepest level admitted, maxDepth unless a format adds a few
    // levels of its own around nesting that came from the XML input.
    explicit XmlLoader(Options options = dropWhitespace, int depthLimit = maxDepth);

    // Loads the file at path into document. True when loaded; otherwise document is
    // unchanged and getResult and getMessage tell why.
    bool loadFile(const wxString& path, wxXmlDocument& document);

    // The same from a stream, read to its end in pieces of 16 KB (so a
    // monitored stream can show progress and stop the load with a read error);
    // fileName names the source in the messages.
    bool loadStream(wxInputStream& stream, const wxString& fileName, wxXmlDocument& document);

    Result getResult() const { return result; }
    // A sentence for the user naming the file and the reason; empty after a load.
    wxString getMessage() const { return message; }

private:
    Options options;
    int depthLimit;
    Result result = Result::loaded;
    wxString message;
};

// The value of an element, as the analysis and the runs read it: all of its text and
// CDATA, in document order, with comments and processing instructions left out
// ("a<![CDATA[&]]>b" gives "a&b"). In an element with child elements, texts made only
// of white space lie between them and are no part of it; in a leaf they are its value.
wxString xmlElementText(const wxXmlNode& element);
