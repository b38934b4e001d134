// The glyph bake finds the codepoints a text can show in the string
// literals of the game's sources, and nothing from comments or characters.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/glyphbake/SourceText.h"

namespace twinpath {
namespace {

TEST(GlyphBakeSourceTest, FindsTheCodepointsOfStringLiteralsOnly) {
    struct Case {
        const char* source;
        std::set<char32_t> found;
    };
    const Case cases[] = {
        {"Say(zh ? \"最佳\" : \"best\");", {0x6700, 0x4F73}},
        {"// 注释 is no text\nint x = 1; /* 也不是 */", {}},
        {"const char* s = \"a \\\"引\\\" b\";", {0x5F15}},                 // escaped quotes stay inside
        {"auto t = \"\\u4e2d and \\U0001F600\";", {0x4E2D, 0x1F600}},     // escapes
        {"char c = '\\''; auto s = \"é\";", {0xE9}},                       // a quote as a character
        {"int n = 1'000'000; auto s = \"ü\";", {0xFC}},                    // digit separators
        {"auto r = R\"x(第 \"1\" 行)x\"; auto s = \"二\";", {0x7B2C, 0x884C, 0x4E8C}},  // raw strings
        {"auto s = \"plain ASCII only\";", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LiteralCodepoints(c.source), c.found) << c.source;
}

}  // namespace
}  // namespace twinpath
