// Fitting the camera to the rows between the HUD bars: moved first, widened
// only as far as it must, left alone where the board already fits.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "play/PlayScript.h"

namespace twinpath {
namespace {

// Width over height: the view is half as wide as it is high, so width runs out first for a square
// board.
constexpr float kAspect = 0.5f;

// The corners of a flat board of the given half-size, at depth 0.
std::vector<Vec3> Board(float halfWidth, float halfHeight, float centreY = 0) {
    std::vector<Vec3> points;
    for (float x : {-halfWidth, halfWidth})
        for (float y : {centreY - halfHeight, centreY + halfHeight}) points.push_back(Vec3(x, y, 0));
    return points;
}

// Where a point lands, -1 to 1 across and up the screen.
Vec2 Project(Vec3 p, Vec3 camera, float fieldOfView) {
    // Half the view's height at distance 1. At 90 degrees it is 1, so from 2.8 away the screen's
    // edges lie 2.8 up and 1.4 across.
    const float t = std::tan(glm::radians(fieldOfView) / 2);
    const float d = p.z - camera.z;
    return {(p.x - camera.x) / (d * t * kAspect), (p.y - camera.y) / (d * t)};
}

// Sideways the whole screen is free, but up and down only the band between the bars. The small
// slack absorbs rounding, as a fitted corner lands right on an edge.
bool AllInside(const std::vector<Vec3>& points, Vec3 camera, float fov, float bottom, float top) {
    for (const Vec3& p : points) {
        const Vec2 n = Project(p, camera, fov);
        if (std::fabs(n.x) > 1 + 1e-4f || n.y < bottom - 1e-4f || n.y > top + 1e-4f) return false;
    }
    return true;
}

// The band's edges are in the -1 to 1 units of the projection, not pixels.
struct Case {
    const char* what;
    std::vector<Vec3> board;
    float bottom, top;
    bool moves, widens;
};

// In the second case the board's bottom, at -2.1, projects to -0.75, under the bar at -0.6. Its
// height of 3 is less than the band's 4.2, so moving the camera down to -0.42 or lower is enough.
TEST(CameraFitTest, MovesBeforeItWidensAndOnlyAsFarAsItMust) {
    const Vec3 camera(0, 0, -2.8f);
    const float fov = 90;
    const Case cases[] = {
        {"fits already", Board(1.0f, 1.5f), -0.8f, 0.8f, false, false},
        {"a board too low for the bottom bar moves the camera", Board(1.0f, 1.5f, -0.6f), -0.6f, 0.9f, true, false},
        {"bars too tall for the board widen the view", Board(1.0f, 2.4f), -0.7f, 0.7f, false, true},
        {"lopsided bars do both", Board(1.0f, 2.4f), -0.5f, 0.9f, true, true},
        {"a board too wide widens the view", Board(1.6f, 1.0f), -0.8f, 0.8f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlayScript::CameraPlacement place =
            PlayScript::FitBetweenBars(c.board, camera, fov, kAspect, c.bottom, c.top, PlayScript::zoomOutMax);
        // An exact comparison: where no move is due, the height must come back unchanged to the
        // last bit.
        EXPECT_EQ(place.y != camera.y, c.moves) << place.y;
        EXPECT_EQ(place.fieldOfView > fov, c.widens) << place.fieldOfView;
        EXPECT_GE(place.fieldOfView, fov);
        const Vec3 placed(camera.x, place.y, camera.z);
        EXPECT_TRUE(AllInside(c.board, placed, place.fieldOfView, c.bottom, c.top));
        // Any narrower and no camera height would do.
        if (c.widens) {
            // Tries camera heights in fine steps at half a degree less. If one held the board, the
            // view was widened further than needed.
            bool narrowerFits = false;
            for (float y = -2; y <= 2; y += 0.001f)
                narrowerFits |= AllInside(c.board, Vec3(camera.x, y, camera.z), place.fieldOfView - 0.5f, c.bottom, c.top);
            EXPECT_FALSE(narrowerFits);
        }
    }
}

// This board would need about 176 degrees, so the result stops at the limit; board and band are
// both centred on 0, so the camera stays there.
TEST(CameraFitTest, ABoardThatCannotFitGetsTheWidestView) {
    const PlayScript::CameraPlacement place = PlayScript::FitBetweenBars(
        Board(40, 40), Vec3(0, 0, -2.8f), 90, kAspect, -0.5f, 0.5f, PlayScript::zoomOutMax);
    EXPECT_NEAR(place.fieldOfView, PlayScript::zoomOutMax, 1e-3f);
    EXPECT_NEAR(place.y, 0, 1e-3f);
}

// The lone point at depth -5 is behind the camera at -2.8, where projecting would divide by a
// negative distance. The odd height and angle would show up a reset to defaults.
TEST(CameraFitTest, NothingToFitChangesNothing) {
    const Vec3 camera(0, 0.3f, -2.8f);
    for (const std::vector<Vec3>& points : {std::vector<Vec3>{}, std::vector<Vec3>{Vec3(0, 0, -5)}}) {
        const PlayScript::CameraPlacement place =
            PlayScript::FitBetweenBars(points, camera, 94, kAspect, -0.8f, 0.8f, PlayScript::zoomOutMax);
        EXPECT_EQ(place.y, camera.y);
        EXPECT_EQ(place.fieldOfView, 94);
    }
}

}  // namespace
}  // namespace twinpath
