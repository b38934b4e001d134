/*
 * Collects log lines in memory and copies them to an optional file and to stderr. Write is the
 * entry point: it makes the line printable, keeps it, then passes the kept text to the outputs. A
 * file can be opened late, since OpenFile first writes out the lines still held. An output that
 * fails is given up for good or until another file is opened, while the lines in memory go on.
 */
#include "engine/Log.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace twinpath {

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::Write(Severity severity, const std::string& line) {
    // The oldest half goes once twice the kept lines are held, so a write
    // stays cheap on average.
    if (lines_.size() >= 2 * kKeptLines) {
        // If 100 were kept, the write that finds 200 lines would drop 100 and leave 101 after its
        // own.
        const auto drop = static_cast<std::ptrdiff_t>(lines_.size() - kKeptLines);
        lines_.erase(lines_.begin(), lines_.begin() + drop);
        dropped_ += drop;
    }
    lines_.push_back(Printable(line));
    // Quiet silences the file and the terminal only; Contains still finds the line.
    if (quiet_) return;
    const std::string& kept = lines_.back();
    if (file_) WriteFile(kept);
    if (terminalShowsAll_ || severity != Severity::Info) WriteTerminal(kept);
}

void Log::WriteFile(const std::string& line) {
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    if (std::fflush(file_) == 0 && !std::ferror(file_)) return;
    // Taken before fclose, which may change errno.
    const std::string reason = std::strerror(errno);
    std::fclose(file_);
    file_ = nullptr;
    // Goes straight to the terminal, because file_ is already null and Write is still busy with
    // the line that failed.
    WriteTerminal("Cannot write the log file \"" + Printable(filePath_) + "\" any more: " + reason +
                  "; its lines are kept in memory only");
}

void Log::WriteTerminal(const std::string& line) {
    // stderr is unbuffered: a failure shows at once. Writing on would fail
    // on every line (with SIGPIPE ignored) or kill the run (without).
    if (terminalGone_) return;
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
    if (std::ferror(stderr)) terminalGone_ = true;
}

bool Log::OpenFile(const std::string& path, bool truncate, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), truncate ? "w" : "a");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    for (const std::string& line : lines_) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
    }
    if (std::fflush(f) != 0 || std::ferror(f)) {
        error = std::strerror(errno);
        std::fclose(f);
        return false;
    }
    // The old file is closed only once the new one has taken the held lines, so a failed switch
    // leaves logging as it was.
    if (file_) std::fclose(file_);
    file_ = f;
    filePath_ = path;
    return true;
}

bool Log::Contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

namespace {

// Length of the valid UTF-8 sequence at the start of `s` that encodes a
// printable character, or 0.
std::size_t PrintableSequence(std::string_view s) {
    // Plain char may be signed; the cast keeps bytes from 0x80 up positive for the range checks.
    // `s` must not be empty, which Printable's loop ensures.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(0);
    if (b >= 0x20 && b < 0x7f) return 1;
    std::size_t length;
    char32_t code;
    if (b >= 0xc2 && b <= 0xdf) length = 2, code = b & 0x1f;
    else if (b >= 0xe0 && b <= 0xef) length = 3, code = b & 0x0f;
    else if (b >= 0xf0 && b <= 0xf4) length = 4, code = b & 0x07;
    else return 0;
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: c3 a9 starts as 0x03 and becomes 0xe9.
        code = (code << 6) | (byte(i) & 0x3f);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    const bool c1Control = code >= 0x80 && code < 0xa0;
    if (overlong || surrogate || c1Control || code > 0x10ffff) return 0;
    return length;
}

}  // namespace

// Replaces each byte that starts no printable character with \x and two hex digits, so a newline
// becomes \x0a and an entry stays on one line. A backslash passes unchanged, so the result cannot
// be reliably turned back into the original bytes.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        if (const std::size_t n = PrintableSequence(text)) {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
            continue;
        }
        static const char hex[] = "0123456789abcdef";
        const auto b = static_cast<unsigned char>(text[0]);
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 15];
        // Only one byte is skipped, so a valid character right after a broken one is still
        // recognised.
        text.remove_prefix(1);
    }
    return out;
}

}  // namespace twinpath
