#pragma once

#include "model/InputAnalysis.h"

// The progress windows of an input analysis: a ProgressDialog each, over parent (null:
// no parent). The analysis itself opens no window; the main frame hands it this.
InputAnalysis::ProgressFactory progressWindows(wxWindow* parent);
