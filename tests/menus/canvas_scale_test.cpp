// The one rule for a canvas's scale: what the screen's size gives, raised
// to what the density needs for a finger and an eye, held back by what must
// stay on the screen.

#include <gtest/gtest.h>

#include "menus/CanvasFit.h"

namespace twinpath {
namespace {

// Millimetres to pixels, at 25.4 mm to the inch: 9 mm at 424 dpi is about 150.2 pixels.
float Px(float mm, float dpi) { return mm / 25.4f * dpi; }

CanvasDesign Hud() {
    CanvasDesign d;
    d.fitArea = Vec2(0, 1920);
    d.narrowestButton = 124;
    d.lowestText = 58;
    d.keepArea = Vec2(660, 0);
    return d;
}

// Here both axes count. A room of 1080 x 1760 gives 1.125 by width and 0.978 by height; the
// smaller one holds until the buttons' 9 mm raise it to 150.2 / 150.
CanvasDesign Menu() {
    CanvasDesign d;
    d.fitArea = Vec2(960, 1800);
    d.narrowestButton = 150;
    d.keepArea = Vec2(960, 1740);
    return d;
}

struct Case {
    const char* what;
    CanvasDesign design;
    Vec2 room;
    float dpi;
    float scale;
};

TEST(CanvasScaleTest, FollowsTheScreenUntilTheDensityNeedsMoreAndStopsAtTheScreensEdge) {
    CanvasDesign panel = Hud();
    panel.narrowestButton = 400;
    panel.lowestText = 120;
    panel.keepArea = Vec2(920, 1100);
    // Lets the kept area pull the scale below what the size gives: 2400 / 1920 is 1.25, but 1080 /
    // 920 is 1.174. The plain bar in a 400 x 1400 room keeps 0.729, although 400 / 660 is less.
    panel.shrinkToKeep = true;
    CanvasDesign textOnly = Hud();
    // Zero means there are no buttons to size, so the texts' 2.5 mm decide: 55.1 / 58 is 0.95,
    // above the 0.833 from the height.
    textOnly.narrowestButton = 0;
    const Case cases[] = {
        {"the screen's height is enough", Hud(), {540, 960}, 160, 0.5f},
        {"no density known", Hud(), {1080, 1920}, 0, 1.0f},
        {"a dense screen raises it for the buttons", Hud(), {1080, 1920}, 424, Px(9, 424) / 124},
        {"texts alone decide without buttons", textOnly, {1080, 1600}, 560, Px(2.5f, 560) / 58},
        {"never past the bar's width", Hud(), {600, 1400}, 560, 600.0f / 660},
        {"a narrow screen keeps what its size gives", Hud(), {400, 1400}, 160, 1400.0f / 1920},
        {"the menu's width is enough", Menu(), {1080, 1760}, 424, Px(9, 424) / 150},
        {"the menu stops where its content fills the height", Menu(), {720, 1173}, 320, 1173.0f / 1740},
        {"the menu fits its safe area by size", Menu(), {540, 880}, 160, 880.0f / 1800},
        {"a panel shrinks to stay across", panel, {1080, 2400}, 400, 1080.0f / 920},
        {"a panel that fits is left alone", panel, {540, 960}, 160, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasFit::ScaleFor(c.room, c.dpi, c.design), c.scale, 1e-5f) << c.what;
}

TEST(CanvasScaleTest, AnEmptyRoomGivesNoScale) {
    // A room with either side at zero or below must give exactly 0, not a negative scale or one
    // taken from the other side.
    for (Vec2 room : {Vec2(0, 960), Vec2(540, 0), Vec2(-1, -1)}) EXPECT_EQ(CanvasFit::ScaleFor(room, 160, Hud()), 0);
}

}  // namespace
}  // namespace twinpath
