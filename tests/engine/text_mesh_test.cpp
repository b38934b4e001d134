#include "engine/TextMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Components.h"
#include "tests/support/FixedGlyphs.h"

namespace twinpath {
namespace {

TEST(TextMeshTest, LayoutMakesOneQuadPerCharacterIncludingLineFeeds) {
    FixedGlyphs glyphs;
    Text text;
    text.text = "Hi\nthere";
    text.alignment = TextAnchor::MiddleCenter;
    VertexHelper vh;
    BuildTextMesh(text, Vec2(200, 100), glyphs, vh);
    EXPECT_EQ(vh.currentVertCount(), 8 * 4);
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    EXPECT_EQ(stream.size(), 8u * 6);
    // Centred: "Hi" spans -10..10, "there" -25..25; the second line is lower.
    EXPECT_FLOAT_EQ(vh.vertices()[0].position.x, -10.0f);
    EXPECT_FLOAT_EQ(vh.vertices()[12].position.x, -25.0f);
    EXPECT_LT(vh.vertices()[12].position.y, vh.vertices()[0].position.y);
    EXPECT_EQ(DecodeUtf8("\xE5\xB8\xAE\xE5\x8A\xA9").size(), 2u);  // two Chinese characters
    EXPECT_EQ(DecodeUtf8("a\xFF"), (std::u32string{U'a', 0xFFFD}));
}

// Lines of a wrapping label, as the text of each, from where its quads lie.
std::vector<std::string> WrappedLines(const std::string& s, float width) {
    FixedGlyphs glyphs;
    Text text;
    text.text = s;
    text.wrap = true;
    VertexHelper vh;
    BuildTextMesh(text, Vec2(width, 100), glyphs, vh);
    const std::u32string chars = DecodeUtf8(s);
    EXPECT_EQ(vh.currentVertCount(), static_cast<int>(chars.size()) * 4);  // still a quad per character
    std::vector<std::string> lines;
    float baseline = 1e9f;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const UIVertex& v0 = vh.vertices()[i * 4];
        if (v0.position == vh.vertices()[i * 4 + 2].position) continue;  // blank: a line feed or a broken space
        if (v0.position.y < baseline - 1) {
            lines.emplace_back();
            baseline = v0.position.y;
        }
        lines.back() += chars[i] < 0x80 ? std::string(1, static_cast<char>(chars[i])) : std::string("#");
    }
    return lines;
}

TEST(TextMeshTest, AWrappingLabelBreaksAtSpacesOrBeforeIdeographs) {
    using Lines = std::vector<std::string>;
    // Ten pixels a character.
    EXPECT_EQ(WrappedLines("No pairs left: tiles reshuffled", 400), Lines{"No pairs left: tiles reshuffled"});
    EXPECT_EQ(WrappedLines("No pairs left: tiles reshuffled", 200), (Lines{"No pairs left: tiles", "reshuffled"}));
    EXPECT_EQ(WrappedLines("No pairs left: tiles reshuffled", 100), (Lines{"No pairs", "left:", "tiles", "reshuffled"}));
    // A word wider than the label stays whole.
    EXPECT_EQ(WrappedLines("a reshuffled b", 60), (Lines{"a", "reshuffled", "b"}));
    // Chinese breaks between characters, but a space first where a line has one.
    EXPECT_EQ(WrappedLines("\u65e0\u724c\u53ef\u6d88\u5df2\u91cd", 40), (Lines{"####", "##"}));
    EXPECT_EQ(WrappedLines("\u5269\u4f59 (\u53ef\u6d88)", 60), (Lines{"##", "(##)"}));
    // Line feeds still end lines; a label that does not wrap keeps to them.
    EXPECT_EQ(WrappedLines("ab\ncd ef", 40), (Lines{"ab", "cd", "ef"}));
    FixedGlyphs glyphs;
    Text plain;
    plain.text = "No pairs left: tiles reshuffled";
    VertexHelper vh;
    BuildTextMesh(plain, Vec2(100, 100), glyphs, vh);
    EXPECT_FLOAT_EQ(vh.vertices()[0].position.x, -155.0f);  // one line of 310, centred
}

}  // namespace
}  // namespace twinpath
