#include "model/StoredFieldOptions.h"

#include "model/ProjectFile.h"

const StoredFieldOptions::Field* StoredFieldOptions::find(const Field* parent,
                                                          const wxString& name, bool attribute)
{
    if (!parent)
        return nullptr;
    auto found = parent->children.find({name, attribute});
    return found == parent->children.end() ? nullptr : found->second;
}

void StoredFieldOptions::applyTo(const Field* field, NodeData& node)
{
    if (!field)
        return;
    for (const auto& [tag, text] : field->options)
        applyStoredReadOption(node, tag, text);
}

StoredFieldOptions::Field* StoredFieldOptions::add(Field& parent, const wxString& name,
                                                   bool attribute, bool& made)
{
    Field*& child = parent.children[{name, attribute}];
    made = !child;
    if (made)
    {
        fields.emplace_back();
        child = &fields.back();
    }
    return child;
}
