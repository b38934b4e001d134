#include <gtest/gtest.h>

#include <vector>

#include "engine/Countdown.h"

namespace twinpath {
namespace {

// The frames (counted from 1) in which a timer fires, ticked `frames` times.
std::vector<int> FiringFrames(Countdown c, float dt, int frames) {
    std::vector<int> fired;
    for (int f = 1; f <= frames; ++f)
        if (c.Tick(dt)) fired.push_back(f);
    return fired;
}

TEST(CountdownTest, FiresOnceInTheFrameItReachesZeroOrLess) {
    struct Case {
        float start, dt;
        std::vector<int> fired;
    };
    for (const Case& c : {Case{0.5f, 0.25f, {2}},     // lands on 0 exactly
                          Case{0.3f, 0.25f, {2}},     // passes below 0
                          Case{0.1f, 1.0f, {1}},      // one long frame
                          Case{-1.0f, 0.25f, {}},     // idle
                          Case{0.0f, 0.25f, {}}}) {   // idle
        SCOPED_TRACE(c.start);
        EXPECT_EQ(FiringFrames(Countdown(c.start), c.dt, 10), c.fired);
    }
}

TEST(CountdownTest, StopsBelowZeroAndReadsAsItsSeconds) {
    Countdown c(0.5f);
    EXPECT_TRUE(c.Running());
    c.Tick(0.3f);
    EXPECT_FLOAT_EQ(c, 0.2f);
    EXPECT_TRUE(c.Tick(0.3f));
    const float left = c;
    EXPECT_FLOAT_EQ(left, -0.1f);
    EXPECT_FALSE(c.Running());
    EXPECT_FALSE(c.Tick(0.3f));
    EXPECT_FLOAT_EQ(c, left);  // an idle timer stays where it stopped
    c = 1.0f;                  // started again
    EXPECT_TRUE(c.Running());
    EXPECT_FLOAT_EQ(Countdown(), -1.0f);
}

TEST(CountdownTest, FromZeroCountsDownOnceMoreFromExactlyZero) {
    struct Case {
        float start, after;
    };
    for (const Case& c : {Case{0.5f, 0.25f}, Case{0.0f, -0.25f}, Case{-0.25f, -0.25f}, Case{-1.0f, -1.0f}}) {
        SCOPED_TRACE(c.start);
        Countdown t(c.start);
        t.TickFromZero(0.25f);
        EXPECT_FLOAT_EQ(t, c.after);
    }
}

}  // namespace
}  // namespace twinpath
