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

}  // namespace
}  // namespace twinpath
