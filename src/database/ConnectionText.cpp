#include "database/ConnectionText.h"

#include <wx/strconv.h>

#include "database/ConnectionCharset.h"
#include "database/DatabaseConnection.h"
#include "database/TextConversion.h"

const wxMBConv& connectionConverter()
{
    const ConnectionCharset& charset = DatabaseConnection::getInstance().getConnectionCharset();
    static wxString checkedName;
    static bool isUtf8 = false;
    if (charset.getName() != checkedName)
    {
        checkedName = charset.getName();
        isUtf8 = mapFirebirdCharset(checkedName) == "UTF-8";
    }
    return isUtf8 ? static_cast<const wxMBConv&>(wxConvUTF8) : charset.getConverter();
}

bool toConnectionText(const wxString& text, std::string& bytes)
{
    return convertToStdString(text, &connectionConverter(), bytes);
}

wxString fromConnectionText(const std::string& bytes)
{
    if (bytes.empty())
        return wxString();
    wxString text = toWxString(bytes, &connectionConverter());
    if (text.empty() && bytes[0] != '\0')
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}
