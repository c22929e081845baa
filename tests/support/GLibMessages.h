// GLib's warnings and criticals, GTK's and GDK's failed assertions among them, kept
// for the test while one lives (and printed as usual): a call that reaches a widget
// the toolkit has already destroyed shows nowhere else, and may crash another time.
//
//   GLibMessages glib;
//   ... code under test ...
//   EXPECT_TRUE(glib.seen().empty()) << glib.text();
#pragma once

#include <string>
#include <vector>

namespace testing_support
{
class GLibMessages
{
public:
    GLibMessages();
    ~GLibMessages();
    GLibMessages(const GLibMessages&) = delete;
    GLibMessages& operator=(const GLibMessages&) = delete;

    // One "Domain-LEVEL: message" per warning or critical, in order.
    const std::vector<std::string>& seen() const { return messages; }
    // The same, one a line.
    std::string text() const;

private:
    static void keep(const char* domain, int level, const char* message, void* self);

    std::vector<std::string> messages;
    void (*previous)(const char*, int, const char*, void*) = nullptr;
};
} // namespace testing_support
