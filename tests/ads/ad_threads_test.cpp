// Loads, shows, closes and destroys racing the frames on a real-time
// service; meant for the ThreadSanitizer run, and a check that nothing is
// left behind or touched after it is gone.
#include <gtest/gtest.h>

#include "ads/AdService.h"
#include "engine/Engine.h"
#include "startup/StartScript.h"
#include "state/CrossSceneState.h"

namespace twinpath {
namespace {

TEST(AdThreadsTest, LoadsAndClosesRacingFramesLeaveNothingBehind) {
    ResetCrossSceneState();
    Log log;
    log.SetQuiet(true);
    MemoryStore store;
    {
        Engine engine(log, store);
        engine.RegisterScene("Start", [](Engine& e) { StartScript::EnsureController(e, false); });
        ads::AdServiceSettings s;
        s.loadDelay = 0.0;
        s.fillRate = 0.7;
        s.frameClock = false;  // events land whenever the worker gets there
        auto service = std::make_unique<ads::AdService>(engine, ads::AdConfig{}, s);
        engine.LoadSceneNow("Start");
        StartScript* script = StartScript::Find(engine);
        for (int frame = 0; frame < 400; ++frame) {
            switch (frame % 7) {
                case 0: AdStatus::InterstitialReloadFlag = true; break;
                case 1: AdStatus::BannerViewReloadFlag = true; break;
                case 2: AdStatus::InterstitialShowFlag = true; break;
                case 3: service->CloseFullScreenAd(); break;
                case 4: engine.NotifyBackground(frame % 2 == 0); break;
                case 5: script->RequestAndLoadAppOpenAd(); break;
                default: AdStatus::BannerViewCloseFlag = true; break;
            }
            if (frame % 13 == 0) script->ShowAppOpenAd();
            engine.Frame(1.0f / 60);
        }
        service->CloseFullScreenAd();
        // The service goes first, with work maybe under way, as at exit.
        service.reset();
    }
    ResetCrossSceneState();
    SUCCEED();
}

}  // namespace
}  // namespace twinpath
