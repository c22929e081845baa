#include "GLibMessages.h"

// GLib's development headers do not come with the toolkit's; this is the one call of
// its stable C interface that the class needs (the log level is an int-sized enum).
extern "C" {
using GLogFunc = void (*)(const char* domain, int level, const char* message, void* data);
GLogFunc g_log_set_default_handler(GLogFunc handler, void* data);
}

namespace
{
// GLib's G_LOG_LEVEL_CRITICAL and G_LOG_LEVEL_WARNING.
constexpr int criticalLevel = 1 << 3;
constexpr int warningLevel = 1 << 4;
} // namespace

namespace testing_support
{
GLibMessages::GLibMessages()
{
    // The one replaced is GLib's own, which prints and takes no data.
    previous = g_log_set_default_handler(&GLibMessages::keep, this);
}

GLibMessages::~GLibMessages()
{
    g_log_set_default_handler(previous, nullptr);
}

std::string GLibMessages::text() const
{
    std::string all;
    for (const std::string& message : messages)
        all += message + "\n";
    return all;
}

void GLibMessages::keep(const char* domain, int level, const char* message, void* self)
{
    auto* messages = static_cast<GLibMessages*>(self);
    if (level & (criticalLevel | warningLevel))
        messages->messages.push_back(std::string(domain ? domain : "")
                                     + ((level & criticalLevel) ? "-CRITICAL: " : "-WARNING: ")
                                     + (message ? message : ""));
    messages->previous(domain, level, message, nullptr);
}
} // namespace testing_support
