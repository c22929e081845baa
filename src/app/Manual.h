#pragma once

#include "app/ManualFiles.h"

#include <wx/string.h>

#include <vector>

class wxFrame;
class wxWindow;

// The built-in user manual: one HTML page and its pictures, carried inside the
// program and shown in a window of its own through the in-memory file system.

// The page's bytes, as built into the program.
const EmbeddedFile& manualPage();
// Its pictures, in the order in which they are registered.
std::vector<EmbeddedFile> manualPictures();

// Bytes widened to text one for one: each byte becomes the character of the same
// code (ISO-8859-1), whatever the locale.
wxString widenLatin1(const unsigned char* bytes, size_t size);

// page with "memory:" put after every src=" (exactly that spelling), so that the
// pictures are read from the in-memory file system.
wxString insertMemoryScheme(const wxString& page);

// Makes the in-memory file system available and puts the pictures in it under
// their names. Does so once per process: later calls do nothing.
void registerManualPictures();

// Opens a new manual window, a child of parent, and returns it. Every call makes
// a window of its own.
wxFrame* openManualWindow(wxWindow* parent);
