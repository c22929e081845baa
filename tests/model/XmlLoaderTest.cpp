// The program's XML loader: the documents it builds against those of the toolkit's own
// loader (small cases, encodings, and the XML files this machine ships), the documents
// it refuses (too deep, entities) and why, files it never reads, and texts and
// attributes far longer than its buffers.
#include "TestHarness.h"

#include "model/XmlLoader.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
std::string writeFile(const std::string& dir, const std::string& name, const std::string& bytes)
{
    const std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

struct Loaded
{
    bool ok = false;
    XmlLoader::Result result = XmlLoader::Result::loaded;
    wxString message;
};

Loaded load(const std::string& path, wxXmlDocument& document,
            XmlLoader::Options options = XmlLoader::dropWhitespace,
            int depthLimit = XmlLoader::maxDepth)
{
    XmlLoader loader(options, depthLimit);
    Loaded loaded;
    loaded.ok = loader.loadFile(wxString::FromUTF8(path), document);
    loaded.result = loader.getResult();
    loaded.message = loader.getMessage();
    return loaded;
}

bool whiteOnly(const wxString& text)
{
    return text.find_first_not_of(" \t\r\n") == wxString::npos;
}

// The first difference between two sibling lists and everything below them, or empty.
std::string difference(const wxXmlNode* ours, const wxXmlNode* theirs)
{
    for (; ours || theirs; ours = ours->GetNext(), theirs = theirs->GetNext())
    {
        if (!ours || !theirs)
            return "a node more or less near " + (ours ? ours : theirs)->GetName().utf8_string();
        const std::string where = ours->GetName().utf8_string() + " at line "
                                  + std::to_string(ours->GetLineNumber());
        if (ours->GetType() != theirs->GetType() || ours->GetName() != theirs->GetName())
            return "kind or name of " + where + " vs " + theirs->GetName().utf8_string();
        const wxString& a = ours->GetContent();
        const wxString& b = theirs->GetContent();
        if (a != b)
            return "content of " + where + ": [" + a.Left(60).utf8_string() + "] vs ["
                   + b.Left(60).utf8_string() + "]";
        if (ours->GetType() == wxXML_ELEMENT_NODE && ours->GetLineNumber() != theirs->GetLineNumber())
            return "line of " + where;
        const wxXmlAttribute* x = ours->GetAttributes();
        const wxXmlAttribute* y = theirs->GetAttributes();
        for (; x || y; x = x->GetNext(), y = y->GetNext())
        {
            if (!x || !y || x->GetName() != y->GetName() || x->GetValue() != y->GetValue())
                return "attributes of " + where;
        }
        const std::string below = difference(ours->GetChildren(), theirs->GetChildren());
        if (!below.empty())
            return below;
    }
    return std::string();
}

// What our loader without white space makes of a document that the toolkit loaded with
// it: the texts made only of white space go from every element that has child
// elements (indentation), and stay in the others (a leaf's value). (The toolkit's own
// loader without white space drops them everywhere, and also any white-space piece
// that starts a text: a line end, an indentation, whatever ends at one of its buffers.)
void dropWhitespaceBetweenElements(wxXmlNode* node)
{
    bool hasElements = false;
    for (const wxXmlNode* c = node->GetChildren(); c && !hasElements; c = c->GetNext())
        hasElements = c->GetType() == wxXML_ELEMENT_NODE;
    for (wxXmlNode* c = node->GetChildren(); c;)
    {
        wxXmlNode* next = c->GetNext();
        if (hasElements && c->GetType() == wxXML_TEXT_NODE && whiteOnly(c->GetContent()))
        {
            node->RemoveChild(c);
            delete c;
        }
        else
            dropWhitespaceBetweenElements(c);
        c = next;
    }
}

// Loads path with both loaders; empty when they agree, else what differs. Without
// keepWhitespace ours is held against the toolkit's document with white space, made
// as ours should make it. refused is set when ours refused the file.
std::string compareWithToolkit(const std::string& path, bool keepWhitespace,
                               bool* refused = nullptr)
{
    wxXmlDocument ours, theirs;
    const Loaded loaded = load(path, ours,
                               keepWhitespace ? XmlLoader::keepWhitespace : XmlLoader::dropWhitespace);
    bool toolkit;
    {
        wxLogNull quiet;
        toolkit = theirs.Load(wxString::FromUTF8(path), "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES);
    }
    if (refused)
        *refused = loaded.result == XmlLoader::Result::refused;
    if (!loaded.ok || !toolkit)
    {
        if (loaded.ok == toolkit || loaded.result == XmlLoader::Result::refused)
            return std::string();
        return loaded.ok ? "only ours loads" : "only the toolkit loads: " + loaded.message.utf8_string();
    }
    if (!keepWhitespace)
        dropWhitespaceBetweenElements(theirs.GetDocumentNode());
    if (ours.GetFileEncoding() != theirs.GetFileEncoding())
        return "encoding " + ours.GetFileEncoding().utf8_string() + " vs "
               + theirs.GetFileEncoding().utf8_string();
    if (ours.GetVersion() != theirs.GetVersion())
        return "version";
    if (ours.GetDoctype().GetRootName() != theirs.GetDoctype().GetRootName()
        || ours.GetDoctype().GetSystemId() != theirs.GetDoctype().GetSystemId())
        return "document type";
    return difference(ours.GetDocumentNode(), theirs.GetDocumentNode());
}

// Elements nested depth levels deep, the innermost holding a text.
std::string nested(int depth)
{
    std::string xml;
    xml.reserve(size_t(depth) * 8);
    for (int i = 0; i < depth; ++i)
        xml += "<e>";
    xml += "deepest";
    for (int i = 0; i < depth; ++i)
        xml += "</e>";
    return xml;
}

int depthOf(const wxXmlDocument& document)
{
    int depth = 0;
    for (const wxXmlNode* e = document.GetRoot(); e; e = e->GetChildren())
    {
        if (e->GetType() == wxXML_ELEMENT_NODE)
            ++depth;
    }
    return depth;
}

class XmlLoaderTest : public testing::Test
{
protected:
    void SetUp() override { dir = testing_support::makeTempDir("xml"); }

    // A document loaded before, which a failed load must leave as it was.
    void preload(wxXmlDocument& document)
    {
        ASSERT_TRUE(load(writeFile(dir, "before.xml", "<before/>"), document).ok);
    }

    std::string dir;
};
} // namespace

TEST_F(XmlLoaderTest, SmallDocumentsLoadAsTheToolkitLoadsThem)
{
    const std::string cases[] = {
        "<?xml version='1.0' encoding='UTF-8'?><r a='1' b=\"x&amp;y\"><e>t</e><e/>"
        "<!-- c --><?pi some data?><![CDATA[<raw> & ]]>tail</r>",
        "<r>a<b>x</b>c&lt;d&#233;&#x20AC;</r>",
        "<r>\n  <e> </e>\n  <f>\tx</f>\n  <g>&#32;</g>\n</r>\n",
        "<r>pre<![CDATA[ in ]]>post<![CDATA[]]><![CDATA[  ]]></r>",
        "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r d CDATA 'default'><!-- in DTD -->]><r/>",
        "\xEF\xBB\xBF<r>\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E</r>",
        "<?xml version='1.0' standalone='yes'?><!--before--><?style x?><r/><!--after--><?end?>",
        "<x:r xmlns:x='urn:a' x:a='1'><x:e/></x:r>",
        "<r a='l1\nl2\tt  ' b='&lt;&#10;'/>",
        "<r>a\r\nb\rc</r>",
        "<r><e>1</e>\n<e>2</e><!--x--> <e>3</e></r>",
    };
    int n = 0;
    for (const std::string& xml : cases)
    {
        const std::string path = writeFile(dir, "case" + std::to_string(n++) + ".xml", xml);
        for (bool keep : {false, true})
            EXPECT_EQ("", compareWithToolkit(path, keep)) << xml << " keep " << keep;
    }

    // What the analysis and the record loop read: node kinds and contents.
    wxXmlDocument document;
    ASSERT_TRUE(load(writeFile(dir, "kinds.xml", cases[0]), document).ok);
    const wxXmlNode* root = document.GetRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ("x&y", root->GetAttribute("b"));
    std::vector<std::pair<wxXmlNodeType, std::string>> kinds;
    for (const wxXmlNode* c = root->GetChildren(); c; c = c->GetNext())
        kinds.emplace_back(c->GetType(), (c->GetName() + ":" + c->GetContent()).utf8_string());
    const std::vector<std::pair<wxXmlNodeType, std::string>> expected = {
        {wxXML_ELEMENT_NODE, "e:"}, {wxXML_ELEMENT_NODE, "e:"},
        {wxXML_COMMENT_NODE, "comment: c "}, {wxXML_PI_NODE, "pi:some data"},
        {wxXML_CDATA_SECTION_NODE, "cdata:<raw> & "}, {wxXML_TEXT_NODE, "text:tail"}};
    EXPECT_EQ(expected, kinds);
    EXPECT_EQ("t", root->GetChildren()->GetNodeContent());
    EXPECT_EQ("1.0", document.GetVersion());
    EXPECT_EQ("UTF-8", document.GetFileEncoding());
}

TEST_F(XmlLoaderTest, ATextIsTheWholeRunBetweenMarkup)
{
    // The toolkit's loader drops a white-space piece that starts a text: here the line
    // end, while the indentation stays. Ours keeps the text as written, white space
    // alone too when it is all a leaf holds.
    wxXmlDocument document;
    ASSERT_TRUE(load(writeFile(dir, "run.xml", "<r><e>\n  x\n</e><f> a&amp;\nb </f><g>\n</g></r>"),
                     document).ok);
    const wxXmlNode* e = document.GetRoot()->GetChildren();
    EXPECT_EQ("\n  x\n", e->GetNodeContent());
    EXPECT_EQ(" a&\nb ", e->GetNext()->GetNodeContent());
    EXPECT_EQ("\n", e->GetNext()->GetNext()->GetNodeContent());
}

TEST_F(XmlLoaderTest, AnElementsValueIsAllItsTextAndCdata)
{
    struct Case
    {
        std::string content;  // of the element v
        wxString value;
    };
    const Case cases[] = {
        {"a<![CDATA[&]]>b&amp;<!-- c --> <?pi x?>\n<![CDATA[ ]]> c", "a&b& \n  c"},
        {"<![CDATA[b]]><![CDATA[c]]>tail", "bctail"},
        {" \t\r\n", " \t\n"},  // XML reads CR LF as a line end
        {" <!-- c --> ", "  "},
        {"<![CDATA[]]>", ""},
        {"<!-- c -->", ""},
        {"", ""},
        // Between child elements white space is no part of the value.
        {"\n  <c>1</c>\n  <c>2</c>\n", ""},
        {"x <c/> y", "x  y"},
        {" <c/> <!-- c --> <![CDATA[ ]]> ", " "},
    };
    for (bool keep : {false, true})
    {
        int n = 0;
        for (const Case& c : cases)
        {
            const std::string xml = "<r>\n  <v>" + c.content + "</v>\n  <w a='1'/>\n</r>";
            wxXmlDocument document;
            const Loaded loaded = load(writeFile(dir, "value" + std::to_string(n++) + ".xml", xml),
                                       document, keep ? XmlLoader::keepWhitespace
                                                      : XmlLoader::dropWhitespace);
            ASSERT_TRUE(loaded.ok) << loaded.message;
            const wxXmlNode* v = document.GetRoot()->GetChildren();
            while (v && v->GetType() != wxXML_ELEMENT_NODE)
                v = v->GetNext();
            ASSERT_TRUE(v);
            EXPECT_EQ(c.value, xmlElementText(*v)) << c.content << " keep " << keep;
            EXPECT_EQ("", xmlElementText(*document.GetRoot())) << c.content << " keep " << keep;
        }
    }
}

TEST_F(XmlLoaderTest, TheEncodingIsTakenFromTheFile)
{
    struct Case
    {
        std::string bytes;
        wxString text;
        wxString encoding;
    };
    const Case cases[] = {
        {"<?xml version='1.0' encoding='ISO-8859-1'?><r a='\xE9'>caf\xE9 \xFF</r>",
         wxString::FromUTF8("caf\xC3\xA9 \xC3\xBF"), "ISO-8859-1"},
        {"<?xml version='1.0' encoding='windows-1252'?><r a='\xE9'>\x80 \x9C</r>",
         wxString::FromUTF8("\xE2\x82\xAC \xC5\x93"), "windows-1252"},
        {"<?xml version='1.0' encoding='ISO-8859-15'?><r a='\xE9'>\xA4</r>",
         wxString::FromUTF8("\xE2\x82\xAC"), "ISO-8859-15"},
        {std::string("\xFF\xFE<\0r\0 \0a\0=\0'\0\xE9\0'\0>\0\xAC\x20<\0/\0r\0>\0", 30),
         wxString::FromUTF8("\xE2\x82\xAC"), "UTF-8"},
        {"<r a='\xC3\xA9'>\xE2\x82\xAC</r>", wxString::FromUTF8("\xE2\x82\xAC"), "UTF-8"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = writeFile(dir, "enc" + std::to_string(n++) + ".xml", c.bytes);
        wxXmlDocument document;
        const Loaded loaded = load(path, document);
        ASSERT_TRUE(loaded.ok) << loaded.message;
        EXPECT_EQ(c.text, document.GetRoot()->GetNodeContent()) << c.encoding;
        EXPECT_EQ(wxString::FromUTF8("\xC3\xA9"), document.GetRoot()->GetAttribute("a"));
        EXPECT_EQ(c.encoding, document.GetFileEncoding());
        EXPECT_EQ("", compareWithToolkit(path, false)) << c.encoding;
    }

    // A character set nobody knows, and a byte the named one does not define.
    for (const std::string& bytes :
         {std::string("<?xml version='1.0' encoding='no-such-charset'?><r>x</r>"),
          std::string("<?xml version='1.0' encoding='windows-1252'?><r>\x81</r>")})
    {
        const std::string path = writeFile(dir, "bad.xml", bytes);
        wxXmlDocument document;
        preload(document);
        const Loaded loaded = load(path, document);
        EXPECT_FALSE(loaded.ok) << bytes;
        EXPECT_EQ(XmlLoader::Result::malformed, loaded.result);
        EXPECT_NE(wxNOT_FOUND, loaded.message.Find(wxString::FromUTF8(path))) << loaded.message;
        EXPECT_EQ("before", document.GetRoot()->GetName());
    }
}

TEST_F(XmlLoaderTest, NestingDeeperThanTheLimitIsRefused)
{
    wxXmlDocument document;
    const Loaded deepest = load(writeFile(dir, "1000.xml", nested(1000)), document);
    ASSERT_TRUE(deepest.ok) << deepest.message;
    EXPECT_EQ(1000, depthOf(document));

    for (int depth : {1001, 100000})
    {
        preload(document);
        const std::string path = writeFile(dir, "deep.xml", nested(depth));
        const Loaded loaded = load(path, document);
        EXPECT_FALSE(loaded.ok) << depth;
        EXPECT_EQ(XmlLoader::Result::refused, loaded.result);
        EXPECT_EQ(wxString::Format("The XML file \"%s\" nests its elements more than 1000 levels "
                                   "deep. Files nested so deeply are not loaded.",
                                   wxString::FromUTF8(path)),
                  loaded.message);
        EXPECT_EQ("before", document.GetRoot()->GetName());
    }

    // A format may admit a few levels more around the input's own.
    const std::string path = writeFile(dir, "1003.xml", nested(1003));
    EXPECT_TRUE(load(path, document, XmlLoader::keepWhitespace, XmlLoader::maxDepth + 3).ok);
    EXPECT_FALSE(load(writeFile(dir, "1004.xml", nested(1004)), document,
                      XmlLoader::keepWhitespace, XmlLoader::maxDepth + 3).ok);
}

TEST_F(XmlLoaderTest, DocumentsThatDeclareOrUseOutsideEntitiesAreRefused)
{
    const std::string secret = writeFile(dir, "secret.txt", "SECRET");
    writeFile(dir, "entities.dtd", "<!ENTITY e 'from outside'>");
    struct Case
    {
        std::string xml;
        std::string quoted;  // what the message quotes
    };
    const Case cases[] = {
        {"<!DOCTYPE r [<!ENTITY e 'text'>]><r><v>&e;</v></r>", "declares the entity \"e\""},
        {"<!DOCTYPE r [<!ENTITY unused 'text'>]><r/>", "declares the entity \"unused\""},
        {"<!DOCTYPE r [<!ENTITY e SYSTEM '" + secret + "'>]><r>&e;</r>",
         "declares the entity \"e\""},
        {"<!DOCTYPE r [<!ENTITY % p 'x'>]><r/>", "declares the entity \"p\""},
        {"<!DOCTYPE r [<!NOTATION n SYSTEM 'n'><!ENTITY u SYSTEM 'u.bin' NDATA n>]><r/>",
         "declares the entity \"u\""},
        {"<!DOCTYPE r [<!ENTITY a '&b;&b;'><!ENTITY b 'bb'>]><r>&a;</r>",
         "declares the entity \"a\""},
        // Declared in a DTD that is never read: the text would be missing.
        {"<!DOCTYPE r SYSTEM 'entities.dtd'><r><v>&e;</v></r>",
         "refers to the entity \"e\", which it does not declare itself"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = writeFile(dir, "entity" + std::to_string(n++) + ".xml", c.xml);
        wxXmlDocument document;
        preload(document);
        const Loaded loaded = load(path, document);
        EXPECT_FALSE(loaded.ok) << c.xml;
        EXPECT_EQ(XmlLoader::Result::refused, loaded.result) << c.xml;
        EXPECT_NE(wxNOT_FOUND, loaded.message.Find(wxString::FromUTF8(c.quoted))) << loaded.message;
        EXPECT_TRUE(loaded.message.StartsWith("The XML file \"" + wxString::FromUTF8(path) + "\""))
            << loaded.message;
        EXPECT_EQ("before", document.GetRoot()->GetName());
    }
}

TEST_F(XmlLoaderTest, FilesTheDocumentNamesAreNeverRead)
{
    // Read, this DTD would give the element an attribute.
    writeFile(dir, "defaults.dtd", "<!ATTLIST r from CDATA 'the outside DTD'>");
    const std::string path = writeFile(
        dir, "external.xml", "<?xml version='1.0'?><!DOCTYPE r SYSTEM 'defaults.dtd'><r>x</r>");
    wxXmlDocument document;
    ASSERT_TRUE(load(path, document).ok);
    EXPECT_FALSE(document.GetRoot()->HasAttribute("from"));
    EXPECT_EQ("defaults.dtd", document.GetDoctype().GetSystemId());
    EXPECT_EQ("x", document.GetRoot()->GetNodeContent());
}

TEST_F(XmlLoaderTest, HugeTextsAndAttributesLoadWhole)
{
    // Characters of one to four bytes, so that buffers end inside characters too.
    const std::string unit = "ab\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E.";
    std::string big;
    big.reserve(size_t(16) << 20);
    while (big.size() < (size_t(16) << 20))
        big += unit;
    const wxString expected = wxString::FromUTF8(big);

    wxXmlDocument document;
    Loaded loaded = load(writeFile(dir, "element.xml", "<r><e>" + big + "</e><f>after</f></r>"),
                         document);
    ASSERT_TRUE(loaded.ok) << loaded.message;
    const wxXmlNode* e = document.GetRoot()->GetChildren();
    EXPECT_TRUE(e->GetNodeContent() == expected);
    EXPECT_EQ(nullptr, e->GetChildren()->GetNext());  // one text node
    EXPECT_EQ("after", e->GetNext()->GetNodeContent());

    loaded = load(writeFile(dir, "attribute.xml", "<r><e v='" + big + "' w='after'/></r>"),
                  document);
    ASSERT_TRUE(loaded.ok) << loaded.message;
    e = document.GetRoot()->GetChildren();
    EXPECT_TRUE(e->GetAttribute("v") == expected);
    EXPECT_EQ("after", e->GetAttribute("w"));

    loaded = load(writeFile(dir, "cdata.xml", "<r><![CDATA[" + big + "]]><!--" + big + "--></r>"),
                  document);
    ASSERT_TRUE(loaded.ok) << loaded.message;
    e = document.GetRoot()->GetChildren();
    EXPECT_TRUE(e->GetContent() == expected);
    EXPECT_TRUE(e->GetNext()->GetContent() == expected);
}

TEST_F(XmlLoaderTest, UnreadableAndMalformedInput)
{
    wxXmlDocument document;
    preload(document);
    const std::string missing = dir + "/missing.xml";
    Loaded loaded = load(missing, document);
    EXPECT_EQ(XmlLoader::Result::unreadable, loaded.result);
    EXPECT_EQ("The file \"" + wxString::FromUTF8(missing) + "\" cannot be read.", loaded.message);

    const std::string path = writeFile(dir, "bad.xml", "<a>\n<b></a>");
    loaded = load(path, document);
    EXPECT_EQ(XmlLoader::Result::malformed, loaded.result);
    EXPECT_EQ("The XML file \"" + wxString::FromUTF8(path)
                  + "\" cannot be read: mismatched tag at line 2, column 6.",
              loaded.message);
    EXPECT_EQ(XmlLoader::Result::malformed, load(writeFile(dir, "empty.xml", ""), document).result);
    EXPECT_EQ("before", document.GetRoot()->GetName());

    // A stream that breaks off with a read error (as the loading window's Cancel does).
    class BrokenStream : public wxMemoryInputStream
    {
    public:
        BrokenStream(const char* data, size_t size) : wxMemoryInputStream(data, size) {}

    protected:
        size_t OnSysRead(void* buffer, size_t size) override
        {
            if (++reads > 1)
            {
                m_lasterror = wxSTREAM_READ_ERROR;
                return 0;
            }
            return wxMemoryInputStream::OnSysRead(buffer, size);
        }
        int reads = 0;
    };
    const std::string xml = "<r>" + std::string(100000, 'x') + "</r>";
    BrokenStream stream(xml.data(), xml.size());
    XmlLoader loader;
    EXPECT_FALSE(loader.loadStream(stream, "stream.xml", document));
    EXPECT_EQ(XmlLoader::Result::unreadable, loader.getResult());
    EXPECT_EQ("The file \"stream.xml\" cannot be read.", loader.getMessage());
    EXPECT_EQ("before", document.GetRoot()->GetName());
}

// Real-world XML: every XML file below /usr/share (documentation, MIME types, keyboard
// rules, D-Bus interfaces, icons...) loads as the toolkit loads it, with white space kept
// and dropped, unless it declares entities.
TEST_F(XmlLoaderTest, FilesShippedOnThisMachineLoadAsTheToolkitLoadsThem)
{
    namespace fs = std::filesystem;
    const std::vector<std::string> extensions = {".xml", ".svg", ".xsl", ".ui", ".xsd", ".rng"};
    int compared = 0, refused = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it("/usr/share", fs::directory_options::skip_permission_denied, ec), end;
         it != end; it.increment(ec))
    {
        if (ec || !it->is_regular_file(ec))
            continue;
        const std::string path = it->path().string();
        if (std::find(extensions.begin(), extensions.end(), it->path().extension().string())
                == extensions.end()
            || it->file_size(ec) > (size_t(8) << 20))
        {
            continue;
        }
        bool wasRefused = false;
        EXPECT_EQ("", compareWithToolkit(path, true, &wasRefused)) << path;
        EXPECT_EQ("", compareWithToolkit(path, false)) << path;
        if (wasRefused)
        {
            ++refused;
            std::ifstream in(path, std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), {});
            EXPECT_NE(std::string::npos, content.find("<!ENTITY")) << path;
        }
        ++compared;
    }
    if (compared == 0)
        GTEST_SKIP() << "no XML files below /usr/share";
    std::printf("compared %d files, %d of them refused for their entities\n", compared, refused);
}

TEST_F(XmlLoaderTest, NoValueCanHoldAZeroCharacter)
{
    // XML has no character U+0000, neither as a byte nor as a reference: no value of an
    // XML input can carry one to the database.
    const std::string documents[] = {
        std::string("<r><e>A\0B</e></r>", 17),
        "<r><e>A&#0;B</e></r>",
        "<r><e>A&#x0;B</e></r>",
        "<r a='A&#0;B'/>",
        std::string("\xFF\xFE<\0r\0>\0A\0\0\0<\0/\0r\0>\0", 20),
    };
    for (const std::string& bytes : documents)
    {
        wxXmlDocument document;
        preload(document);
        EXPECT_EQ(XmlLoader::Result::malformed,
                  load(writeFile(dir, "zero.xml", bytes), document).result)
            << bytes.size();
        EXPECT_EQ("before", document.GetRoot()->GetName());
    }
}
