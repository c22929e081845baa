#include "model/XmlLoader.h"

#include "model/RegularFile.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Bytes handed to expat at a time while nothing is left over from the last call.
constexpr size_t minimumBuffer = size_t(1) << 20;
// Bytes asked of the stream at a time (as many as the toolkit's loader asks for), so
// that a monitored stream shows progress as often as before.
constexpr size_t streamPiece = size_t(16) << 10;
// expat takes buffer sizes as int.
constexpr size_t largestBuffer = size_t(1) << 30;

wxString fromUtf8(const char* text, size_t length)
{
    // expat hands over well-formed UTF-8 only.
    return wxString::FromUTF8Unchecked(text, length);
}

wxString fromUtf8(const char* text)
{
    return text ? fromUtf8(text, std::strlen(text)) : wxString();
}

// The characters the toolkit's loader counts as white space (XML's own).
template <class Char>
bool isXmlBlank(Char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool whiteOnly(const std::string& text)
{
    for (char c : text)
    {
        if (!isXmlBlank(c))
            return false;
    }
    return true;
}

bool whiteOnly(const wxString& text)
{
    for (const wxChar* p = text.wx_str(), *end = p + text.length(); p != end; ++p)
    {
        if (!isXmlBlank(*p))
            return false;
    }
    return true;
}

// Builds the node tree from expat's events. Character data arrives in pieces (each
// line end, reference and buffer boundary starts a new one): the pieces of one run of
// text are gathered in one string and become one node when the run ends, at the next
// markup, so a text costs time in proportion to its length.
class TreeBuilder
{
public:
    TreeBuilder(XML_Parser parser, bool keepWhitespace, int depthLimit, const wxString& fileName)
        : parser(parser), keepWhitespace(keepWhitespace), depthLimit(depthLimit),
          fileName(fileName), document(new wxXmlNode(wxXML_DOCUMENT_NODE, wxString()))
    {
        open.push_back(Open{document.get(), nullptr, false, false});
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_SetCharacterDataHandler(parser, onText);
        XML_SetCdataSectionHandler(parser, onCdataStart, onCdataEnd);
        XML_SetCommentHandler(parser, onComment);
        XML_SetProcessingInstructionHandler(parser, onInstruction);
        XML_SetXmlDeclHandler(parser, onDeclaration);
        XML_SetStartDoctypeDeclHandler(parser, onDoctype);
        XML_SetEntityDeclHandler(parser, onEntityDeclaration);
        XML_SetSkippedEntityHandler(parser, onSkippedEntity);
        XML_SetDefaultHandlerExpand(parser, onOther);
        XML_SetUnknownEncodingHandler(parser, onUnknownEncoding, nullptr);
        // Never reads an external DTD or parameter entity (no reader is set for
        // external entities either).
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    }

    bool isRefused() const { return !refusal.empty(); }
    const wxString& getRefusal() const { return refusal; }
    // The bytes handed to expat that no event has covered yet: the start of a token
    // that goes on in the next buffer.
    size_t pendingBytes(size_t handed) const
    {
        return handed > consumed ? handed - consumed : 0;
    }

    // Hands the built tree, version, encoding and document type to target.
    void finish(wxXmlDocument& target)
    {
        target.SetDocumentNode(document.release());
        target.SetVersion(version.empty() ? wxString("1.0") : version);
        target.SetFileEncoding(encoding.empty() ? wxString("UTF-8") : encoding);
        target.SetDoctype(doctype);
    }

private:
    struct Open
    {
        wxXmlNode* node;
        wxXmlNode* lastChild;
        bool hasElements = false;    // a child element has started
        bool hasBlankText = false;   // a text made only of white space was kept
    };

    static TreeBuilder& of(void* data) { return *static_cast<TreeBuilder*>(data); }

    // Events after a refusal are the rest of the buffer being let go: nothing more is
    // built.
    bool accept()
    {
        if (!refusal.empty())
            return false;
        consumed = size_t(XML_GetCurrentByteIndex(parser) + XML_GetCurrentByteCount(parser));
        return true;
    }

    int line() const { return int(XML_GetCurrentLineNumber(parser)); }

    void append(wxXmlNode* node)
    {
        Open& parent = open.back();
        parent.node->InsertChildAfter(node, parent.lastChild);
        parent.lastChild = node;
    }

    // Ends the run of text before a piece of markup. Without keepWhitespace, a text
    // made only of white space is dropped between elements (indentation), but kept in
    // an element that has no child element (so far): there it is the element's value.
    void flushText()
    {
        if (text.empty())
            return;
        bool keep = true;
        if (!keepWhitespace && whiteOnly(text))
        {
            Open& parent = open.back();
            keep = !parent.hasElements;
            parent.hasBlankText = parent.hasBlankText || keep;
        }
        if (keep)
            append(new wxXmlNode(wxXML_TEXT_NODE, "text", fromUtf8(text.data(), text.size()),
                                 textLine));
        text.clear();
    }

    // A child element starts in the innermost open element: the texts of white space
    // kept in it so far turn out to lie between elements, and go.
    void startChildElement()
    {
        Open& parent = open.back();
        if (parent.hasBlankText)
        {
            wxXmlNode* previous = nullptr;
            for (wxXmlNode* child = parent.node->GetChildren(); child;)
            {
                wxXmlNode* next = child->GetNext();
                if (child->GetType() == wxXML_TEXT_NODE && whiteOnly(child->GetContent()))
                {
                    if (previous)
                        previous->SetNext(next);
                    else
                        parent.node->SetChildren(next);
                    child->SetNext(nullptr);
                    delete child;
                }
                else
                    previous = child;
                child = next;
            }
            parent.lastChild = previous;
            parent.hasBlankText = false;
        }
        parent.hasElements = true;
    }

    void refuse(const wxString& why)
    {
        refusal = why;
        XML_StopParser(parser, XML_FALSE);
    }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        TreeBuilder& b = of(data);
        if (!b.accept())
            return;
        b.flushText();
        // open holds the document node besides the open elements.
        if (int(b.open.size()) > b.depthLimit)
        {
            b.refuse(wxString::Format(
                _("The XML file \"%s\" nests its elements more than %d levels deep. "
                  "Files nested so deeply are not loaded."),
                b.fileName, b.depthLimit));
            return;
        }
        b.startChildElement();
        wxXmlNode* element = new wxXmlNode(wxXML_ELEMENT_NODE, fromUtf8(name), wxString(), b.line());
        // Linked here rather than added one by one, which would walk the list each time.
        wxXmlAttribute* first = nullptr;
        wxXmlAttribute* last = nullptr;
        for (const XML_Char** a = attributes; *a; a += 2)
        {
            wxXmlAttribute* attribute = new wxXmlAttribute(fromUtf8(a[0]), fromUtf8(a[1]));
            if (last)
                last->SetNext(attribute);
            else
                first = attribute;
            last = attribute;
        }
        element->SetAttributes(first);
        b.append(element);
        b.open.push_back(Open{element, nullptr, false, false});
    }

    static void XMLCALL onEnd(void* data, const XML_Char*)
    {
        TreeBuilder& b = of(data);
        if (!b.accept())
            return;
        b.flushText();
        b.open.pop_back();
    }

    static void XMLCALL onText(void* data, const XML_Char* s, int length)
    {
        TreeBuilder& b = of(data);
        if (!b.accept())
            return;
        if (b.text.empty() && !b.inCdata)
            b.textLine = b.line();
        b.text.append(s, size_t(length));
    }

    static void XMLCALL onCdataStart(void* data)
    {
        TreeBuilder& b = of(data);
        if (!b.accept())
            return;
        b.flushText();
        b.inCdata = true;
        b.textLine = b.line();
    }

    static void XMLCALL onCdataEnd(void* data)
    {
        TreeBuilder& b = of(data);
        if (!b.accept())
            return;
        // Kept even when empty or blank, as the toolkit does.
        b.append(new wxXmlNode(wxXML_CDATA_SECTION_NODE, "cdata",
                               fromUtf8(b.text.data(), b.text.size()), b.textLine));
        b.text.clear();
        b.inCdata = false;
    }

    static void XMLCALL onComment(void* data, const XML_Char* comment)
    {
        TreeBuilder& b = of(data);
        if (!b.accept())
            return;
        b.flushText();
        b.append(new wxXmlNode(wxXML_COMMENT_NODE, "comment", fromUtf8(comment), b.line()));
    }

    static void XMLCALL onInstruction(void* data, const XML_Char* target, const XML_Char* content)
    {
        TreeBuilder& b = of(data);
        if (!b.accept())
            return;
        b.flushText();
        b.append(new wxXmlNode(wxXML_PI_NODE, fromUtf8(target), fromUtf8(content), b.line()));
    }

    static void XMLCALL onDeclaration(void* data, const XML_Char* version,
                                      const XML_Char* encoding, int)
    {
        TreeBuilder& b = of(data);
        if (!b.accept())
            return;
        b.version = fromUtf8(version);
        b.encoding = fromUtf8(encoding);
    }

    static void XMLCALL onDoctype(void* data, const XML_Char* name, const XML_Char* systemId,
                                  const XML_Char* publicId, int)
    {
        TreeBuilder& b = of(data);
        if (!b.accept())
            return;
        b.doctype = wxXmlDoctype(fromUtf8(name), fromUtf8(systemId), fromUtf8(publicId));
    }

    static void XMLCALL onEntityDeclaration(void* data, const XML_Char* name, int, const XML_Char*,
                                            int, const XML_Char*, const XML_Char*,
                                            const XML_Char*, const XML_Char*)
    {
        TreeBuilder& b = of(data);
        if (!b.accept())
            return;
        b.refuse(wxString::Format(
            _("The XML file \"%s\" declares the entity \"%s\". Files that declare entities "
              "are not loaded."),
            b.fileName, fromUtf8(name)));
    }

    // A reference to an entity the file does not declare, which an external DTD (never
    // read) might: left out, its text would silently be missing.
    static void XMLCALL onSkippedEntity(void* data, const XML_Char* name, int)
    {
        TreeBuilder& b = of(data);
        if (!b.accept())
            return;
        b.refuse(wxString::Format(
            _("The XML file \"%s\" refers to the entity \"%s\", which it does not declare "
              "itself. Entities declared outside the file are not read."),
            b.fileName, fromUtf8(name)));
    }

    // Markup nobody else handles (declarations, white space outside the root element):
    // only its position is noted.
    static void XMLCALL onOther(void* data, const XML_Char*, int)
    {
        of(data).accept();
    }

    // A single-byte character set that expat does not know itself, mapped through the
    // toolkit's converter; bytes it cannot convert to one character are invalid.
    static int XMLCALL onUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
    {
        wxLogNull quiet;  // an unknown name ends as expat's "unknown encoding"
        wxCSConv converter(fromUtf8(name));
        if (!converter.IsOk())
            return XML_STATUS_ERROR;
        info->map[0] = 0;
        for (int byte = 1; byte < 256; ++byte)
        {
            const char in = char(byte);
            wchar_t out[4] = {0, 0, 0, 0};
            const size_t length = converter.ToWChar(out, 4, &in, 1);
            info->map[byte] = length == 1 ? int(out[0]) : -1;
        }
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    }

    XML_Parser parser;
    bool keepWhitespace;
    int depthLimit;
    wxString fileName;
    // Owned until finish: a failed load deletes what was built, never deeper than the
    // limit.
    std::unique_ptr<wxXmlNode> document;
    std::vector<Open> open;
    std::string text;
    int textLine = 0;
    bool inCdata = false;
    size_t consumed = 0;
    wxString refusal;
    wxString version;
    wxString encoding;
    wxXmlDoctype doctype;
};

struct ParserFree
{
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
}  // namespace

XmlLoader::XmlLoader(Options options, int depthLimit) : options(options), depthLimit(depthLimit)
{
}

bool XmlLoader::loadFile(const wxString& path, wxXmlDocument& document)
{
    std::unique_ptr<wxFFileInputStream> stream;
    {
        // The message below says it in the program's own words.
        wxLogNull quiet;
        if (FILE* opened = openRegularFile(path))
            stream = std::make_unique<wxFFileInputStream>(opened);  // which closes it
    }
    if (!stream || !stream->IsOk())
    {
        result = Result::unreadable;
        message = wxString::Format(_("The file \"%s\" cannot be read."), path);
        return false;
    }
    return loadStream(*stream, path, document);
}

bool XmlLoader::loadStream(wxInputStream& stream, const wxString& fileName,
                           wxXmlDocument& document)
{
    result = Result::loaded;
    message.clear();
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser)
        throw std::bad_alloc();
    TreeBuilder builder(parser.get(), options == keepWhitespace, depthLimit, fileName);

    // expat 2.5 scans a token that goes on past its buffer again with every buffer
    // that follows: while one is pending, each buffer is twice its length, so the
    // scans add up to a few times the token's length, however long it is.
    size_t handed = 0;
    for (bool last = false; !last;)
    {
        const size_t wanted =
            std::min(largestBuffer, std::max(minimumBuffer, 2 * builder.pendingBytes(handed)));
        char* buffer = static_cast<char*>(XML_GetBuffer(parser.get(), int(wanted)));
        if (!buffer)
        {
            // A token of a gigabyte or more, or no memory left for the next buffer.
            result = Result::unreadable;
            message = wxString::Format(
                _("The XML file \"%s\" cannot be loaded: there is not enough memory."), fileName);
            return false;
        }
        size_t filled = 0;
        while (filled < wanted)
        {
            const size_t got =
                stream.Read(buffer + filled, std::min(streamPiece, wanted - filled)).LastRead();
            if (got == 0)
            {
                if (stream.GetLastError() != wxSTREAM_NO_ERROR
                    && stream.GetLastError() != wxSTREAM_EOF)
                {
                    result = Result::unreadable;
                    message = wxString::Format(_("The file \"%s\" cannot be read."), fileName);
                    return false;
                }
                last = true;
                break;
            }
            filled += got;
        }
        if (XML_ParseBuffer(parser.get(), int(filled), last) != XML_STATUS_OK)
        {
            if (builder.isRefused())
            {
                result = Result::refused;
                message = builder.getRefusal();
            }
            else
            {
                result = Result::malformed;
                message = wxString::Format(
                    _("The XML file \"%s\" cannot be read: %s at line %d, column %d."), fileName,
                    fromUtf8(XML_ErrorString(XML_GetErrorCode(parser.get()))),
                    int(XML_GetCurrentLineNumber(parser.get())),
                    int(XML_GetCurrentColumnNumber(parser.get())) + 1);
            }
            return false;
        }
        handed += filled;
    }
    builder.finish(document);
    return true;
}

wxString xmlElementText(const wxXmlNode& element)
{
    const wxXmlNode* first = element.GetChildren();
    // The usual leaf: one text.
    if (first && !first->GetNext())
    {
        const wxXmlNodeType type = first->GetType();
        return type == wxXML_TEXT_NODE || type == wxXML_CDATA_SECTION_NODE ? first->GetContent()
                                                                           : wxString();
    }
    bool hasElements = false;
    for (const wxXmlNode* child = first; child && !hasElements; child = child->GetNext())
        hasElements = child->GetType() == wxXML_ELEMENT_NODE;
    wxString text;
    for (const wxXmlNode* child = first; child; child = child->GetNext())
    {
        const wxXmlNodeType type = child->GetType();
        if (type == wxXML_CDATA_SECTION_NODE
            || (type == wxXML_TEXT_NODE && !(hasElements && whiteOnly(child->GetContent()))))
        {
            text += child->GetContent();
        }
    }
    return text;
}
