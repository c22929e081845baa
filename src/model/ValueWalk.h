#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

// What the analysis reads off one input value in a single pass over its characters: the
// blanks at either end, the bytes it takes in UTF-8 and, where it is asked for, the hash
// by which CandidateRetest finds the value among those it keeps. The analysis runs for
// every value of a file; one walk costs less than one for each of these.
struct ValueWalk
{
    // The bytes are counted only with countBytes, the hash made only with makeHash
    // (utf8Bytes and hash are 0 otherwise).
    ValueWalk(const wxString& value, bool countBytes, bool makeHash);

    // The hash alone, as the walk makes it.
    static uint64_t hashOf(const wxString& value);

    size_t length = 0;
    size_t leadingBlanks = 0;
    // Blanks at the end; the whole length for a value made only of blanks.
    size_t trailingBlanks = 0;
    uint32_t utf8Bytes = 0;
    uint64_t hash = 0;

    // Without the blanks at its end; zero for a blank value.
    size_t withoutTrailingBlanks() const { return length - trailingBlanks; }
    // Without the blanks at either end, as a node that trims its values stores it.
    size_t trimmedLength() const
    {
        return trailingBlanks == length ? 0 : length - leadingBlanks - trailingBlanks;
    }
    // Blanks are one byte each: the bytes of the value as trimmedLength counts it.
    uint32_t trimmedUtf8Bytes() const
    {
        return uint32_t(utf8Bytes - (length - trimmedLength()));
    }
};
