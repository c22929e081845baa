#pragma once

#include <wx/string.h>

#include <deque>
#include <map>
#include <memory>
#include <utility>

class NodeData;
class wxXmlDocument;
class wxXmlNode;

// The options a project file stores for its input values (trim, empty as NULL, the
// formats and the decimal separator), by the path of names from the tree's top: the
// analysis of the project's input gives them to each node it makes, so that the node's
// values are analysed with the options the project reads them with in the first place,
// not with the wizard's defaults and then read again. It holds the project as loaded
// and finds a stored node's element in it; the same document then serves to lay the
// stored nodes over the analysed tree, so that a project is read once for both.
class StoredFieldOptions
{
public:
    // One stored input node: the first element stored for it, whose option elements are
    // the ones that count, and the stored nodes below it, by their names in the document.
    struct Field
    {
        const wxXmlNode* element = nullptr;
        struct Less
        {
            bool operator()(const std::pair<const wxString*, bool>& a,
                            const std::pair<const wxString*, bool>& b) const
            {
                const int order = a.first->compare(*b.first);
                return order < 0 || (order == 0 && a.second < b.second);
            }
        };
        std::map<std::pair<const wxString*, bool>, Field*, Less> children;
    };

    StoredFieldOptions();
    ~StoredFieldOptions();
    StoredFieldOptions(const StoredFieldOptions&) = delete;
    StoredFieldOptions& operator=(const StoredFieldOptions&) = delete;

    // The top of the tree, under which the stored top-level nodes lie.
    const Field* top() const { return &fields.front(); }
    Field* top() { return &fields.front(); }
    // The stored node named name (an attribute or an element) under parent; null when
    // parent is null or stores no such node.
    static const Field* find(const Field* parent, const wxString& name, bool attribute);
    // Gives node the options field stores; a null field gives nothing.
    static void applyTo(const Field* field, NodeData& node);

    // The stored node of that name and kind under parent, made when it is new: the
    // options of the first stored node of a name are the ones that count, and the
    // nodes below two of one name are found under it alike. The name and the element
    // belong to the document, which must outlive the stored nodes.
    Field* add(Field& parent, const wxString& name, bool attribute, const wxXmlNode* element);

    // Keeps the loaded project, whose elements the stored nodes point into.
    void setDocument(std::unique_ptr<wxXmlDocument> loaded);
    // The loaded project, and with it the end of the stored nodes (none are left): a
    // project of many fields holds the nodes no longer than the analysis needs them.
    // Null when no project was read.
    std::unique_ptr<wxXmlDocument> takeDocument();

private:
    std::deque<Field> fields{Field()};
    std::unique_ptr<wxXmlDocument> document;
};
