#include "app/Script.h"

#include <gtest/gtest.h>

#include <utility>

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
    ASSERT_EQ(p.events.size(), 9u);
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
        {"1 wheel 1e39\n", "moves.txt:1:"},  // beyond float range
        {"1 pointer down 10 -1e300\n", "moves.txt:1:"},
    };
    for (const auto& [text, where] : cases) {
        ScriptParse p = ParseScript(text, "moves.txt");
        EXPECT_EQ(p.error.rfind(where, 0), 0u) << text << " -> " << p.error;
        EXPECT_TRUE(p.events.empty());
    }
}

}  // namespace
}  // namespace twinpath
