/*
 * Checks how ad settings are read from a text file: which values are accepted, what falls back to
 * the defaults, and what is logged for it. Most tests write a file into the fixture's folder and
 * load it from there; the one on bad values mainly hands text straight to the parser. The log
 * lines matter as much as the values, so a test that goes through several cases clears the log
 * before each.
 */
#include "ads/AdConfig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Log.h"
#include "tests/support/Pipes.h"
#include "tests/support/Unprivileged.h"

namespace twinpath::ads {
namespace {

class AdConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetQuiet(true);
        // The test's name is part of the path, so tests of this fixture that run at the same time
        // do not share a folder.
        dir = std::filesystem::temp_directory_path() /
              ("twinpath-adcfg-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode lets "\r\n" and zero bytes reach the file unchanged. The temporary stream closes
    // at the end of the statement, so the bytes are in the file before a load reads it.
    void Write(const std::string& bytes) { std::ofstream(dir / AdConfig::FileName, std::ios::binary) << bytes; }

    Log log;
    std::filesystem::path dir;
};

TEST_F(AdConfigTest, MissingFileGivesTheTestUnitsAndSaysSo) {
    const AdConfig c = LoadAdConfig(dir.string(), log);
    EXPECT_EQ(c.AD_BANNER_ID, "test-banner");
    EXPECT_EQ(c.AD_INTER_ID, "test-interstitial");
    EXPECT_EQ(c.AD_OPEN_ID, "test-app-open");
    EXPECT_EQ(c.AD_REWARD_ID, "");
    EXPECT_DOUBLE_EQ(c.LoadDelay, 0.1);
    EXPECT_DOUBLE_EQ(c.FillRate, 1.0);
    EXPECT_TRUE(log.Contains("No ad configuration"));
}

TEST_F(AdConfigTest, ReadsEveryKeyWithCommentsAndSpaces) {
    // The lines differ on purpose: a "\r\n" ending, leading spaces, no spaces round the "=", a
    // comment after the value. None of that may show up in the values expected below.
    Write("# publisher units\n"
          "AD_BANNER_ID = pub-1/banner\r\n"
          "  AD_INTER_ID=pub-1/inter  # the interstitial\n"
          "AD_OPEN_ID = pub-1/open\n"
          "AD_REWARD_ID = pub-1/reward\n"
          "APPID = pub-1~app\n"
          "TEST_ID = device.42\n"
          "LoadDelay = 0.25\n"
          "FillRate = 0.5\n");
    const AdConfig c = LoadAdConfig(dir.string(), log);
    EXPECT_EQ(c.AD_BANNER_ID, "pub-1/banner");
    EXPECT_EQ(c.AD_INTER_ID, "pub-1/inter");
    EXPECT_EQ(c.AD_OPEN_ID, "pub-1/open");
    EXPECT_EQ(c.AD_REWARD_ID, "pub-1/reward");
    EXPECT_EQ(c.APPID, "pub-1~app");
    EXPECT_EQ(c.TEST_ID, "device.42");
    EXPECT_DOUBLE_EQ(c.LoadDelay, 0.25);
    EXPECT_DOUBLE_EQ(c.FillRate, 0.5);
    EXPECT_TRUE(log.Lines().empty());
}

// Each hostile or damaged line keeps the default for its key and writes a
// log line naming where it was.
TEST_F(AdConfigTest, BadValuesKeepTheDefaultsWithALogLine) {
    struct Case {
        const char* line;
        const char* logFragment;
    };
    // 1e308 is a finite number, so only an upper limit can refuse it, and "0.1s" starts with a
    // good number, so the whole value has to parse.
    const Case cases[] = {
        {"AD_BANNER_ID = x'; DROP TABLE kv; --", "AD_BANNER_ID is not an identifier"},
        {"AD_INTER_ID = bad\x1b[2Jid", "AD_INTER_ID is not an identifier"},
        {"AD_OPEN_ID = ../../etc/passwd and more", "AD_OPEN_ID is not an identifier"},
        {"LoadDelay = -1", "LoadDelay must be"},
        {"LoadDelay = nan", "LoadDelay must be"},
        {"LoadDelay = 1e308", "LoadDelay must be"},
        {"LoadDelay = 0.1s", "LoadDelay must be"},
        {"FillRate = 2", "FillRate must be"},
        {"FillRate = inf", "FillRate must be"},
        {"Banner = other", "unknown key"},
        {"just some words", "not \"KEY = value\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log.Clear();
        const AdConfig got = ParseAdConfig(std::string(c.line) + "\n", log, "test");
        // The expected values come from a fresh AdConfig, so this loop still holds when a default
        // changes.
        const AdConfig defaults;
        EXPECT_EQ(got.AD_BANNER_ID, defaults.AD_BANNER_ID);
        EXPECT_EQ(got.AD_INTER_ID, defaults.AD_INTER_ID);
        EXPECT_EQ(got.AD_OPEN_ID, defaults.AD_OPEN_ID);
        EXPECT_DOUBLE_EQ(got.LoadDelay, defaults.LoadDelay);
        EXPECT_DOUBLE_EQ(got.FillRate, defaults.FillRate);
        // Stops the test here if the count is wrong, because the next checks index the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("line 1"), std::string::npos);
        EXPECT_NE(log.Lines()[0].find(c.logFragment), std::string::npos) << log.Lines()[0];
    }
    // An identifier of 201 characters is refused too.
    log.Clear();
    EXPECT_EQ(ParseAdConfig("AD_BANNER_ID = " + std::string(201, 'a'), log, "test").AD_BANNER_ID, "test-banner");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AdConfigTest, BinaryOrHugeFilesAreRefusedWhole) {
    // The length of 20 is given because the text holds a zero byte: without it the string would
    // end after the 17 bytes of a valid first line. That good line must be dropped with the rest.
    // The second input is 71680 letters without a line end.
    for (const std::string& bytes : {std::string("AD_BANNER_ID = x\n\0\xff\xfe", 20), std::string(70 * 1024, 'A')}) {
        log.Clear();
        Write(bytes);
        const AdConfig c = LoadAdConfig(dir.string(), log);
        EXPECT_EQ(c.AD_BANNER_ID, "test-banner");
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

// A file of junk names its first few lines and counts the rest in one line,
// instead of one warning a line.
TEST_F(AdConfigTest, JunkLinesAreNamedAFewAtATime) {
    std::string junk;
    for (int i = 0; i < 500; ++i) junk += "junk " + std::to_string(i) + "\n";
    Write("AD_BANNER_ID = pub-1/banner\n" + junk);
    const AdConfig c = LoadAdConfig(dir.string(), log);
    EXPECT_EQ(c.AD_BANNER_ID, "pub-1/banner");  // the good line still counts
    ASSERT_EQ(log.Lines().size(), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(log.Lines()[i].find("line " + std::to_string(i + 2) + ":"), std::string::npos) << log.Lines()[i];
    EXPECT_NE(log.Lines()[5].find("495 more bad lines ignored"), std::string::npos) << log.Lines()[5];
    EXPECT_NE(log.Lines()[5].find(AdConfig::FileName), std::string::npos);
}

// What stands in the file's place but cannot be read as one gives the test
// units and a warning saying why; a pipe does not hold up the start.
TEST_F(AdConfigTest, WhatIsNoReadableFileGivesTheTestUnitsAndAWarning) {
    const std::filesystem::path file = dir / AdConfig::FileName;
    // Each function puts something else in the file's place when the loop calls it. The link leads
    // to a device whose data has no end, so reading it to the end would not return.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { std::filesystem::create_directory(file); }, "is a folder"},
        {[&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
        {[&] { std::filesystem::create_symlink("/dev/zero", file); }, "is not a regular file"},
    };
    for (const auto& [make, says] : cases) {
        SCOPED_TRACE(says);
        // Removes the link itself, not what it points to, and clears the place for the next case.
        std::filesystem::remove_all(file);
        log.Clear();
        make();
        // Opening a pipe for reading normally blocks until a writer opens it, hence the helper
        // around the load.
        EXPECT_EQ(WithoutWaitingOnPipe(file, [&] { return LoadAdConfig(dir.string(), log); }).AD_BANNER_ID,
                  "test-banner");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(says), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("the test ad units are used"), std::string::npos);
    }
    // The link of the last case has to go first, or Write would write through it into the device.
    std::filesystem::remove_all(file);
    Write("AD_BANNER_ID = pub-1/banner\n");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // File permissions do not hold back root, so the load runs through the helper. The checks are
    // joined into one result that the callback returns.
    EXPECT_TRUE(AsUnprivileged([&] {
        log.Clear();
        return LoadAdConfig(dir.string(), log).AD_BANNER_ID == "test-banner" && log.Lines().size() == 1 &&
               log.Contains("Permission denied");
    }));
}

}  // namespace
}  // namespace twinpath::ads
