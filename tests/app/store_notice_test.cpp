// The notice that progress cannot be saved for now lies across the top of
// the window, within it, whatever the window's shape.

#include <gtest/gtest.h>

#include "app/StoreNotice.h"
#include "engine/Engine.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

TEST(StoreNoticeTest, TheBarStaysWithinTheWindowOnEveryShape) {
    for (Vec2 screen : {Vec2(540, 960), Vec2(1080, 2400), Vec2(720, 1280), Vec2(960, 540), Vec2(2400, 1080)}) {
        Log log;
        log.SetQuiet(true);
        MemoryStore store;
        Engine engine(log, store);
        engine.screenSize = screen;
        StoreNotice::Create(engine);
        engine.Frame(1.0f / 60);
        const RectTransform::Rect r =
            Need<RectTransform>(engine.scene().Find(StoreNotice::BarPath)).ScreenRect();
        EXPECT_GE(r.min.x, -0.5f) << screen.x << "x" << screen.y;
        EXPECT_LE(r.min.x + r.size.x, screen.x + 0.5f) << screen.x << "x" << screen.y;
        EXPECT_NEAR(r.min.y + r.size.y, screen.y, 0.5f) << "along the top edge";
        EXPECT_GT(r.size.y, 0.05f * std::min(screen.x, screen.y)) << "still a readable bar";
    }
}

}  // namespace
}  // namespace twinpath
