/*
 * Stores key paths as a tree of maps keyed by UTF-8 text, building levels while adding a path and
 * walking them while checking one.
 */
#include "engine/MapIndex.h"

namespace
{
std::string keyText(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}
} // namespace

MapIndex::MapIndex(const MapIndex& other)
{
    for (const auto& [key, child] : other.children)
        children.emplace(key, child ? std::make_unique<MapIndex>(*child) : nullptr);
}

MapIndex& MapIndex::operator=(const MapIndex& other)
{
    if (this != &other)
    {
        // Copying first and then moving leaves this index unchanged if the copy throws.
        MapIndex copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MapIndex::~MapIndex() = default;

void MapIndex::add(KeyPath& path)
{
    MapIndex* level = this;
    for (size_t i = 0; i < path.size(); ++i)
    {
        // operator[] inserts a null child for the last key; for example, adding {A, 1} makes A a
        // level holding 1, with nothing below 1.
        auto& child = level->children[keyText(path[i])];
        if (i + 1 == path.size())
            break;
        if (!child)
            child = std::make_unique<MapIndex>();
        level = child.get();
    }
    path.clear();
}

bool MapIndex::contains(const KeyPath& path) const
{
    const MapIndex* level = this;
    for (size_t i = 0; i < path.size(); ++i)
    {
        // A null level means the entered path ended here, so a longer path is not found, while any
        // prefix of an entered path is.
        if (!level)
            return false;
        auto found = level->children.find(keyText(path[i]));
        if (found == level->children.end())
            return false;
        level = found->second.get();
    }
    return true;
}
