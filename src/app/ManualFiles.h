#pragma once

#include <cstddef>

// One file built into the program: its bare name and its bytes.
struct EmbeddedFile
{
    const char* name;
    const unsigned char* data;
    size_t size;
};

// The manual's files, generated at build time from resources/manual: the page
// "manual.html" (ISO-8859-1) first, then its pictures in their order of registration.
extern const EmbeddedFile manualFiles[];
extern const size_t manualFilesCount;
