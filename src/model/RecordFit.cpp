#include "model/RecordFit.h"

#include <algorithm>
#include <cstdint>

namespace
{
const uint32_t mostRecordBytes = 65535;
const wxString textBlob = wxS("blob sub_type text");

// The characters of a "varchar(n)", or 0 for any other type.
uint32_t varcharLength(const wxString& type)
{
    wxString rest;
    unsigned long length = 0;
    if (type.Lower().StartsWith(wxS("varchar("), &rest) && rest.EndsWith(wxS(")"))
        && rest.BeforeLast(')').ToULong(&length))
        return uint32_t(length);
    return 0;
}

struct Space
{
    uint32_t bytes;
    uint32_t alignment;
};

// What a column of the type takes in the record. Types of eight bytes are taken as
// aligned to eight, and one not known as the widest of them: never less than the engine.
Space spaceOf(const wxString& type, int bytesPerCharacter)
{
    if (const uint32_t length = varcharLength(type))
        return {length * uint32_t(bytesPerCharacter) + 2, 2};
    const wxString t = type.Lower();
    if (t == wxS("integer") || t == wxS("date") || t == wxS("time"))
        return {4, 4};
    return {8, 8};
}
} // namespace

uint32_t RecordFit::mostBytes(const std::vector<wxString>& types, int columnBytesPerCharacter)
{
    // A bit of NULL a column, in words of 32 bits, comes first.
    uint64_t bytes = (types.size() + 31) / 32 * 4;
    for (const wxString& type : types)
    {
        const Space space = spaceOf(type, columnBytesPerCharacter);
        bytes = (bytes + space.alignment - 1) / space.alignment * space.alignment + space.bytes;
    }
    return uint32_t(std::min<uint64_t>(bytes, UINT32_MAX));
}

void RecordFit::fit(std::vector<wxString>& types, const std::vector<bool>& inKey,
                    int columnBytesPerCharacter)
{
    while (mostBytes(types, columnBytesPerCharacter) > mostRecordBytes)
    {
        size_t longest = types.size();
        for (size_t i = 0; i < types.size(); ++i)
            if (!(i < inKey.size() && inKey[i]) && varcharLength(types[i]) > 0
                && (longest == types.size()
                    || varcharLength(types[i]) > varcharLength(types[longest])))
                longest = i;
        if (longest == types.size())
            return;
        types[longest] = textBlob;
    }
}
