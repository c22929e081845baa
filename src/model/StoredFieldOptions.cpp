/*
 * Keeps a loaded project document and a tree of Field entries whose keys and elements point into
 * it. add builds the tree, find walks it, and applyTo copies a field's option elements onto a
 * node. takeDocument hands the document back and drops every field, so the document must outlive
 * all use of them.
 */
#include "model/StoredFieldOptions.h"

#include "model/ProjectFile.h"

#include <wx/xml/xml.h>

StoredFieldOptions::StoredFieldOptions() = default;

StoredFieldOptions::~StoredFieldOptions() = default;

const StoredFieldOptions::Field* StoredFieldOptions::find(const Field* parent,
                                                          const wxString& name, bool attribute)
{
    if (!parent)
        return nullptr;
    auto found = parent->children.find({&name, attribute});
    return found == parent->children.end() ? nullptr : found->second;
}

void StoredFieldOptions::applyTo(const Field* field, NodeData& node)
{
    if (!field)
        return;
    // Every child element except a nested "node" is taken as an option, by its element name and
    // text.
    for (const wxXmlNode* e = field->element->GetChildren(); e; e = e->GetNext())
        if (e->GetType() == wxXML_ELEMENT_NODE && e->GetName() != wxS("node"))
            applyStoredReadOption(node, e->GetName(), xmlNodeText(e, wxString()));
}

StoredFieldOptions::Field* StoredFieldOptions::add(Field& parent, const wxString& name,
                                                   bool attribute, const wxXmlNode* element)
{
    // operator[] makes a null entry for a new key; a later node of the same name keeps the first
    // one's element.
    Field*& child = parent.children[{&name, attribute}];
    if (!child)
    {
        // A deque keeps existing elements in place when one is appended, so the Field pointers
        // held in maps stay valid.
        fields.emplace_back();
        child = &fields.back();
        child->element = element;
    }
    return child;
}

void StoredFieldOptions::setDocument(std::unique_ptr<wxXmlDocument> loaded)
{
    document = std::move(loaded);
}

// The fields become one fresh top Field, so top() still works, but pointers from earlier find or
// add calls no longer refer to anything.
std::unique_ptr<wxXmlDocument> StoredFieldOptions::takeDocument()
{
    // Released at once: a deque keeps its blocks after clear().
    std::deque<Field>(1).swap(fields);
    // After the move the member is null, so a second call returns null.
    return std::move(document);
}
