#pragma once

// Files that come from outside the install (the layout file, a script, the
// ad configuration, an asset manifest named by the environment) are read
// through here. Only regular files are read, and never more than the caller's
// limit: a named pipe would block the open, a device or a huge file would
// fill the memory, and a folder is no file at all.

#include <cstddef>
#include <string>

namespace twinpath {

struct InputFile {
    enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };

    Status status = Status::Unreadable;
    std::string text;    // the whole file when status is Read
    std::string reason;  // why not, for a log line: "is a folder", "is larger than 1 MiB", ...

    bool ok() const { return status == Status::Read; }
};

// Reads the regular file at `path` (a link to one is fine) when it holds at
// most `limit` bytes. Never blocks on a pipe and never reads past limit + 1.
InputFile ReadInputFile(const std::string& path, std::size_t limit);

// "64 KiB", "1 MiB", "300 bytes": a size as a log line gives it.
std::string SizeText(std::size_t bytes);

}  // namespace twinpath
