#pragma once

#include "model/InputAnalysis.h"

// The progress windows of an input analysis: a ProgressDialog each, over parent (null:
// no parent). The analysis itself opens no window; the main frame hands it this, with
// itself as the parent: a window manager stacks a progress window without one above
// the boxes that the analysis shows over it meanwhile ("Inconsistent lines"), whose
// text it then hides.
InputAnalysis::ProgressFactory progressWindows(wxWindow* parent);
