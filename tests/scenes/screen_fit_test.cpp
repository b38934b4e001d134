// Every screen of the game on window shapes from a small dense phone to a
// landscape desktop: each button and text of what is in front lies on the
// screen, each button keeps its whole tap area (nothing drawn over it takes
// the press, no other button shares it), and each choice marker frames the
// button it marks and no other.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdOverlay.h"
#include "ads/AdService.h"
#include "engine/Engine.h"
#include "play/PlayScript.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "tests/support/GameEngine.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

using Rect = RectTransform::Rect;

struct Shape {
    Vec2 screen;
    float dpi;
};

std::string Name(const Shape& s) {
    return std::to_string(static_cast<int>(s.screen.x)) + "x" + std::to_string(static_cast<int>(s.screen.y)) + "_at_" +
           std::to_string(static_cast<int>(s.dpi)) + "dpi";
}

constexpr float kSlack = 0.5f;  // pixels, against rounding

bool Inside(const Rect& r, const Rect& outer) {
    return r.min.x >= outer.min.x - kSlack && r.min.y >= outer.min.y - kSlack &&
           r.min.x + r.size.x <= outer.min.x + outer.size.x + kSlack &&
           r.min.y + r.size.y <= outer.min.y + outer.size.y + kSlack;
}
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x + kSlack < b.min.x + b.size.x && b.min.x + kSlack < a.min.x + a.size.x &&
           a.min.y + kSlack < b.min.y + b.size.y && b.min.y + kSlack < a.min.y + a.size.y;
}
const GameObject* RootOf(const GameObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}
bool Under(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}
Rect RectOf(const GameObject* o) { return Need<RectTransform>(o).ScreenRect(); }

class ScreenFitTest : public ::testing::TestWithParam<Shape> {
protected:
    static constexpr float kStep = 1.0f / 60;

    void SetUp() override {
        PrepareGameEngine(engine, log);
        engine.screenSize = GetParam().screen;
        engine.screenDpi = GetParam().dpi;
        ads::AdServiceSettings settings;
        settings.loadDelay = 0.02;
        service = std::make_unique<ads::AdService>(engine, ads::AdConfig{}, settings);
        ShowBanner(true);  // under the menus, as the start-up controller asks for it
    }
    void TearDown() override {
        ShowBanner(false);
        if (interstitial) interstitial->Destroy();
        interstitial.reset();
        service.reset();
        ResetCrossSceneState();
    }

    void Step() {
        feeder.BeginFrame();
        engine.Frame(kStep);
        service->WaitIdle();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) Step();
    }
    // Loads the scene and runs past its button lock-out.
    void Open(const std::string& scene) {
        engine.LoadSceneNow(scene);
        Run(1.0f);
    }
    void ShowBanner(bool on) {
        if (banner) banner->Destroy();
        banner.reset();
        if (on) {
            banner = service->CreateBannerView("banner",
                                               ads::AdSize::AdaptiveFullWidth(ads::ScreenOrientation::Portrait),
                                               ads::AdPosition::Bottom);
            banner->LoadAd(ads::AdRequest{});
        }
        Run(0.2f);
    }
    GameObject* Obj(const std::string& path) { return engine.scene().Find(path); }
    bool Shown(const std::string& path) {
        GameObject* o = Obj(path);
        return o && o->activeInHierarchy();
    }
    // A press and release at the object's centre, then the screen's lock-out.
    void Tap(const std::string& path, float wait = 0.6f) {
        GameObject* o = Obj(path);
        ASSERT_TRUE(o && o->GetComponent<RectTransform>()) << path;
        const Vec2 p = RectOf(o).center();
        feeder.BeginFrame();
        feeder.PointerMove(p);
        feeder.PointerDown(p);
        engine.Frame(kStep);
        feeder.BeginFrame();
        feeder.PointerUp(p);
        engine.Frame(kStep);
        Run(wait);
    }

    // The controls and texts shown under `front` (the page, panel or
    // overlay in front of the player).
    void CheckScreen(const std::string& what, const std::string& frontPath) {
        SCOPED_TRACE(what);
        GameObject* front = Obj(frontPath);
        ASSERT_TRUE(front && front->activeInHierarchy()) << frontPath << " is not shown";
        const Rect screen{Vec2(0), engine.screenSize};
        std::vector<GameObject*> buttons;
        int texts = 0;
        engine.scene().ForEach([&](GameObject& o) {
            if (!o.activeInHierarchy() || !Under(&o, front) || !o.GetComponent<RectTransform>()) return;
            const Rect r = RectOf(&o);
            if (const auto* b = o.GetComponent<Button>(); b && b->onClick) {
                buttons.push_back(&o);
                EXPECT_TRUE(Inside(r, screen)) << o.Path() << " leaves the screen: " << r.min.x << "," << r.min.y
                                               << " size " << r.size.x << "x" << r.size.y;
            }
            if (const auto* t = o.GetComponent<Text>(); t && t->enabled && !t->text.empty()) {
                ++texts;
                EXPECT_TRUE(Inside(r, screen)) << o.Path() << " (\"" << t->text << "\") leaves the screen";
                // Nothing of another canvas (the banner) lies over it.
                const GameObject* top = engine.UiObjectAt(r.center());
                EXPECT_TRUE(!top || RootOf(top) == RootOf(&o))
                    << o.Path() << " lies under " << (top ? top->Path() : "");
            }
            // A panel or picture is on the screen, or covers all of it (a shade).
            if (const auto* image = o.GetComponent<Image>(); image && image->enabled) {
                EXPECT_TRUE(Inside(r, screen) || Inside(screen, r)) << o.Path() << " is cut by the screen's edge";
            }
        });
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const Rect r = RectOf(buttons[i]);
            const Button* own = buttons[i]->GetComponent<Button>();
            // The press lands on the button everywhere on it: a grid of
            // points a little inside its edges.
            for (float fx : {0.05f, 0.5f, 0.95f})
                for (float fy : {0.05f, 0.5f, 0.95f}) {
                    const Vec2 p = r.min + r.size * Vec2(fx, fy);
                    const Button* got = engine.ButtonAt(p);
                    EXPECT_EQ(got, own) << buttons[i]->Path() << " at " << fx << "," << fy << " goes to "
                                        << (got ? got->gameObject()->Path() : "nothing");
                }
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(r, RectOf(buttons[j])))
                    << buttons[i]->Path() << " and " << buttons[j]->Path() << " share a tap area";
        }
        RecordProperty(what, std::to_string(buttons.size()) + " buttons, " + std::to_string(texts) + " texts");
    }

    // The marker is shown, holds the whole button and reaches over none of
    // the buttons like it beside it (the other choices of its row or page).
    void CheckMarker(const std::string& what, const std::string& markerPath, const std::string& buttonPath) {
        SCOPED_TRACE(what);
        GameObject* marker = Obj(markerPath);
        GameObject* button = Obj(buttonPath);
        ASSERT_TRUE(marker && marker->activeInHierarchy()) << markerPath << " is not shown";
        ASSERT_TRUE(button && button->activeInHierarchy()) << buttonPath;
        const Rect m = RectOf(marker);
        const Rect b = RectOf(button);
        EXPECT_TRUE(Inside(b, m)) << markerPath << " (" << m.size.x << "x" << m.size.y << " at " << m.min.x << ","
                                  << m.min.y << ") does not frame " << buttonPath << " (" << b.size.x << "x" << b.size.y
                                  << " at " << b.min.x << "," << b.min.y << ")";
        engine.scene().ForEach([&](GameObject& o) {
            const auto* other = o.GetComponent<Button>();
            if (&o == button || !other || !other->onClick || !o.activeInHierarchy() || o.parent() != button->parent() ||
                o.GetComponent<RectTransform>()->size != Need<RectTransform>(button).size)
                return;
            EXPECT_FALSE(Overlap(m, RectOf(&o))) << markerPath << " reaches over " << o.Path();
        });
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store};
    InputFeeder feeder{engine.input};
    std::unique_ptr<ads::AdService> service;
    std::shared_ptr<ads::BannerView> banner;
    std::shared_ptr<ads::InterstitialAd> interstitial;
};

TEST_P(ScreenFitTest, MenuPages) {
    Open(SceneName::Menu);
    ASSERT_TRUE(Shown(ads::AdOverlay::BannerPath));
    CheckScreen("main page", MenuPath::MainMenu);
    for (int s = 0; s < 5; ++s) {
        const std::string card = MenuPath::PbFruitStyle + std::to_string(s);
        Tap(card);
        ASSERT_EQ(SelectionState::SelStyle, s) << "a tap on " << card;
        CheckMarker("style " + std::to_string(s), MenuPath::PbStyle + std::to_string(s), card);
    }
    struct Page {
        const char* opener;
        const char* page;
        std::vector<const char*> choices;
    };
    const Page pages[] = {
        {MenuPath::PbModern, MenuPath::SubMenu3, {"PbEasy", "PbMedium", "PbHard"}},
        {MenuPath::PbClassic, MenuPath::SubMenu4, {"PbEasy", "PbMedium", "PbHard", "PbExpert"}},
        {MenuPath::PbChallenge, MenuPath::SubChallMenu, {"PbLevel0", "PbLevel1"}},
    };
    for (const Page& p : pages)
        for (const char* choice : p.choices) {
            // A choice leaves for the game: the menu opens again for the next.
            Open(SceneName::Menu);
            Tap(p.opener);
            CheckScreen(p.page, p.page);
            Tap(std::string(p.page) + "/" + choice, 0);
            CheckMarker(std::string(p.page) + " " + choice, std::string(p.page) + "/PbSel",
                        std::string(p.page) + "/" + choice);
        }
    Open(SceneName::Menu);
    Tap(MenuPath::PbHelp);
    CheckScreen("help", MenuPath::HelpObject);
    Open(SceneName::Menu);
    Tap(MenuPath::PbRecords);
    CheckScreen("records", MenuPath::RecordPanel);
}

TEST_P(ScreenFitTest, LevelPicker) {
    for (int mode : {1, 2}) {
        SelectionState::SelChallenge = mode;
        Open(SceneName::Level);
        CheckScreen("level picker, mode " + std::to_string(mode), "GuiPanel");
    }
}

TEST_P(ScreenFitTest, PlayHudAndEndPanels) {
    struct Game {
        const char* what;
        int mode, level;
        bool modern;
        const char* panel;  // the win panel of this game
    };
    const Game games[] = {
        {"classic", 0, 0, false, HudPath::FinalPanel},
        {"modern", 0, 2, true, HudPath::FinalPanel},
        {"challenge", 1, 3, false, HudPath::Final9Panel},
        {"relax", 2, 0, false, HudPath::Final9Panel},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(g.what);
        ResetCrossSceneState();
        SelectionState::SelChallenge = g.mode;
        SelectionState::SelLevel = g.level;
        SelectionState::SelModern = g.modern;
        // The game closes the banner while it runs.
        ShowBanner(false);
        Open(g.mode == 2 ? SceneName::MainGameR : SceneName::MainGame);
        PlayScript* play = Obj(ObjectPath::PlayScript)->GetComponent<PlayScript>();
        Run(5);  // the cubes in place and the clock running
        ASSERT_TRUE(play->view().StartRunFlag);
        CheckScreen(std::string(g.what) + " HUD", ObjectPath::MenuPanel);
        // Its end brings the banner back under the panel.
        ShowBanner(true);
        play->TestFields().GameOverType = 2;
        // With the line an undo adds, where the mode has undo.
        PlayStatus::UndoUsed = g.mode != 1;
        play->ShowFinalPanel();
        if (g.mode != 1) {
            EXPECT_TRUE(Shown(std::string(g.panel) + "/UndoText"));
        }
        CheckScreen(std::string(g.what) + " win panel", g.panel);
        if (g.mode == 1) {
            play->view().FinalPanelObject->SetActive(false);
            play->ShowGameOverPanel();
            CheckScreen("time-up panel", HudPath::OverPanel);
        }
    }
}

TEST_P(ScreenFitTest, AdOverlay) {
    Open(SceneName::Menu);
    CheckScreen("banner", ads::AdOverlay::BannerPath);
    interstitial = service->CreateInterstitialAd("interstitial");
    interstitial->LoadAd(ads::AdRequest{});
    Run(0.2f);
    ASSERT_TRUE(interstitial->IsLoaded());
    interstitial->Show();
    Run(0.2f);
    CheckScreen("full-screen ad", ads::AdOverlay::FullScreenPath);
    Tap(ads::AdOverlay::FullScreenClosePath);
    EXPECT_FALSE(Shown(ads::AdOverlay::FullScreenPath));
    service->OpenAdInspector([](const std::optional<ads::AdError>&) {});
    Run(0.2f);
    CheckScreen("ad inspector", ads::AdOverlay::InspectorPath);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenFitTest,
                         ::testing::Values(Shape{{540, 960}, 160}, Shape{{1080, 1920}, 480}, Shape{{720, 1280}, 424},
                                           Shape{{480, 800}, 240}, Shape{{1080, 2400}, 400},
                                           Shape{{1200, 1920}, 224}, Shape{{960, 540}, 160},
                                           Shape{{1920, 1080}, 96}, Shape{{2400, 1080}, 400}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return Name(info.param); });

}  // namespace
}  // namespace twinpath
