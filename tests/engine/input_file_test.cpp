// Files from outside the install: only regular files are read, never more
// than the caller's limit, and never by waiting on a pipe.

#include "engine/InputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/LineWarnings.h"
#include "engine/Log.h"
#include "tests/support/Files.h"
#include "tests/support/Pipes.h"
#include "tests/support/Unprivileged.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// test reads it. Binary mode keeps each "\n" a single byte, which the size limits below count on.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(InputFileTest, RegularFilesAndLinksToThemAreRead) {
    ScratchDir dir("input_file_read");
    WriteFile(dir.path / "empty.txt", "");
    WriteFile(dir.path / "layout.txt", "x.x-\n");
    // Exactly as long as the limit of 100 passed below: a file that just fits is read whole, not
    // refused.
    WriteFile(dir.path / "full.txt", std::string(100, 'a'));
    fs::create_symlink(dir.path / "layout.txt", dir.path / "link.txt");
    const std::pair<const char*, std::string> cases[] = {
        {"empty.txt", ""}, {"layout.txt", "x.x-\n"}, {"link.txt", "x.x-\n"}, {"full.txt", std::string(100, 'a')}};
    for (const auto& [name, text] : cases) {
        const InputFile f = ReadInputFile((dir.path / name).string(), 100);
        EXPECT_TRUE(f.ok()) << name << ": " << f.reason;
        EXPECT_EQ(f.text, text) << name;
    }
}

TEST(InputFileTest, WhatIsNoRegularFileOrTooLargeIsRefusedWithItsReason) {
    ScratchDir dir("input_file_refused");
    // A pipe with no writer: a plain blocking open for reading would wait here for good, which is
    // why the read below runs inside WithoutWaitingOnPipe.
    ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir.path / "folder");
    // The link's target decides, not the link. This device never ends and has no useful size, so
    // it has to be refused for its kind and not for its length.
    fs::create_symlink("/dev/zero", dir.path / "zero");
    // One byte past the limit, the smallest file that is too large.
    WriteFile(dir.path / "big.txt", std::string(101, 'a'));
    struct Case {
        const char* name;
        InputFile::Status status;
        const char* reason;
    };
    const Case cases[] = {
        {"pipe", InputFile::Status::NotRegular, "is not a regular file"},
        {"folder", InputFile::Status::NotRegular, "is a folder"},
        {"zero", InputFile::Status::NotRegular, "is not a regular file"},
        {"big.txt", InputFile::Status::TooLarge, "is larger than 100 bytes"},
        {"none.txt", InputFile::Status::Missing, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.path / c.name;
        const InputFile f = WithoutWaitingOnPipe(file, [&] { return ReadInputFile(file.string(), 100); });
        EXPECT_EQ(f.status, c.status);
        // Only a part of the reason is compared, so words around it may change without breaking
        // the case.
        EXPECT_NE(f.reason.find(c.reason), std::string::npos) << f.reason;
        EXPECT_TRUE(f.text.empty());
    }
}

TEST(InputFileTest, AFileThatCannotBeOpenedSaysWhy) {
    ScratchDir dir("input_file_unreadable");
    const fs::path file = dir.path / "secret.txt";
    WriteFile(file, "AD_BANNER_ID = x\n");
    fs::permissions(file, fs::perms::none);
    // File modes do not stop a privileged user, so the read has to run without privileges to be
    // denied. Status and reason are folded into the one bool that the lambda returns.
    EXPECT_TRUE(AsUnprivileged([&] {
        const InputFile f = ReadInputFile(file.string(), 1024);
        return f.status == InputFile::Status::Unreadable && f.reason == "cannot be opened: Permission denied";
    }));
}

TEST(InputFileTest, SizesReadAsALogLineGivesThem) {
    EXPECT_EQ(SizeText(64 * 1024), "64 KiB");
    EXPECT_EQ(SizeText(4 * 1024 * 1024), "4 MiB");
    // 1536 is one and a half KiB; a size that is no whole number of units is given in bytes, so
    // nothing is rounded.
    EXPECT_EQ(SizeText(1536), "1536 bytes");
}

TEST(LineWarningsTest, TheFirstFewAreNamedAndTheRestCountedInOneLine) {
    struct Case {
        int bad;
        std::size_t lines;
        const char* last;
    };
    // Five warnings are written by default and one closing line counts the rest: 6 gives 5 + 1
    // lines with "1 more bad line", 1000 gives 5 + 1 with 995 "lines".
    const Case cases[] = {
        {0, 0, ""},
        {5, 5, "bad line 5"},
        {6, 6, "cfg: 1 more bad line ignored"},
        {1000, 6, "cfg: 995 more bad lines ignored"},
    };
    for (const Case& c : cases) {
        Log log;
        log.SetQuiet(true);
        {
            // The closing line is written when this object goes out of scope, so the log is looked
            // at only after the block.
            LineWarnings warnings(log, "cfg");
            for (int i = 1; i <= c.bad; ++i) warnings.Warn("bad line " + std::to_string(i));
            EXPECT_EQ(warnings.total(), c.bad);
        }
        ASSERT_EQ(log.Lines().size(), c.lines) << c.bad;
        // With no warnings the log is empty, and back() on an empty container is undefined.
        if (c.lines) {
            EXPECT_NE(log.Lines().back().find(c.last), std::string::npos) << log.Lines().back();
        }
    }
    // Finished by hand, the closing line is not written again at the end.
    Log log;
    log.SetQuiet(true);
    {
        // With a limit of 1, "a" is written and "b" only counted. Finish adds the closing line,
        // making two; a repeat by the destructor would make three.
        LineWarnings warnings(log, "cfg", 1);
        warnings.Warn("a");
        warnings.Warn("b");
        warnings.Finish();
    }
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace twinpath
