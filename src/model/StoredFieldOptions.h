#pragma once

#include <wx/string.h>

#include <deque>
#include <map>
#include <utility>
#include <vector>

class NodeData;

// The options a project file stores for its input values (trim, empty as NULL, the
// formats and the decimal separator), by the path of names from the tree's top: the
// analysis of the project's input gives them to each node it makes, so that the node's
// values are analysed with the options the project reads them with in the first place,
// not with the wizard's defaults and then read again.
class StoredFieldOptions
{
public:
    // One stored input node: its option elements, and the stored nodes below it.
    struct Field
    {
        std::vector<std::pair<wxString, wxString>> options;
        std::map<std::pair<wxString, bool>, Field*> children;
    };

    StoredFieldOptions() = default;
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
    // nodes below two of one name are found under it alike.
    Field* add(Field& parent, const wxString& name, bool attribute, bool& made);

private:
    std::deque<Field> fields{Field()};
};
