/*
 * Runs the ad service on a real engine with an in-memory store, and checks the events each ad
 * raises, what is on screen and whether the game is paused. A test makes a service, hooks an
 * EventLog to an ad, runs frames and takes the recorded events. Ad events come on a thread other
 * than the test's, so the log is locked, and the fixture's Frame waits for the service to be idle
 * before a test looks at results.
 */
#include "ads/AdService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ads/AdOverlay.h"
#include "engine/Engine.h"
#include "tests/support/Need.h"

namespace twinpath::ads {
namespace {

// With no delay a load is done within the next Frame, and a rate of 1 or 0 leaves nothing to
// chance.
AdServiceSettings Instant(double fillRate = 1.0) {
    AdServiceSettings s;
    s.loadDelay = 0.0;
    s.fillRate = fillRate;
    return s;
}

// Records the events of one ad, and the thread they came on.
struct EventLog {
    std::mutex mutex;
    std::vector<std::string> events;
    std::atomic<bool> onMainThread{false};
    std::thread::id main = std::this_thread::get_id();
    void Add(std::string e) {
        // Once set, the flag stays set: Take does not reset it, so one event on the test's thread
        // fails the later check. It is atomic because it is written outside the lock.
        if (std::this_thread::get_id() == main) onMainThread = true;
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
    }
    // Empties the list as it hands it over, so each call returns only the events since the last
    // one.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }
    // Turns each event into a short text that carries its message or currency, so one comparison
    // of lists checks kind, content and order together.
    AdEvents Hooks() {
        AdEvents e;
        e.OnAdLoaded = [this] { Add("loaded"); };
        e.OnAdFailedToLoad = [this](const AdError& err) { Add("failed:" + err.message); };
        e.OnAdOpening = [this] { Add("opening"); };
        e.OnAdClosed = [this] { Add("closed"); };
        e.OnAdImpression = [this] { Add("impression"); };
        e.OnAdFailedToShow = [this](const AdError& err) { Add("failedToShow:" + err.message); };
        e.OnAdPaid = [this](const AdValue& v) { Add("paid:" + v.currencyCode); };
        e.OnUserEarnedReward = [this](const Reward&) { Add("reward"); };
        return e;
    }
};

class AdServiceTest : public ::testing::Test {
protected:
    void SetUp() override { log.SetQuiet(true); }
    void Make(AdServiceSettings settings) { service = std::make_unique<AdService>(engine, AdConfig{}, settings); }
    void Frame() {
        engine.Frame(1.0f / 60);
        service->WaitIdle();
    }
    GameObject* Find(const char* path) { return engine.scene().Find(path); }
    // A press and release at the centre of a UI object, through the engine's input.
    void Tap(GameObject* target) {
        // The press and the release need a frame each. The flags are set and cleared by hand,
        // since a buttonUp left set would count as another release in the next frame.
        const Vec2 at = Need<RectTransform>(target).ScreenRect().center();
        engine.input.mousePosition = at;
        engine.input.buttonDown = true;
        engine.Frame(1.0f / 60);
        engine.input.buttonDown = false;
        engine.input.buttonUp = true;
        engine.Frame(1.0f / 60);
        engine.input.buttonUp = false;
        service->WaitIdle();
    }

    // The log and the store come before the engine that is built from them, and the service comes
    // after it, so that the service is destroyed before the engine.
    Log log;
    MemoryStore store;
    Engine engine{log, store};
    std::unique_ptr<AdService> service;
    EventLog events;
};

TEST_F(AdServiceTest, LoadsFillOrFailByTheRateOnTheWorkerThread) {
    struct Case {
        double fillRate;
        std::string unit;
        std::string expected;
    };
    // The last case keeps the full rate, so its failure can only come from the empty identifier.
    for (const Case& c : {Case{1.0, "unit", "loaded"}, Case{0.0, "unit", "failed:No fill."},
                          Case{1.0, "", "failed:The ad unit identifier is empty."}}) {
        SCOPED_TRACE(c.expected);
        Make(Instant(c.fillRate));
        auto ad = service->CreateInterstitialAd(c.unit);
        ad->SetEvents(events.Hooks());
        ad->LoadAd({});
        Frame();
        EXPECT_EQ(events.Take(), std::vector<std::string>{c.expected});
        EXPECT_EQ(ad->IsLoaded(), c.expected == "loaded");
        EXPECT_FALSE(events.onMainThread);
        ad->Destroy();
        // Make builds the new service before the pointer lets go of the old one, so without this
        // two would exist on the engine for a moment.
        service.reset();
    }
}

TEST_F(AdServiceTest, FrameClockDelaysCountInFrameTime) {
    AdServiceSettings s = Instant();
    s.loadDelay = 0.1;
    Make(s);
    auto banner = service->CreateBannerView("unit", AdSize::AdaptiveFullWidth(ScreenOrientation::Portrait),
                                            AdPosition::Bottom);
    banner->SetEvents(events.Hooks());
    banner->LoadAd({});
    int frames = 0;
    // The limit of 100 ends the loop if the load does not finish. Five frames make 0.083 s and six
    // make 0.1 s, so the event is due on the sixth.
    while (events.Take().empty() && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 6);  // the first frame at or after 0.1 s
    // A further frame passes before the overlay is checked, here and after Destroy, so the banner
    // need not change at once.
    Frame();
    EXPECT_TRUE(Find(AdOverlay::BannerPath)->activeSelf());
    banner->Destroy();
    Frame();
    EXPECT_FALSE(Find(AdOverlay::BannerPath)->activeSelf());
}

TEST_F(AdServiceTest, DestroyedAdsRaiseNothingMoreAndLeaveTheService) {
    AdServiceSettings s = Instant();
    s.loadDelay = 0.05;
    Make(s);
    auto ad = service->CreateInterstitialAd("unit");
    ad->SetEvents(events.Hooks());
    ad->LoadAd({});
    EXPECT_EQ(service->LiveCount(AdFormat::Interstitial), 1);
    ad->Destroy();
    ad->Destroy();  // twice is harmless
    // Ten frames are 0.167 s, over three times the load delay, so an event from the destroyed ad
    // would have had time to arrive.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(events.Take().empty());
    EXPECT_EQ(service->LiveCount(AdFormat::Interstitial), 0);
    ad->Show();  // a destroyed ad shows nothing
    Frame();
    EXPECT_EQ(service->Showing(), nullptr);
}

TEST_F(AdServiceTest, FullScreenAdPausesTheGameUntilClosedByButtonOrEscape) {
    Make(Instant());
    // A game button right under the card's close button.
    GameObject* gameCanvas = engine.CreateObject("Canvas");
    gameCanvas->AddComponent<Canvas>();
    GameObject* gameButton = engine.CreateObject("PbGame", gameCanvas);
    gameButton->AddComponent<RectTransform>()->size = Vec2(1080, 1920);
    int gamePresses = 0;
    gameButton->AddComponent<Button>()->onClick = [&] { ++gamePresses; };

    // Both rounds share one service and one game button, so the second also shows that nothing of
    // the first ad is left in the way.
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "close button");
        auto ad = service->CreateInterstitialAd("unit");
        ad->SetEvents(events.Hooks());
        ad->LoadAd({});
        Frame();
        ad->Show();
        Frame();
        EXPECT_TRUE(engine.pausedFor(AdOverlay::PauseFullScreen));
        EXPECT_TRUE(Find(AdOverlay::FullScreenPath)->activeSelf());
        // Tap runs two frames, which would add 2/60 s to the game time if the pause did not hold.
        const double gameTime = engine.time.gameTime;
        Tap(gameButton);  // lands on the ad's backdrop, not the game
        EXPECT_EQ(gamePresses, 0);
        EXPECT_EQ(engine.time.gameTime, gameTime);
        if (byEscape) {
            engine.input.keysDown.insert("Escape");
            Frame();
            // Keys stay down until removed; a leftover Escape would still be pressed in the frames
            // that follow.
            engine.input.keysDown.clear();
        } else {
            Tap(Find(AdOverlay::FullScreenClosePath));
        }
        Frame();
        EXPECT_FALSE(engine.paused());
        EXPECT_FALSE(Find(AdOverlay::FullScreenPath)->activeSelf());
        EXPECT_EQ(events.Take(),
                  (std::vector<std::string>{"loaded", "opening", "impression", "paid:USD", "closed"}));
        EXPECT_FALSE(ad->IsLoaded());  // shown once
        ad->Destroy();
    }
    // The same tap now reaches the game, which proves that the zero presses above were the ad's
    // doing and not a tap that missed.
    Tap(gameButton);
    EXPECT_EQ(gamePresses, 1);
}

TEST_F(AdServiceTest, ShowingWhatCannotShowReportsFailedToShow) {
    Make(Instant());
    auto notLoaded = service->CreateRewardedAd("unit");
    notLoaded->SetEvents(events.Hooks());
    notLoaded->Show();
    Frame();
    EXPECT_EQ(events.Take(), std::vector<std::string>{"failedToShow:The ad is not ready to show."});

    auto first = service->CreateInterstitialAd("a");
    auto second = service->CreateInterstitialAd("b");
    // The first ad has no hooks, so all the events recorded from here on belong to the second.
    first->LoadAd({});
    second->SetEvents(events.Hooks());
    second->LoadAd({});
    Frame();
    // Drops the "loaded" event, leaving only what Show causes.
    events.Take();
    first->Show();
    second->Show();
    Frame();
    EXPECT_EQ(events.Take(), std::vector<std::string>{"failedToShow:Another ad is on screen."});
    EXPECT_EQ(service->Showing(), first);
    EXPECT_TRUE(second->IsLoaded());  // still there for later
    // Destroying the ad on screen takes it off and ends the pause.
    first->Destroy();
    Frame();
    EXPECT_EQ(service->Showing(), nullptr);
    EXPECT_FALSE(engine.paused());
}

TEST_F(AdServiceTest, DispatcherRunsPostedActionsOnTheMainThreadInOrder) {
    Make(Instant());
    std::vector<int> ran;
    std::thread::id where;
    // The dispatcher is copied into the thread. The inner functions copy i, because they run long
    // after the loop has ended.
    std::thread poster([&, d = service->dispatcher()] {
        for (int i = 0; i < 3; ++i)
            d.RunOnMainThread([&, i] {
                ran.push_back(i);
                where = std::this_thread::get_id();
            });
    });
    poster.join();
    // The poster has finished by now, so an empty list shows that posting alone runs nothing. The
    // list needs no lock, as only the test's thread touches it.
    EXPECT_TRUE(ran.empty());
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(where, std::this_thread::get_id());
}

TEST_F(AdServiceTest, AppStateAndInspectorCallbacksComeFromTheService) {
    Make(Instant());
    std::vector<AppState> states;
    std::mutex m;
    service->SubscribeAppStateChanged([&](AppState s) {
        std::lock_guard lock(m);
        states.push_back(s);
    });
    // Both changes come before a single frame, and both must be reported, in order, not just the
    // last state.
    engine.NotifyBackground(true);
    engine.NotifyBackground(false);
    Frame();
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));

    std::vector<std::string> inspector;
    auto record = [&](const std::optional<AdError>& e) {
        std::lock_guard lock(m);
        inspector.push_back(e ? e->message : "ok");
    };
    // The second call is refused with an error while the first waits for the inspector to close,
    // so the error is recorded ahead of the "ok".
    service->OpenAdInspector(record);
    service->OpenAdInspector(record);
    Frame();
    EXPECT_TRUE(Find(AdOverlay::InspectorPath)->activeSelf());
    EXPECT_TRUE(engine.pausedFor(AdOverlay::PauseInspector));
    Tap(Find(AdOverlay::InspectorClosePath));
    Frame();
    EXPECT_EQ(inspector, (std::vector<std::string>{"The ad inspector is already open.", "ok"}));
    EXPECT_FALSE(engine.paused());
}

TEST_F(AdServiceTest, AdsKeptPastTheServiceAreSafeAndSilent) {
    AdServiceSettings s = Instant();
    // No frame runs before the service is destroyed, so the frame clock cannot reach these 5 s and
    // the load is still waiting.
    s.loadDelay = 5.0;
    Make(s);
    auto ad = service->CreateInterstitialAd("unit");
    ad->SetEvents(events.Hooks());
    ad->LoadAd({});
    service.reset();  // joins the worker with the load pending
    EXPECT_EQ(AdService::Find(engine), nullptr);
    ad->Show();
    ad->Destroy();
    // Calls the engine directly, because the fixture's Frame would use the service that is gone.
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(events.Take().empty());
}

}  // namespace
}  // namespace twinpath::ads
