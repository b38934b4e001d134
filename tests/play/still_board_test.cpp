// A still board tells the frame loop how long it may sleep: until the
// clock's next second, and no longer; a pair taken wakes it for the
// cubes' flight. Played through the same frames as a player's.

#include <cmath>

#include "tests/play/PlayFixture.h"

namespace twinpath {
namespace {

class StillBoardTest : public PlayFixture {
protected:
    // Runs frames until the board lies still; the seconds it may sleep.
    double RunUntilStill() {
        double idle = 0;
        RunUntil([&] { return (idle = engine.IdleSeconds()) > 0; }, 20);
        return idle;
    }
    // One frame of `seconds`, as the loop runs after a sleep.
    void Sleep(double seconds) {
        feeder.BeginFrame();
        engine.Frame(static_cast<float>(seconds));
    }
};

TEST_F(StillBoardTest, ItSleepsUntilTheClockShowsItsNextSecond) {
    StartGame(0, 0);
    for (int tick = 0; tick < 3; ++tick) {
        const double idle = RunUntilStill();
        ASSERT_GT(idle, 0.0);
        ASSERT_LE(idle, 1.0);
        const std::string before = TextAt(HudPath::TimeText);
        // A little short of the wake the clock still shows what it showed...
        Sleep(std::max(0.0, idle - 0.01));
        EXPECT_EQ(TextAt(HudPath::TimeText), before) << "tick " << tick;
        // ...and at the wake it shows the next second.
        Sleep(0.011);
        EXPECT_NE(TextAt(HudPath::TimeText), before) << "tick " << tick;
    }
}

TEST_F(StillBoardTest, APairTakenKeepsTheFramesComingUntilTheBoardSettles) {
    StartGame(0, 0);
    ASSERT_GT(RunUntilStill(), 0.0);
    ASSERT_TRUE(TapRememberedPair());
    EXPECT_EQ(engine.IdleSeconds(), 0.0);  // the cubes fly off
    EXPECT_GT(RunUntilStill(), 0.0);
}

TEST_F(StillBoardTest, AnEndedGameWaitsForInputAlone) {
    StartGame(0, 0);
    for (int pairs = 0; pairs < 200 && PlayStatus::CardAmount > 0; ++pairs) {
        if (!TapRememberedPair()) {
            Run(2.0f);  // a reshuffle
            continue;
        }
        Run(0.05f);
    }
    ASSERT_EQ(PlayStatus::CardAmount, 0);
    ASSERT_TRUE(RunUntil([&] { return engine.IdleSeconds() == kIdleForever; }, 30));
}

}  // namespace
}  // namespace twinpath
