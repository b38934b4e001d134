#include "app/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ads/AdConfig.h"
#include "engine/Log.h"

namespace twinpath {

namespace fs = std::filesystem;

std::string WhyNoDataFolder(const std::string& dir) {
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return "it is a file, not a folder";
    fs::create_directories(dir, ec);
    if (ec) return "cannot create it: " + ec.message();
    // Permissions alone do not say (root, a read-only mount): a file made and
    // removed again does.
    const std::string probe = (fs::path(dir) / (".twinpath-write-check-" + std::to_string(::getpid()))).string();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const std::string why = std::string("cannot write in it: ") + std::strerror(errno);
        // A store that is there can still be read: its progress shows, and
        // what the run changes waits, with a line saying so.
        const int store = ::open((fs::path(dir) / StoreFileName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (store < 0) return why;
        struct stat st;
        const bool regular = ::fstat(store, &st) == 0 && S_ISREG(st.st_mode);
        ::close(store);
        return regular ? std::string() : why;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

void MoveOldStore(const std::string& oldDir, const std::string& newDir, Log& log) {
    std::error_code ec;
    const fs::path from(oldDir), to(newDir);
    if (!fs::exists(from / StoreFileName, ec) || fs::exists(to / StoreFileName, ec)) return;
    const std::string store = StoreFileName;
    // The write-ahead log before the store: a store that arrives without
    // its log would lose the changes held there.
    for (const std::string& name : {store + "-wal", store + "-shm", std::string(ads::AdConfig::FileName), store}) {
        const fs::path source = from / name, target = to / name;
        if (!fs::exists(source, ec) || fs::exists(target, ec)) continue;
        fs::rename(source, target, ec);
        if (ec) {
            log.Warn("Cannot move \"" + source.string() + "\" to \"" + target.string() + "\": " + ec.message());
            return;
        }
    }
    log.Write("Moved the settings store from \"" + from.string() + "\" to \"" + to.string() + "\"");
    fs::remove(from, ec);  // only when empty; anything left there stays
}

}  // namespace twinpath
