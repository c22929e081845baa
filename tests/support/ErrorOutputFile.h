// The process's error output sent to a file for the object's lifetime, so that a test
// reads what the code under test said there, also while it is still running:
//
//   ErrorOutputFile said(dir + "/stderr.txt");
//   ... code that writes to stderr ...
//   said.restore();
//   EXPECT_EQ("quarnello: ...\n", said.text());
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace testing_support
{

class ErrorOutputFile
{
public:
    explicit ErrorOutputFile(const std::string& path) : path_(path)
    {
        std::fflush(stderr);
        saved = ::dup(2);
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(file, 2);
        ::close(file);
    }
    ~ErrorOutputFile() { restore(); }
    ErrorOutputFile(const ErrorOutputFile&) = delete;
    ErrorOutputFile& operator=(const ErrorOutputFile&) = delete;

    // Puts the error output back; what went to the file stays there.
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        saved = -1;
    }
    // What was said so far.
    std::string text() const
    {
        std::fflush(stderr);
        std::ifstream in(path_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string path_;
    int saved = -1;
};

} // namespace testing_support
