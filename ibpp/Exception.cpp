// The exception classes: the text every IBPP error carries, and for engine errors the
// SQLCODE, the first GDS code and the engine's own message lines.
#include "Internal.h"

namespace IBPP
{

Exception::Exception(const char* kind, const std::string& context, const std::string& message)
{
    mText.reserve(64 + context.size() + message.size());
    mText += "*** IBPP::";
    mText += kind;
    mText += " ***\nContext: ";
    mText += context;
    mText += "\nMessage: ";
    mText += message;
    mText += "\n";
}

SQLException::SQLException(const std::string& context, const std::string& message,
                           const void* statusVector)
    : Exception("SQLException", context, message)
{
    const auto* status = static_cast<const ISC_STATUS*>(statusVector);
    if (status == nullptr)
        return;
    // The first GDS code: status[0] is isc_arg_gds, status[1] the code.
    if (status[0] == isc_arg_gds)
        mEngineCode = static_cast<int>(status[1]);
    mSqlCode = static_cast<int>(isc_sqlcode(status));

    mText += "\nSQL Message : " + std::to_string(mSqlCode) + "\n";
    mText += "Engine Code    : " + std::to_string(mEngineCode) + "\n";
    mText += "Engine Message :";
    char line[1024];
    const ISC_STATUS* cursor = status;
    while (fb_interpret(line, sizeof line, &cursor) > 0)
    {
        mText += "\n";
        mText += line;
    }
    mText += "\n";
}

namespace detail
{

void checkStatus(const ISC_STATUS* status, const std::string& context, const char* message)
{
    if (status[0] == isc_arg_gds && status[1] != 0)
        throw SQLException(context, message, status);
}

void appendClumplet(std::string& block, char tag, const std::string& value, const char* context)
{
    if (value.size() > 255)
        throw LogicException(context, "A connection parameter is longer than 255 bytes.");
    block += tag;
    block += static_cast<char>(value.size());
    block += value;
}

} // namespace detail
} // namespace IBPP
