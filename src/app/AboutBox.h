#pragma once

#include <wx/aboutdlg.h>

// What the About box says: the program's name, version, purpose, credits,
// copyright and web site.
wxAboutDialogInfo makeAboutInfo();
