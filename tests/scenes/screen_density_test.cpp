// Sizes a finger and an eye need on real phones held upright: every button
// of the menus and the play screen at least 9 mm wide and every HUD text at
// least 2.5 mm high, from a 160 dpi to a 560 dpi screen, and all of them on
// the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ads/AdOverlay.h"
#include "ads/AdService.h"
#include "engine/Engine.h"
#include "menus/CanvasFit.h"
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

constexpr float MinHudTextMm = MinTextMm;

struct Phone {
    Vec2 screen;
    float dpi;
};

std::string Name(const Phone& p) {
    return std::to_string(static_cast<int>(p.screen.x)) + "x" + std::to_string(static_cast<int>(p.screen.y)) + "_at_" +
           std::to_string(static_cast<int>(p.dpi)) + "dpi";
}

bool UnderRoot(const GameObject* o, const std::string& rootName) {
    while (o->parent()) o = o->parent();
    return o->name() == rootName;
}

bool Inside(const Rect& r, Vec2 screen) {
    const float slack = 0.5f;
    return r.min.x >= -slack && r.min.y >= -slack && r.min.x + r.size.x <= screen.x + slack &&
           r.min.y + r.size.y <= screen.y + slack;
}

class ScreenDensityTest : public ::testing::TestWithParam<Phone> {
protected:
    void SetUp() override {
        PrepareGameEngine(engine, log);
        engine.screenSize = GetParam().screen;
        engine.screenDpi = GetParam().dpi;
        // The banner under the menus takes height from them: measured with it.
        testBanner = std::make_unique<TestBanner>(engine);
    }
    void TearDown() override {
        testBanner.reset();
        ResetCrossSceneState();
    }

    void Open(const std::string& scene) {
        engine.LoadSceneNow(scene);
        for (int i = 0; i < 60; ++i) {
            engine.Frame(1.0f / 60.0f);
            testBanner->service->WaitIdle();
        }
    }
    float Mm(float pixels) const { return pixels / engine.screenDpi * 25.4f; }

    // Every button a finger may press (the full-screen press catchers behind
    // overlays take none on purpose), shown now or waiting hidden; returns
    // the narrowest width in mm.
    float CheckButtons(const std::string& where, bool clearOfBanner = false) {
        float narrowest = 1e9f;
        // Grown for a finger, none of the menus' may slip under the banner
        // (the play screen closes it).
        const GameObject* shown = engine.scene().Find(ads::AdOverlay::BannerPath);
        const bool bannerShown = clearOfBanner && shown && shown->activeInHierarchy();
        const Rect banner = bannerShown ? Need<RectTransform>(shown).ScreenRect() : Rect{};
        engine.scene().ForEach([&](GameObject& o) {
            const auto* button = o.GetComponent<Button>();
            const auto* rt = o.GetComponent<RectTransform>();
            if (!button || !button->onClick || !rt || UnderRoot(&o, ads::AdOverlay::RootName)) return;
            const Rect r = rt->ScreenRect();
            narrowest = std::min(narrowest, Mm(r.size.x));
            EXPECT_GE(Mm(r.size.x) + 1e-3f, MinButtonMm) << where << ": " << o.Path() << " is " << r.size.x << " px wide";
            EXPECT_TRUE(Inside(r, engine.screenSize)) << where << ": " << o.Path() << " leaves the screen";
            if (bannerShown) {
                EXPECT_GE(r.min.y + 0.5f, banner.min.y + banner.size.y) << where << ": " << o.Path() << " under the banner";
            }
        });
        EXPECT_LT(narrowest, 1e9f) << where << " has no buttons";
        return narrowest;
    }

    // The play screen in each mode: its buttons, and the texts of the HUD
    // and of the end panels.
    void CheckPlayScreens() {
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE("mode " + std::to_string(mode));
            ResetCrossSceneState();
            SelectionState::SelChallenge = mode;
            Open(mode == 2 ? SceneName::MainGameR : SceneName::MainGame);
            const float button = CheckButtons("play screen");
            float lowest = 1e9f;
            int texts = 0;
            engine.scene().ForEach([&](GameObject& o) {
                const auto* text = o.GetComponent<Text>();
                const auto* rt = o.GetComponent<RectTransform>();
                if (!text || !rt || rt->size.y <= 0) return;
                if (!UnderRoot(&o, ObjectPath::MenuPanel) && !UnderRoot(&o, ObjectPath::FinalPanel)) return;
                ++texts;
                const Rect r = rt->ScreenRect();
                const float height = Mm(text->fontSize * r.size.y / rt->size.y);
                lowest = std::min(lowest, height);
                EXPECT_GE(height, MinHudTextMm) << o.Path() << " is " << text->fontSize << " units high";
                EXPECT_TRUE(Inside(r, engine.screenSize)) << o.Path() << " leaves the screen at y " << r.min.y;
            });
            EXPECT_GT(texts, 5);
            RecordProperty("mode" + std::to_string(mode) + "_narrowest_button_mm", std::to_string(button));
            RecordProperty("mode" + std::to_string(mode) + "_lowest_hud_text_mm", std::to_string(lowest));
        }
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store};
    std::unique_ptr<TestBanner> testBanner;
};

TEST_P(ScreenDensityTest, MenuAndLevelPickerButtonsAreWideEnoughAndOnScreen) {
    Open(SceneName::Menu);
    const float menu = CheckButtons("menu", true);
    float picker = 1e9f;
    for (int mode : {1, 2}) {
        SelectionState::SelChallenge = mode;
        Open(SceneName::Level);
        picker = std::min(picker, CheckButtons("level picker, mode " + std::to_string(mode), true));
    }
    RecordProperty("menu_narrowest_button_mm", std::to_string(menu));
    RecordProperty("level_picker_narrowest_button_mm", std::to_string(picker));
}

TEST_P(ScreenDensityTest, PlayScreenButtonsAndHudTextsAreBigEnoughAndOnScreen) { CheckPlayScreens(); }

INSTANTIATE_TEST_SUITE_P(Phones, ScreenDensityTest,
                         ::testing::Values(Phone{{540, 960}, 160}, Phone{{480, 854}, 240}, Phone{{720, 1280}, 320},
                                           Phone{{750, 1334}, 326}, Phone{{1080, 1920}, 424},
                                           Phone{{1080, 2340}, 432}, Phone{{1170, 2532}, 460},
                                           Phone{{1080, 2400}, 400}, Phone{{1440, 3200}, 560}),
                         [](const ::testing::TestParamInfo<Phone>& info) { return Name(info.param); });

}  // namespace
}  // namespace twinpath
