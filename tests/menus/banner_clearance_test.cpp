// The menus keep every control clear of the bottom ad banner and on screen,
// on phone windows of several shapes and on a landscape one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdOverlay.h"
#include "ads/AdService.h"
#include "engine/Engine.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "tests/support/TestBanner.h"
#include "tests/support/GameEngine.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

using Rect = RectTransform::Rect;

// Strict comparisons, so edges that only touch do not overlap. A control from y 100 to 200 above a
// banner from 0 to 100 is clear, because 100 < 0 + 100 is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
           b.min.y < a.min.y + a.size.y;
}

// Half a pixel of slack on all four sides absorbs rounding in the layout: on a 540 wide window a
// right edge at 540.4 still passes and one at 540.6 fails.
bool Inside(const Rect& inner, Vec2 screen) {
    const float slack = 0.5f;
    return inner.min.x >= -slack && inner.min.y >= -slack && inner.min.x + inner.size.x <= screen.x + slack &&
           inner.min.y + inner.size.y <= screen.y + slack;
}

// Climbs to the root and compares the name there, so an object deeper in a scene that happens to
// share the name does not count. Null gives false.
bool UnderOverlay(const GameObject* o) {
    for (; o; o = o->parent())
        if (!o->parent() && o->name() == ads::AdOverlay::RootName) return true;
    return false;
}

struct Case {
    const char* scene;
    int selChallenge;  // the mode the level picker shows
};

class BannerClearanceTest : public ::testing::TestWithParam<Vec2> {
protected:
    void SetUp() override {
        PrepareGameEngine(engine, log);
        engine.screenSize = GetParam();
        // The banner under the menus takes height from them: measured with it.
        testBanner = std::make_unique<TestBanner>(engine);
    }
    // The banner was built on the engine, so it goes first, while the engine still exists. The
    // selection is static state that outlives the fixture and would otherwise leak into the next
    // window size.
    void TearDown() override {
        testBanner.reset();
        ResetCrossSceneState();
    }

    // Opens the scene and runs until the banner shows.
    void Open(const Case& c) {
        // Set before the load, so that the scene already finds its mode when it starts.
        SelectionState::SelChallenge = c.selChallenge;
        engine.LoadSceneNow(c.scene);
        // Gives the banner at most 120 frames, two seconds of engine time. Running out is not
        // reported here; the caller has to check BannerShown itself.
        for (int i = 0; i < 120 && !BannerShown(); ++i) {
            engine.Frame(1.0f / 60.0f);
            testBanner->service->WaitIdle();
        }
        engine.Frame(1.0f / 60.0f);  // the layout follows the banner's frame
    }
    bool BannerShown() {
        GameObject* b = engine.scene().Find(ads::AdOverlay::BannerPath);
        return b && b->activeInHierarchy();
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store};
    std::unique_ptr<TestBanner> testBanner;
};

TEST_P(BannerClearanceTest, NoControlLiesUnderTheBannerOrOffScreen) {
    const Vec2 screen = GetParam();
    for (const Case& c : {Case{SceneName::Menu, 0}, Case{SceneName::Level, 2}, Case{SceneName::Level, 1}}) {
        SCOPED_TRACE(std::string(c.scene) + " mode " + std::to_string(c.selChallenge));
        Open(c);
        ASSERT_TRUE(BannerShown());
        const Rect bannerRect = Need<RectTransform>(engine.scene().Find(ads::AdOverlay::BannerPath)).ScreenRect();
        int controls = 0;
        engine.scene().ForEach([&](GameObject& o) {
            // Skips what cannot be pressed now, and the ad overlay's own buttons, which may well
            // lie on the banner.
            if (!o.activeInHierarchy() || !o.GetComponent<Button>() || UnderOverlay(&o)) return;
            const auto* rt = o.GetComponent<RectTransform>();
            if (!rt) return;
            ++controls;
            const Rect r = rt->ScreenRect();
            EXPECT_FALSE(Overlap(r, bannerRect)) << o.Path() << " at y " << r.min.y << ", banner top "
                                                 << bannerRect.min.y + bannerRect.size.y;
            EXPECT_TRUE(Inside(r, screen)) << o.Path() << " leaves the window";
        });
        // Without this count a scene that came up empty would pass, since the checks above run
        // once per control found.
        EXPECT_GT(controls, 3) << "the scene shows its controls";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerClearanceTest,
                         ::testing::Values(Vec2(540, 960), Vec2(720, 1280), Vec2(1080, 1920), Vec2(1080, 2400),
                                           Vec2(1000, 560)),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and std::to_string on a float would add a decimal point. The
                             // casts turn Vec2(540, 960) into "540x960".
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace twinpath
