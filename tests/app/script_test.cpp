/*
 * Checks how a timed input script becomes a list of events, from text through ParseScript and from
 * disk through LoadScript. Both hand back a ScriptParse: a good script has an empty error and its
 * events in time order, a refused one has a message and no events. The name passed along with the
 * text heads the message, so a player of scripts can find the bad line. The cases cover the
 * grammar, the limits on times and numbers, unprintable input and the kinds of file accepted.
 */
#include "app/Script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <utility>

#include "tests/support/Files.h"
#include "tests/support/Pipes.h"

namespace twinpath {
namespace {

TEST(ScriptTest, ParsesEveryVerbAndSortsByTime) {
    ScriptParse p = ParseScript(
        "# opening moves\n"
        "1.5 tap PbHint\n"
        "0.5 press Canvas/PlayPanel/PbReshuffle\n"
        "\n"
        " \v\f\n"  // blanks that are neither spaces nor tabs
        "2 key Escape\n"
        "2.5 pointer down 100 200\n"
        "2.6 pointer move 110 210\n"
        "2.7 pointer up 110 210\n"
        "3 wheel -1.5\n"
        "4 background\n"
        "5 foreground\n",
        "moves.txt");
    ASSERT_EQ(p.error, "");
    // Twelve lines give nine events: the comment, the empty line and the line of odd blanks yield
    // none.
    ASSERT_EQ(p.events.size(), 9u);
    // The press at 0.5 s is written after the tap at 1.5 s, so finding it at index 0 proves the
    // sort.
    EXPECT_EQ(p.events[0].verb, ScriptEvent::Verb::Press);
    EXPECT_EQ(p.events[0].target, "Canvas/PlayPanel/PbReshuffle");
    EXPECT_EQ(p.events[1].verb, ScriptEvent::Verb::Tap);
    EXPECT_EQ(p.events[4].verb, ScriptEvent::Verb::PointerMove);
    EXPECT_EQ(p.events[4].point, Vec2(110, 210));
    EXPECT_EQ(p.events[6].amount, -1.5f);
    EXPECT_EQ(p.events[8].verb, ScriptEvent::Verb::Foreground);
}

TEST(ScriptTest, ABadLineRejectsTheScriptNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 tap PbHint\n2 jump PbHint\n", "moves.txt:2:"},
        {"x tap PbHint\n", "moves.txt:1:"},
        {"1 tap PbHint\n\n1 pointer down 10\n", "moves.txt:3:"},
        {"1 tap\n", "moves.txt:1:"},
        {"-1 key Escape\n", "moves.txt:1:"},
        {"1 wheel up\n", "moves.txt:1:"},
        // Times run from 0 to one day, finite.
        {"1e308 tap PbHint\n", "moves.txt:1:"},
        {"86401 tap PbHint\n", "moves.txt:1:"},
        {"inf tap PbHint\n", "moves.txt:1:"},
        {"nan tap PbHint\n", "moves.txt:1:"},
        {"-0.5 tap PbHint\n", "moves.txt:1:"},
        {"1 wheel 1e39\n", "moves.txt:1:"},  // beyond float range
        {"1 pointer down 10 -1e300\n", "moves.txt:1:"},
    };
    for (const auto& [text, where] : cases) {
        ScriptParse p = ParseScript(text, "moves.txt");
        // With a start position of 0, rfind matches at the very beginning or not at all, so the
        // place must open the message.
        EXPECT_EQ(p.error.rfind(where, 0), 0u) << text << " -> " << p.error;
        EXPECT_TRUE(p.events.empty());
    }
}

TEST(ScriptTest, ADayIsTheLongestScript) {
    // Both ends of the range are allowed: 86400 is 24 * 60 * 60 seconds, while 86401 is refused
    // above.
    const ScriptParse p = ParseScript("0 key Escape\n86400 key Escape\n", "day.txt");
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.events.size(), 2u);
}

TEST(ScriptTest, BytesThatAreNotTextComeBackEscaped) {
    // The explicit length 8 counts the raw bytes from the escape to 0xfe.
    const std::string noise = std::string("\x1b[31m\x07\xff\xfe", 8) + " tap \x01X\n";
    const ScriptParse p = ParseScript(noise, "noise\x1b.txt");
    ASSERT_NE(p.error, "");
    // Bytes from 0x80 up pass this loop because of the cast, so the search for the escaped 0xff
    // below is what catches a raw one.
    for (char c : p.error) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) << p.error;
    EXPECT_NE(p.error.find("\\x1b[31m"), std::string::npos) << p.error;
    EXPECT_NE(p.error.find("\\xff"), std::string::npos) << p.error;
}

// A script is a regular file of at most 4 MiB; a pipe is refused at once
// (without a writer it would hold up the run), a larger file unread.
TEST(ScriptTest, OnlyABoundedRegularFileIsAScript) {
    ScratchDir dir("script_files");
    std::ofstream(dir.path / "ok.txt") << "0.5 key Escape\n";
    // One byte over the limit, and all of it a single comment line, so size is the only ground for
    // refusal.
    std::ofstream(dir.path / "big.txt") << std::string(MaxScriptBytes + 1, '#');
    ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
    const ScriptParse ok = LoadScript((dir.path / "ok.txt").string());
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.events.size(), 1u);
    const std::pair<const char*, const char*> refused[] = {
        {"pipe", "the script is not a regular file"},
        {"big.txt", "the script is larger than 4 MiB"},
    };
    for (const auto& [name, says] : refused) {
        const std::string file = (dir.path / name).string();
        const ScriptParse p = WithoutWaitingOnPipe(file, [&] { return LoadScript(file); });
        EXPECT_NE(p.error.find(says), std::string::npos) << p.error;
        EXPECT_TRUE(p.events.empty());
    }
}

}  // namespace
}  // namespace twinpath
