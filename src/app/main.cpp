// The program's entry point; everything else lives in the library so tests link it.
#include "app/Application.h"

wxIMPLEMENT_APP(Application);
