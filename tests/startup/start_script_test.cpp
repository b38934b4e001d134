#include "startup/StartScript.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdOverlay.h"
#include "engine/Engine.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {
namespace {

using ads::AdFormat;

constexpr float Step = 1.0f / 60;

class StartScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetQuiet(true);
        ResetCrossSceneState();
        engine.RegisterScene(SceneName::Start, [](Engine& e) { StartScript::EnsureController(e, true); });
        engine.RegisterScene(SceneName::Menu, [this](Engine&) { ++menuBuilds; });
        engine.RegisterScene(SceneName::MainGame, [](Engine&) {});
    }
    void TearDown() override { ResetCrossSceneState(); }

    // The service with instant loads that all fill (or none), then "Start".
    void Launch(double fillRate = 1.0, const std::string& firstScene = SceneName::Start) {
        ads::AdServiceSettings s;
        s.loadDelay = 0.0;
        s.fillRate = fillRate;
        service = std::make_unique<ads::AdService>(engine, ads::AdConfig{}, s);
        if (firstScene != SceneName::Start) StartScript::EnsureController(engine, false);
        engine.LoadSceneNow(firstScene);
        script = StartScript::Find(engine);
        ASSERT_NE(script, nullptr);
    }
    void Frame() {
        engine.Frame(Step);
        service->WaitIdle();
    }
    void Run(float seconds) {
        for (int n = static_cast<int>(seconds / Step + 0.5f); n > 0; --n) Frame();
    }
    // Log lines written since the last call.
    std::vector<std::string> NewLines() {
        std::vector<std::string> out(log.Lines().begin() + static_cast<long>(seen), log.Lines().end());
        seen = log.Lines().size();
        return out;
    }
    bool Logged(const std::string& line) {
        const auto lines = NewLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Past the menu load and the first app-open request, log read.
    void Settle() {
        Run(2.5f);
        NewLines();
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store};
    std::unique_ptr<ads::AdService> service;
    StartScript* script = nullptr;
    int menuBuilds = 0;
    std::size_t seen = 0;
};

// The controller's timers run on real frame time, so a pause (the app in
// the background, a full-screen ad) does not hold the menu back.
class StartTimingTest : public StartScriptTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartTimingTest, MenuLoadsOnceAfterOneAndAHalfSeconds) {
    engine.SetPaused("test", GetParam());
    Launch();
    for (int frame = 1; frame <= 89; ++frame) Frame();
    EXPECT_EQ(engine.activeSceneName(), SceneName::Start);
    Frame();
    Frame();
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
    Run(10.0f);
    EXPECT_EQ(menuBuilds, 1);
    EXPECT_EQ(StartScript::Find(engine), script);  // the controller lives on
}

INSTANTIATE_TEST_SUITE_P(RunningAndPaused, StartTimingTest, ::testing::Bool());

TEST_F(StartScriptTest, RunsStartedElsewhereKeepTheirSceneAndStillServeRequests) {
    Launch(1.0, SceneName::MainGame);
    AdStatus::InterstitialReloadFlag = true;
    Run(3.0f);
    EXPECT_EQ(engine.activeSceneName(), SceneName::MainGame);
    EXPECT_EQ(menuBuilds, 0);
    EXPECT_TRUE(log.Contains("Interstitial ad loaded."));
    // A later "Start" does not make a second controller.
    engine.LoadSceneNow(SceneName::Start);
    EXPECT_EQ(StartScript::Find(engine), script);
}

TEST_F(StartScriptTest, ChineseFlagFollowsLanguageNamesAndCodes) {
    struct Case {
        const char* language;
        bool chinese;
    };
    const Case cases[] = {{"ChineseSimplified", true}, {"ChineseTraditional", true}, {"Chinese", false},
                          {"zh-CN", true},             {"zh-TW", true},              {"zh_HK", true},
                          {"zh-Hans", true},           {"zh-Hant-MO", true},         {"zh_CN.UTF-8", true},
                          {"zh", true},                {"ZH", true},                 {"en", false},
                          {"English", false},          {"ja-JP", false},             {"", false},
                          {"zhx-CN", false},           {"z", false},                 {"-zh", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(StartScript::IsChineseLanguage(c.language), c.chinese);
    }
    engine.systemLanguage = "zh-TW";
    Launch();
    EXPECT_TRUE(AdStatus::LangZhFlag);
}

TEST_F(StartScriptTest, GameSceneStartShowsTheInterstitialThenDropsTheBannerNextFrame) {
    Launch();
    Settle();
    AdStatus::InterstitialReloadFlag = true;
    AdStatus::BannerViewReloadFlag = true;
    Run(1.0f);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Reload  Interstitial ", "Interstitial ad loaded.",
                                                    "Banner ad loaded."}));
    EXPECT_TRUE(engine.scene().Find(ads::AdOverlay::BannerPath)->activeSelf());

    AdStatus::InterstitialShowFlag = true;
    AdStatus::BannerViewCloseFlag = true;
    Frame();
    EXPECT_EQ(service->Showing(), script->interstitialAd);
    EXPECT_EQ(service->LiveCount(AdFormat::Banner), 1);
    Frame();
    EXPECT_EQ(service->LiveCount(AdFormat::Banner), 0);
    EXPECT_EQ(script->bannerView, nullptr);
    EXPECT_TRUE(engine.pausedFor(ads::AdOverlay::PauseFullScreen));
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Interstitial ad opening.",
                                                    "Interstitial ad recorded an impression.",
                                                    "Interstitial ad received a paid event. (currency: USD, value: 1000"}));

    // Closed by the player; the interstitial is not reloaded by itself.
    service->CloseFullScreenAd();
    Run(1.0f);
    EXPECT_EQ(NewLines(), std::vector<std::string>{"Interstitial ad closed."});
    EXPECT_FALSE(engine.paused());
    EXPECT_EQ(service->LiveCount(AdFormat::Interstitial), 1);
    AdStatus::InterstitialShowFlag = true;  // shown already: nothing, no line
    Run(0.2f);
    EXPECT_EQ(service->Showing(), nullptr);
    EXPECT_TRUE(NewLines().empty());
}

TEST_F(StartScriptTest, OneFlagPerIdleFrameInPriorityOrder) {
    Launch();
    Settle();
    // The machine waits in 3101 for 0.1 s; a reload raised meanwhile waits.
    AdStatus::BannerViewReloadFlag = true;
    Frame();
    EXPECT_EQ(script->StepCount, 3101);
    AdStatus::InterstitialReloadFlag = true;
    AdStatus::InterstitialReloadFlag = true;  // raised twice counts once
    int frames = 0;
    while (script->StepCount == 3101) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 6);
    EXPECT_TRUE(AdStatus::InterstitialReloadFlag);  // taken in the next idle frame
    Frame();
    EXPECT_EQ(script->StepCount, 2101);
    Run(0.5f);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Banner ad loaded.", "Reload  Interstitial ",
                                                    "Interstitial ad loaded."}));

    // Everything at once is taken in the order of the table.
    AdStatus::RewarCloseFlag = AdStatus::RewarReloadFlag = AdStatus::RewarShowFlag = true;
    AdStatus::BannerViewCloseFlag = AdStatus::InterstitialCloseFlag = true;
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Reload  Interstitial ", "Rewarded ad is not ready yet.",
                                                    "Requesting Rewarded ad.", "Reward ad failed to load."}));
    EXPECT_EQ(service->LiveCount(AdFormat::Interstitial), 0);
    EXPECT_EQ(service->LiveCount(AdFormat::Banner), 0);
}

TEST_F(StartScriptTest, TwoBannerReloadsKeepOneBannerAtATime) {
    Launch();
    Settle();
    AdStatus::BannerViewReloadFlag = true;
    Run(0.3f);
    const auto first = script->bannerView;
    AdStatus::BannerViewReloadFlag = true;
    for (int i = 0; i < 20; ++i) {
        Frame();
        EXPECT_LE(service->LiveCount(AdFormat::Banner), 1);
    }
    EXPECT_TRUE(first->destroyed());
    EXPECT_NE(script->bannerView, first);
    EXPECT_EQ(service->LiveCount(AdFormat::Banner), 1);
}

TEST_F(StartScriptTest, FailedLoadsAreLoggedAndNothingShows) {
    Launch(0.0);
    Run(2.5f);
    EXPECT_TRUE(Logged("App Open ad failed to load with error: No fill."));
    AdStatus::BannerViewReloadFlag = true;
    AdStatus::InterstitialReloadFlag = true;
    Run(1.0f);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Reload  Interstitial ",
                                                    "Interstitial ad failed to load with error: No fill.",
                                                    "Banner ad failed to load with error: No fill."}));
    AdStatus::InterstitialShowFlag = true;
    Run(0.1f);
    EXPECT_TRUE(NewLines().empty());
    EXPECT_EQ(service->Showing(), nullptr);
    EXPECT_FALSE(engine.scene().Find(ads::AdOverlay::BannerPath)->activeSelf());
}

TEST_F(StartScriptTest, AppOpenAdShowsOnlyAfterReturningToTheForeground) {
    Launch();
    Run(2.0f);
    EXPECT_FALSE(Logged("Requesting App Open ad."));
    Run(0.2f);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Requesting App Open ad.",
                                                    "App Open ad loaded. Please background the app and return."}));
    Run(1.0f);
    EXPECT_EQ(service->Showing(), nullptr);  // never at launch

    engine.NotifyBackground(true);
    Frame();
    EXPECT_EQ(NewLines(), std::vector<std::string>{"App State is Background"});
    engine.NotifyBackground(false);
    Frame();
    EXPECT_EQ(NewLines(), std::vector<std::string>{"App State is Foreground"});
    const auto shown = script->appOpenAd;
    EXPECT_EQ(service->Showing(), shown);
    EXPECT_TRUE(script->isShowingAppOpenAd);
    // A second return while it shows does not show it again.
    engine.NotifyBackground(true);
    engine.NotifyBackground(false);
    Frame();
    EXPECT_EQ(service->Showing(), shown);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"App Open ad opened.", "App Open ad recorded an impression.",
                                                    "App Open ad received a paid event. (currency: USD, value: 1000",
                                                    "App State is Background", "App State is Foreground"}));

    // One second later a new ad loads while the first is on screen: the one
    // on screen stays held, and closing it destroys it, not the new one.
    Run(1.2f);
    EXPECT_TRUE(Logged("App Open ad loaded. Please background the app and return."));
    EXPECT_EQ(script->appOpenAd, shown);
    service->CloseFullScreenAd();
    Frame();
    Frame();
    EXPECT_TRUE(shown->destroyed());
    ASSERT_NE(script->appOpenAd, nullptr);
    EXPECT_FALSE(script->appOpenAd->destroyed());
    EXPECT_FALSE(script->isShowingAppOpenAd);
    Run(0.5f);
    const auto lines = NewLines();
    EXPECT_EQ(lines.front(), "App Open ad dismissed.");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Requesting App Open ad."), lines.end());
    // Every load replaced or forgotten was destroyed: one ad is left.
    EXPECT_EQ(service->LiveCount(AdFormat::AppOpen), 1);
}

TEST_F(StartScriptTest, AppOpenAdIsNotShownWhenMissingOrExpired) {
    Launch();
    // Back before the first ad has loaded: nothing, and a request 1 s later.
    Run(1.0f);
    engine.NotifyBackground(true);
    engine.NotifyBackground(false);
    Frame();
    EXPECT_EQ(service->Showing(), nullptr);
    EXPECT_NEAR(script->ReqOpenAdTime, 1.0f - Step, 1e-4f);  // set, then this frame's step
    Run(1.1f);
    EXPECT_TRUE(Logged("Requesting App Open ad."));
    Run(1.5f);
    ASSERT_NE(script->appOpenAd, nullptr);

    const auto loadedAt = StartScript::Clock::now();
    script->LocalNow = [loadedAt] { return loadedAt + std::chrono::hours(4) + std::chrono::seconds(1); };
    engine.NotifyBackground(true);
    engine.NotifyBackground(false);
    Run(0.1f);
    EXPECT_EQ(service->Showing(), nullptr);
}

TEST_F(StartScriptTest, RewardedInterstitialAndInspectorReportInTheLog) {
    Launch();
    Settle();
    script->ShowRewardedInterstitialAd();
    EXPECT_TRUE(Logged("Rewarded Interstitial ad is not ready yet."));
    script->RequestAndLoadRewardedInterstitialAd();
    Run(0.1f);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"Requesting Rewarded Interstitial ad.",
                                                    "Rewarded Interstitial ad loaded."}));
    const auto ad = script->rewardedInterstitialAd;
    script->ShowRewardedInterstitialAd();
    Run(0.1f);
    service->CloseFullScreenAd();
    Run(0.1f);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{
                              "Rewarded Interstitial ad presented.",
                              "Rewarded Interstitial ad recorded an impression.",
                              "Rewarded Interstitial ad received a paid event. (currency: USD, value: 1000",
                              "Rewarded Interstitial ad Rewarded : 10", "Rewarded Interstitial ad dismissed."}));
    EXPECT_EQ(script->rewardedInterstitialAd, nullptr);
    EXPECT_TRUE(ad->destroyed());

    script->OpenAdInspector();
    script->OpenAdInspector();
    Run(0.1f);
    service->CloseInspector();
    Run(0.1f);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{
                              "Open ad Inspector.", "Open ad Inspector.",
                              "ad Inspector failed to open with error: The ad inspector is already open.",
                              "Ad Inspector opened successfully."}));
}

}  // namespace
}  // namespace twinpath
