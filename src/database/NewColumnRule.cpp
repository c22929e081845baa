#include "database/NewColumnRule.h"

#include "database/DatabaseConnection.h"

#include <wx/intl.h>

TextColumnRule newTextColumnRule()
{
    DatabaseConnection& connection = DatabaseConnection::getInstance();
    if (!connection.getActiveDatabase())
        return TextColumnRule();
    wxString databaseCharset = connection.getDefaultCharset();
    // The character set query failed: nothing is known of the database's own.
    if (databaseCharset == _("Unknown"))
        databaseCharset.clear();
    return TextColumnRule::forCharsets(databaseCharset,
                                       connection.getConnectionCharset().getName());
}
