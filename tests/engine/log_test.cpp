/*
 * Exercises Log through its three outlets: the lines kept in memory, an optional file and the
 * terminal. Lines pass through the same escaping that Printable does, then go to each outlet under
 * its own rule: memory keeps a bounded tail, the file takes everything, and the terminal shows
 * warnings and errors unless told to show all. Lines written before OpenFile are carried into the
 * file when it opens.
 */
#include "engine/Log.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace twinpath {
namespace {

namespace fs = std::filesystem;

TEST(LogTest, TheFileGetsEveryLineAndTheTerminalOnlyWarnings) {
    // The process id keeps test programs running side by side out of each other's file.
    const fs::path file = fs::path(::testing::TempDir()) / ("twinpath_log_" + std::to_string(::getpid()) + ".log");
    Log log;
    log.Write("before the file");
    std::string error;
    ASSERT_TRUE(log.OpenFile(file.string(), /*truncate=*/true, error)) << error;
    ::testing::internal::CaptureStderr();
    log.Write("InitPathVal  3.75");
    log.Warn("Store: damaged");
    log.Error("Cannot write the dump");
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal, "Store: damaged\nCannot write the dump\n");
    // The log still has the file open here, so each line must reach it as it is written and not
    // wait in a buffer until close.
    EXPECT_EQ(ReadAll(file), "before the file\nInitPathVal  3.75\nStore: damaged\nCannot write the dump\n");
    EXPECT_EQ(log.Lines().size(), 4u);

    log.SetTerminalShowsAll(true);
    ::testing::internal::CaptureStderr();
    log.Write("Start");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Start\n");
    fs::remove(file);

    EXPECT_FALSE(log.OpenFile("/nonexistent-folder/x.log", false, error));
    EXPECT_EQ(error, "No such file or directory");
}

TEST(LogTest, AFileThatTakesNoLinesIsRefusedOrClosedWithOneLine) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Refused at the open when lines are waiting for it.
    Log log;
    // This device opens normally but fails every write for lack of space. The waiting line forces
    // a write during OpenFile, so the failure shows there.
    log.Write("first");
    std::string error;
    EXPECT_FALSE(log.OpenFile("/dev/full", /*truncate=*/false, error));
    EXPECT_EQ(error, "No space left on device");

    // Taken when there is nothing to write yet; the first line that fails
    // closes it with one line on the terminal, and the run goes on.
    Log empty;
    ASSERT_TRUE(empty.OpenFile("/dev/full", /*truncate=*/false, error)) << error;
    ::testing::internal::CaptureStderr();
    empty.Write("one");
    empty.Write("two");
    empty.Warn("three");
    const std::string terminal = ::testing::internal::GetCapturedStderr();
    // "one" hits the failure and produces the notice. "two" is an ordinary line, so the terminal
    // stays silent about it, while "three" appears because it is a warning.
    EXPECT_EQ(terminal,
              "Cannot write the log file \"/dev/full\" any more: No space left on device; its lines are kept in "
              "memory only\nthree\n");
    EXPECT_EQ(empty.Lines(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST(LogTest, PrintableEscapesControlBytesAndBrokenUtf8Only) {
    // Valid multi-byte characters pass unchanged; otherwise each offending byte becomes \x and two
    // hex digits. The string holding a zero byte is given its length, 8, because construction from
    // a bare literal would stop at that byte.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text 123", "plain text 123"},
        {"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x80\x84", "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x80\x84"},  // é, dash, a tile
        {"\x1b[2J", "\\x1b[2J"},
        {"a\nb\tc\rd", "a\\x0ab\\x09c\\x0dd"},
        {std::string("nul\0here", 8), "nul\\x00here"},
        {"\x7f", "\\x7f"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc3", "\\xc3"},                   // cut short
        {"\xc0\xaf", "\\xc0\\xaf"},          // overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"\xc2\x9b", "\\xc2\\x9b"},          // C1 control (CSI)
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Printable(in), out) << out;
    Log log;
    log.SetQuiet(true);
    // Write escapes before it stores, so a name carrying terminal control codes cannot act on a
    // terminal later.
    log.Write("name \x1b]0;x\x07");
    EXPECT_EQ(log.Lines().back(), "name \\x1b]0;x\\x07");
}

TEST(LogTest, LongRunKeepsTheLatestLinesInMemoryAndEveryLineInTheFile) {
    const fs::path file = fs::temp_directory_path() / "twinpath-log-bound-test.log";
    fs::remove(file);
    Log log;
    std::string error;
    ASSERT_TRUE(log.OpenFile(file.string(), true, error)) << error;
    // Memory holds at most twice kKeptLines, so five times as many lines is sure to make the log
    // drop some.
    const int written = 5 * static_cast<int>(Log::kKeptLines);
    for (int i = 0; i < written; ++i) log.Write("line " + std::to_string(i));

    const auto& kept = log.Lines();
    EXPECT_GE(kept.size(), Log::kKeptLines);
    EXPECT_LE(kept.size(), 2 * Log::kKeptLines);
    EXPECT_EQ(kept.back(), "line " + std::to_string(written - 1));
    // Each line is either kept or counted as dropped, so the two add up to what was written.
    EXPECT_EQ(log.droppedLines() + static_cast<long>(kept.size()), written);
    EXPECT_EQ(kept.front(), "line " + std::to_string(log.droppedLines()));  // oldest kept, in order

    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    EXPECT_EQ(lines, written);
    fs::remove(file);
}

}  // namespace
}  // namespace twinpath
