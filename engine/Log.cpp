#include "engine/Log.h"

namespace twinpath {

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::Write(const std::string& line) {
    lines_.push_back(line);
    if (quiet_) return;
    std::FILE* out = file_ ? file_ : stderr;
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

bool Log::OpenFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    if (file_) std::fclose(file_);
    file_ = f;
    return true;
}

bool Log::Contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace twinpath
