#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace twinpath {

// Plain text log: every line is kept in memory (tests and state dumps read
// them) and echoed to stderr or to a file chosen on the command line.
class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Write(const std::string& line);

    // Sends further lines to `path` (appending). Returns false and keeps the
    // current sink when the file cannot be opened.
    bool OpenFile(const std::string& path);
    // Stops echoing lines anywhere; they are still kept in memory.
    void SetQuiet(bool quiet) { quiet_ = quiet; }

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    std::FILE* file_ = nullptr;
    bool quiet_ = false;
};

}  // namespace twinpath
