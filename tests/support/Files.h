#pragma once

// Files for tests that run the game or read what it wrote.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>

namespace twinpath {

// The whole file, byte for byte; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    try {
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    } catch (const std::ios_base::failure&) {
        // The stream library throws on a failed read whatever its mask says:
        // a /proc file of a process that ended while it was read (ESRCH).
        return {};
    }
}

// An empty folder of this test process under the test's temporary folder,
// removed with everything in it when the test ends.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name)
        : path(std::filesystem::path(::testing::TempDir()) / ("twinpath_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path path;
};

}  // namespace twinpath
