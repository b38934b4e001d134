#pragma once

// Named pipes in tests of file readers. A reader that opens a pipe without a
// writer waits for one, and nothing in the test would ever write: such a
// fault would hang the test run instead of failing one test.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <utility>

namespace twinpath {

// Runs `read` on a thread and returns what it returns. Still waiting after
// five seconds, the test fails and the wait is ended by opening `pipe` for
// writing (and closing it: the reader then sees the end of the file).
template <typename F>
decltype(auto) WithoutWaitingOnPipe(const std::filesystem::path& pipe, F&& read) {
    auto reading = std::async(std::launch::async, std::forward<F>(read));
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << pipe << ": the reader waited for a writer";
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
    }
    return reading.get();
}

}  // namespace twinpath
