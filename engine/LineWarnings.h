#pragma once

// The warnings about the lines of one file: the first few are written as
// they come, the rest only counted, so a file of junk gives a handful of log
// lines and one that says how many more were ignored.

#include <string>

namespace twinpath {

class Log;

class LineWarnings {
public:
    // Enough to show what is wrong with a file; a longer list tells no more.
    static constexpr int DefaultNamed = 5;

    // `source` begins the closing line: `Ad configuration "/x/ads.cfg"`.
    LineWarnings(Log& log, std::string source, int named = DefaultNamed);
    ~LineWarnings();
    LineWarnings(const LineWarnings&) = delete;
    LineWarnings& operator=(const LineWarnings&) = delete;

    void Warn(const std::string& line);
    // Writes the count of the lines not named, once; the destructor calls it.
    void Finish();

    int total() const { return total_; }

private:
    Log& log_;
    std::string source_;
    int named_;
    int total_ = 0;
    bool finished_ = false;
};

}  // namespace twinpath
