#pragma once

#include <exception>
#include <string>

class wxString;

// The program's own failure: a message, thrown by value and caught as std::exception.
class FRError : public std::exception
{
public:
    explicit FRError(const wxString& message);
    const char* what() const noexcept override;

private:
    std::string message;
};
