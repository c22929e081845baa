/*
 * Converts the message once to bytes, which what() returns while the exception lives.
 */
#include "database/FRError.h"

#include "database/TextConversion.h"

FRError::FRError(const wxString& text)
    : message(diagnosticBytes(text))
{
}

const char* FRError::what() const noexcept
{
    return message.c_str();
}
