#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace twinpath {

// Plain text log: the latest lines are kept in memory (tests and state dumps
// read them; a long session does not grow without bound). A log file, when
// one is open, gets every line; the terminal gets warnings and errors only,
// unless it is asked for everything.
class Log {
public:
    enum class Severity { Info, Warning, Error };

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Write(const std::string& line) { Write(Severity::Info, line); }
    // Something is wrong but the game carries on (a damaged store, a missing
    // resource, a bad layout file).
    void Warn(const std::string& line) { Write(Severity::Warning, line); }
    // Something the player asked for failed (a dump or screenshot not written).
    void Error(const std::string& line) { Write(Severity::Error, line); }
    void Write(Severity severity, const std::string& line);

    // Sends every line to `path`, the lines kept so far first. `truncate`
    // starts the file afresh, otherwise it is appended to. False (with the
    // system's reason in `error`) keeps the current sink; so does a file
    // that opens but refuses those first lines (a full disk, /dev/full).
    // A write that fails later closes the file with one line on the
    // terminal; a terminal that is gone (its pipe closed) is written to no
    // more. Either way the lines are still kept and the run goes on.
    bool OpenFile(const std::string& path, bool truncate, std::string& error);
    bool OpenFile(const std::string& path) {
        std::string error;
        return OpenFile(path, /*truncate=*/false, error);
    }
    // The terminal (stderr) shows every line, not only warnings and errors.
    void SetTerminalShowsAll(bool all) { terminalShowsAll_ = all; }
    // Nothing goes to the terminal or the file; lines are still kept.
    void SetQuiet(bool quiet) { quiet_ = quiet; }

    // At least the last kKeptLines lines, oldest first.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Lines written but no longer in Lines().
    long droppedLines() const { return dropped_; }
    bool Contains(const std::string& fragment) const;
    void Clear() {
        dropped_ += static_cast<long>(lines_.size());
        lines_.clear();
    }

    static constexpr std::size_t kKeptLines = 4000;

private:
    std::vector<std::string> lines_;
    long dropped_ = 0;
    void WriteFile(const std::string& line);
    void WriteTerminal(const std::string& line);

    std::FILE* file_ = nullptr;
    std::string filePath_;
    bool terminalGone_ = false;
    bool terminalShowsAll_ = false;
    bool quiet_ = false;
};

// `text` with every byte that is not printable text written as \xNN:
// control characters and bytes that are not valid UTF-8. Lines built from
// outside input (file names, script lines) pass through it before they reach
// a terminal, a log file or a JSON dump.
std::string Printable(std::string_view text);

}  // namespace twinpath
