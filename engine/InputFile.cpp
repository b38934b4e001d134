#include "engine/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace twinpath {

namespace {

// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

InputFile Refused(InputFile::Status status, std::string reason) {
    InputFile f;
    f.status = status;
    f.reason = std::move(reason);
    return f;
}

}  // namespace

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t KiB = 1024, MiB = 1024 * 1024;
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
    if (bytes >= KiB && bytes % KiB == 0) return std::to_string(bytes / KiB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

InputFile ReadInputFile(const std::string& path, std::size_t limit) {
    limit = std::min(limit, std::numeric_limits<std::size_t>::max() - 1);  // room for the byte beyond
    // O_NONBLOCK: opening a named pipe with no writer returns at once instead
    // of waiting for one (and no signal would end that wait). O_NOCTTY: a
    // terminal named here never becomes the game's controlling terminal.
    const Fd in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) {
        const int e = errno;
        return Refused(e == ENOENT ? InputFile::Status::Missing : InputFile::Status::Unreadable,
                       std::string("cannot be opened: ") + std::strerror(e));
    }
    // The open file is what counts: a name can be swapped between a check
    // and the open.
    struct stat st{};
    if (::fstat(in.fd, &st) != 0)
        return Refused(InputFile::Status::Unreadable, std::string("cannot be examined: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return Refused(InputFile::Status::NotRegular, "is a folder, not a file");
    if (!S_ISREG(st.st_mode))
        return Refused(InputFile::Status::NotRegular, "is not a regular file (a pipe, device or socket)");
    const std::string tooLarge = "is larger than " + SizeText(limit);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit)
        return Refused(InputFile::Status::TooLarge, tooLarge);

    // One byte beyond the limit tells a file that grew since fstat.
    InputFile f;
    f.text.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    while (got <= limit) {
        if (got == f.text.size()) f.text.resize(std::min(limit + 1, f.text.size() * 2));
        const ssize_t n = ::read(in.fd, f.text.data() + got, f.text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Refused(InputFile::Status::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) return Refused(InputFile::Status::TooLarge, tooLarge);
    f.text.resize(got);
    f.status = InputFile::Status::Read;
    return f;
}

}  // namespace twinpath
