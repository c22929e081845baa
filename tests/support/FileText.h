// The whole text of a file, for tests that look at what a program or a script wrote.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support
{
// Empty when the file cannot be read.
inline std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace testing_support
