/*
 * On systems other than Windows, sets TZ once to the local time file, unless TZ is already set.
 */
#include "model/LocalTimeZone.h"

#include <cstdlib>
#include <ctime>

void cacheLocalTimeZone()
{
#ifndef _WIN32
    static const bool done = [] {
        if (!std::getenv("TZ"))
        {
            setenv("TZ", ":/etc/localtime", 0);
            tzset();
        }
        return true;
    }();
    (void)done;
#endif
}
