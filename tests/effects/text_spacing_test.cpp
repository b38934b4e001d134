/*
 * Checks how TextSpacing spreads the characters of a Text by shifting finished mesh quads. A
 * label's text is laid out into a VertexHelper with fixed glyphs, the label's mesh modifiers then
 * run on that same mesh, and the tests compare quad positions from before and after. Since only
 * differences are compared, glyph widths drop out of the expected numbers. Line is tested by
 * itself for the index ranges it gives each text line.
 */
#include "effects/TextSpacing.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/TextMesh.h"
#include "tests/support/FixedGlyphs.h"

namespace twinpath {
namespace {

class TextSpacingTest : public ::testing::Test {
protected:
    void SetUp() override { log.SetQuiet(true); }

    // Lays out `s` and returns the x of every quad's first corner, before
    // and after the modifier ran.
    std::pair<std::vector<float>, std::vector<float>> Shift(const std::string& s, float spacing) {
        // A new label per call, so that each mesh passes through one TextSpacing only.
        GameObject* label = engine.CreateObject("Label");
        auto* text = label->AddComponent<Text>();
        text->text = s;
        text->alignment = TextAnchor::UpperLeft;
        auto* modifier = label->AddComponent<TextSpacing>();
        modifier->_textSpacing = spacing;
        VertexHelper vh;
        BuildTextMesh(*text, Vec2(400, 100), glyphs, vh);
        std::vector<float> before, after;
        for (int q = 0; q < vh.currentVertCount(); q += 4) before.push_back(vh.vertices()[q].position.x);
        // Copied because the modifier changes the mesh in place.
        const std::vector<UIVertex> original = vh.vertices();
        ApplyMeshModifiers(*label, vh);
        for (int q = 0; q < vh.currentVertCount(); q += 4) {
            after.push_back(vh.vertices()[q].position.x);
            // Every corner of a quad moves alike; y never moves.
            for (int k = 1; k < 4; ++k) {
                EXPECT_FLOAT_EQ(vh.vertices()[q + k].position.x - original[q + k].position.x,
                                after.back() - before[q / 4]);
                EXPECT_FLOAT_EQ(vh.vertices()[q + k].position.y, original[q + k].position.y);
            }
        }
        return {before, after};
    }

    std::vector<float> Moves(const std::string& s, float spacing) {
        auto [before, after] = Shift(s, spacing);
        std::vector<float> moves;
        for (std::size_t i = 0; i < before.size(); ++i) moves.push_back(after[i] - before[i]);
        return moves;
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store};
    FixedGlyphs glyphs;
};

TEST_F(TextSpacingTest, EachCharacterOfALineMovesByItsIndex) {
    // A character moves by its index within its line times the spacing. The line feed has a quad
    // too and counts as the last character of its line, so in AB, line feed, CD it moves by 2 and
    // C starts again at 0.
    EXPECT_EQ(Moves("ABC", 1.0f), (std::vector<float>{0, 1, 2}));
    // AB, the line feed, CD: five quads, stream entries 0..17 and 18..29.
    EXPECT_EQ(Moves("AB\nCD", 1.0f), (std::vector<float>{0, 1, 2, 0, 1}));
    // An empty last line moves nothing.
    EXPECT_EQ(Moves("AB\n", 2.5f), (std::vector<float>{0, 2.5f, 5}));
    EXPECT_EQ(Moves("ABC", 0.0f), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Moves("\n\nA", 3.0f), (std::vector<float>{0, 0, 0}));
}

TEST_F(TextSpacingTest, LineRangesCoverSixEntriesPerCharacter) {
    Line first(0, 3);
    EXPECT_EQ(first.StartVertexIndex(), 0);
    EXPECT_EQ(first.EndVertexIndex(), 17);
    EXPECT_EQ(first.VertexCount(), 18);
    // A line starts one entry after the previous line's end: 17 + 1 = 18, and two characters of
    // six entries end at 18 + 12 - 1 = 29.
    Line second(first.EndVertexIndex() + 1, 2);
    EXPECT_EQ(second.StartVertexIndex(), 18);
    EXPECT_EQ(second.EndVertexIndex(), 29);
    Line empty(30, 0);
    EXPECT_EQ(empty.VertexCount(), 0);
}

TEST_F(TextSpacingTest, WithoutATextComponentNothingMoves) {
    GameObject* label = engine.CreateObject("Label");
    label->AddComponent<TextSpacing>();
    VertexHelper vh;
    UIVertex v;
    v.position = Vec3(5, 6, 0);
    vh.AddQuad({v, v, v, v});
    vh.AddQuad({v, v, v, v});
    ApplyMeshModifiers(*label, vh);
    EXPECT_TRUE(log.Contains("Missing Text component"));
    for (const UIVertex& after : vh.vertices()) EXPECT_EQ(after.position, Vec3(5, 6, 0));
    // Fewer quads than characters: the missing ones are skipped.
    auto* text = label->AddComponent<Text>();
    // Seven characters against two quads. The spacing is left at its default, and the second quad
    // going from 5 to 6 shows that it is 1.
    text->text = "ABCDEFG";
    ApplyMeshModifiers(*label, vh);
    EXPECT_FLOAT_EQ(vh.vertices()[4].position.x, 6.0f);
}

}  // namespace
}  // namespace twinpath
