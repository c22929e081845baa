#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

// The primary-key values of the records of a comparison, as a tree with one level per
// key column, so that the scan of the table can tell which rows the input did not
// hold. Copies are deep: each copy owns its own tree.
class MapIndex
{
public:
    // One text per key column, in column order.
    using KeyPath = std::vector<wxString>;

    MapIndex() = default;
    MapIndex(const MapIndex& other);
    MapIndex& operator=(const MapIndex& other);
    MapIndex(MapIndex&&) noexcept = default;
    MapIndex& operator=(MapIndex&&) noexcept = default;
    virtual ~MapIndex();

    // Enters the path; the path is consumed (left empty).
    void add(KeyPath& path);
    // Whether the whole path was entered; an empty path is always contained.
    bool contains(const KeyPath& path) const;
    bool empty() const { return children.empty(); }

private:
    // The key texts as UTF-8, which takes a quarter of the room of wide text; a child
    // is made only below a level that has further levels under it.
    std::map<std::string, std::unique_ptr<MapIndex>> children;
};
