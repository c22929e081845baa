#include "model/RecordFit.h"

#include "model/TextColumnRule.h"

#include <algorithm>
#include <cstdint>

namespace
{
const uint32_t mostRecordBytes = 65535;

// The characters of a "varchar(n)", or 0 for any other type.
uint32_t varcharLength(const wxString& type)
{
    wxString rest;
    unsigned long length = 0;
    if (type.Lower().StartsWith(wxS("varchar("), &rest) && rest.EndsWith(wxS(")"))
        && rest.BeforeLast(')').ToULong(&length))
        return uint32_t(std::min<unsigned long>(length, UINT32_MAX / 8));
    return 0;
}

struct Space
{
    uint32_t bytes;
    uint32_t alignment;
};

// A text BLOB keeps its id in the record.
const Space blobSpace = {8, 8};

// What a column of the type takes in the record. Types of eight bytes are taken as
// aligned to eight, and one not known as the widest of them: never less than the engine.
Space spaceOf(const wxString& type, int bytesPerCharacter)
{
    if (const uint32_t length = varcharLength(type))
        return {length * uint32_t(bytesPerCharacter) + 2, 2};
    const wxString t = type.Lower();
    if (t == wxS("integer") || t == wxS("date") || t == wxS("time"))
        return {4, 4};
    return blobSpace;
}

std::vector<Space> spacesOf(const std::vector<wxString>& types, int bytesPerCharacter)
{
    std::vector<Space> spaces;
    spaces.reserve(types.size());
    for (const wxString& type : types)
        spaces.push_back(spaceOf(type, bytesPerCharacter));
    return spaces;
}

uint64_t recordBytes(const std::vector<Space>& spaces)
{
    // A bit of NULL a column, in words of 32 bits, comes first.
    uint64_t bytes = (spaces.size() + 31) / 32 * 4;
    for (const Space& space : spaces)
        bytes = (bytes + space.alignment - 1) / space.alignment * space.alignment + space.bytes;
    return bytes;
}
} // namespace

uint32_t RecordFit::mostBytes(const std::vector<wxString>& types, int columnBytesPerCharacter)
{
    return uint32_t(std::min<uint64_t>(recordBytes(spacesOf(types, columnBytesPerCharacter)),
                                       UINT32_MAX));
}

void RecordFit::fit(std::vector<wxString>& types, const std::vector<bool>& inKey,
                    int columnBytesPerCharacter)
{
    const std::vector<Space> spaces = spacesOf(types, columnBytesPerCharacter);
    if (recordBytes(spaces) <= mostRecordBytes)
        return;
    // Only a VARCHAR of 16 bytes or more ends no later as a BLOB, whatever the alignment:
    // so each one more that goes leaves the record no longer, and the fewest that make
    // it fit, longest first, are found by halving. Equal lengths go in column order.
    std::vector<size_t> candidates;
    for (size_t i = 0; i < types.size(); ++i)
        if (!(i < inKey.size() && inKey[i]) && varcharLength(types[i]) > 0
            && spaces[i].bytes >= 16)
            candidates.push_back(i);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](size_t a, size_t b) { return spaces[a].bytes > spaces[b].bytes; });
    const auto fitsWithFirst = [&](size_t count) {
        std::vector<Space> fitted = spaces;
        for (size_t c = 0; c < count; ++c)
            fitted[candidates[c]] = blobSpace;
        return recordBytes(fitted) <= mostRecordBytes;
    };
    // Columns too many for any record, whatever goes: left for the engine to say so.
    if (!fitsWithFirst(candidates.size()))
        return;
    size_t tooFew = 0, enough = candidates.size();
    while (enough - tooFew > 1)
    {
        const size_t middle = tooFew + (enough - tooFew) / 2;
        (fitsWithFirst(middle) ? enough : tooFew) = middle;
    }
    for (size_t c = 0; c < enough; ++c)
        types[candidates[c]] = textBlobType;
}
