// The run options of a comparison that shows every kind of record: Identical,
// Different, New and not found in the input file.
#pragma once

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "engine/ImportOptionsDialog.h"

inline void chooseFullComparison(ImportOptionsDialog& options)
{
    options.quickImportRadio->SetValue(false);
    options.compareRadio->SetValue(true);
    options.identicalCheck->SetValue(true);
    options.differentCheck->SetValue(true);
    options.notInDatabaseCheck->SetValue(true);
    options.missingFromInputCheck->SetValue(true);
}
