#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/Random.h"

namespace twinpath {
namespace {

// Ranges of every kind the game asks for: a die, a deck, a power of two,
// the whole positive range (rejection is likeliest there) and one.
const int kCounts[] = {1, 2, 3, 6, 7, 64, 136, 1000, 65536, 1 << 30, 2147483647};

// The desktop's deals for a seed must not change: where the standard
// library is the desktop's, Random gives what its distributions give.
#ifdef __GLIBCXX__
TEST(RandomTest, GivesWhatTheDesktopsStandardDistributionsGive) {
    for (const std::uint32_t seed : {0u, 7u, 5489u, 4294967295u}) {
        Random random(seed);
        std::mt19937 gen(seed);
        for (int round = 0; round < 200; ++round) {
            for (const int n : kCounts)
                ASSERT_EQ(random.Range(n), std::uniform_int_distribution<int>(0, n - 1)(gen)) << "seed " << seed << " n " << n;
            ASSERT_EQ(random.Range(-3.5f, 12.25f), std::uniform_real_distribution<float>(-3.5f, 12.25f)(gen));
            ASSERT_EQ(random.Value(), std::uniform_real_distribution<float>(0.0f, 1.0f)(gen));
        }
    }
}
#endif

// The same numbers on every platform: these were drawn on the desktop, and
// a build with another standard library must draw them too.
TEST(RandomTest, ASeedDrawsTheSameNumbersEverywhere) {
    Random random(7);
    std::vector<int> ints;
    for (const int n : kCounts) ints.push_back(random.Range(n));
    EXPECT_EQ(ints, (std::vector<int>{0, 0, 2, 1, 3, 62, 98, 455, 64093, 330726190, 1156411078}));
    EXPECT_FLOAT_EQ(random.Range(0.0f, 10.0f), 2.63870835f);
}

TEST(RandomTest, EmptyRangesGiveTheirLowEnd) {
    Random random(1);
    EXPECT_EQ(random.Range(0), 0);
    EXPECT_EQ(random.Range(-5), 0);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(random.Range(3.0f, 1.0f), 3.0f);
}

}  // namespace
}  // namespace twinpath
