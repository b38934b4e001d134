/*
 * Pins the exact text of the keys under which records and settings are stored, since a changed key
 * would leave values saved earlier unread. A per-level key is made in two steps: RecordSuffix
 * turns the mode into a suffix, and RecordScore, RecordTime or RecordCount joins it with the
 * level. Literal examples fix the spelling, and a sweep over modes, levels and table places shows
 * that no two purposes meet in one key. The remaining tests cover how the sound setting is encoded
 * and what a reset restores.
 */
#include "state/StoreKeys.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/KeyValueStore.h"
#include "state/CrossSceneState.h"

namespace twinpath {
namespace {

TEST(StoreKeysTest, CompositeKeysMatchTheStoredNames) {
    using namespace StoreKeys;
    struct Case {
        int challenge, diff;
        bool modern;
        int level;
        std::string score, time, count;
    };
    // Challenge 1 gives C and the diff digit, challenge 2 gives L and the digit, modern gives M,
    // and challenge 0 without modern gives no letter: {1, 0, false, 12} becomes RecordScoreC0_12.
    const Case cases[] = {
        {1, 0, false, 12, "RecordScoreC0_12", "RecordTimeC0_12", "RecordCountC0_12"},
        {2, 0, false, 0, "RecordScoreL0_0", "RecordTimeL0_0", "RecordCountL0_0"},
        {0, 0, true, 2, "RecordScoreM_2", "RecordTimeM_2", "RecordCountM_2"},
        {0, 0, false, 0, "RecordScore_0", "RecordTime_0", "RecordCount_0"},
        {1, 1, false, 299, "RecordScoreC1_299", "RecordTimeC1_299", "RecordCountC1_299"},
    };
    for (const Case& c : cases) {
        const std::string suffix = RecordSuffix(c.challenge, c.diff, c.modern);
        EXPECT_EQ(RecordScore(suffix, c.level), c.score);
        EXPECT_EQ(RecordTime(suffix, c.level), c.time);
        EXPECT_EQ(RecordCount(suffix, c.level), c.count);
    }
    // Here both numbers follow the C as plain digits, so (2, 0) gives C20, whereas RunMaxLevel
    // turns challenge 2 into the letter L and gives L0.
    EXPECT_EQ(SelLevelPicked(1, 0), "SelLevelC10");
    EXPECT_EQ(SelLevelPicked(1, 1), "SelLevelC11");
    EXPECT_EQ(SelLevelPicked(2, 0), "SelLevelC20");
    EXPECT_EQ(RunMaxLevel(1, 0), "RunMaxLevelC0");
    EXPECT_EQ(RunMaxLevel(1, 1), "RunMaxLevelC1");
    EXPECT_EQ(RunMaxLevel(2, 0), "RunMaxLevelL0");
    // The top-ten table and the per-level records never share a key.
    EXPECT_EQ(TopTenTime(2, 5), "RecordTime2_5");
    // With no mode letter the two families look most alike: place 5 of table 2 is RecordTime2_5,
    // while level 2 is RecordTime_2. Only the digit before the underscore separates them.
    EXPECT_NE(TopTenTime(2, 5), RecordTime(RecordSuffix(0, 0, false), 2));
    EXPECT_EQ(TopTenDate(0, 9), "RecordDate0_9");
    EXPECT_EQ(TopTenTime(2, 5, true), "RecordTimeM2_5");
    EXPECT_EQ(TopTenDate(0, 9, true), "RecordDateM0_9");
}

// Both top-ten tables against every per-level key of every mode: no key is
// shared, so a win's table entry can never overwrite a level's best.
TEST(StoreKeysTest, TopTenTablesShareNoKeyWithThePerLevelRecords) {
    using namespace StoreKeys;
    // Five suffixes, 300 levels and three kinds of record make up to 4500 keys to compare against.
    std::set<std::string> perLevel;
    for (const std::string& suffix : {RecordSuffix(0, 0, false), RecordSuffix(0, 0, true), RecordSuffix(1, 0, false),
                                      RecordSuffix(1, 1, false), RecordSuffix(2, 0, false)})
        for (int level = 0; level < 300; ++level)
            for (const std::string& key : {RecordScore(suffix, level), RecordTime(suffix, level), RecordCount(suffix, level)})
                perLevel.insert(key);
    std::set<std::string> tables;
    for (bool modern : {false, true})
        for (int d = 0; d < 4; ++d)
            for (int i = 0; i < 10; ++i) {
                for (const std::string& key : {TopTenTime(d, i, modern), TopTenDate(d, i, modern)}) {
                    EXPECT_EQ(perLevel.count(key), 0u) << key;
                    // insert reports false for a key already present, so this also shows that the
                    // classic and modern tables, and times and dates, stay apart from each other.
                    EXPECT_TRUE(tables.insert(key).second) << "twice: " << key;
                }
            }
    // Two tables, four difficulties, ten places, and a time and a date for each: 2 * 4 * 10 * 2 =
    // 160.
    EXPECT_EQ(tables.size(), 160u);
}

TEST(StoreKeysTest, SoundIsOnUnlessStoredAsOne) {
    MemoryStore store;
    EXPECT_TRUE(StoreKeys::ReadSelSound(store));  // missing key
    // Only a stored 1 means off, so zero, a negative number or an unknown value reads as on, just
    // like a missing key.
    for (int stored : {0, 2, 3, -1}) {
        store.SetInt("SelSound", stored);
        EXPECT_TRUE(StoreKeys::ReadSelSound(store)) << stored;
    }
    store.SetInt("SelSound", 1);
    EXPECT_FALSE(StoreKeys::ReadSelSound(store));
    // On is written as 2, and both written values read back as the setting they came from.
    EXPECT_EQ(StoreKeys::SelSoundValue(true), 2);
    EXPECT_EQ(StoreKeys::SelSoundValue(false), 1);
}

// Compares with literal numbers instead of the groups' field lists, so a wrong entry in a list
// cannot hide itself here.
TEST(CrossSceneStateTest, ResetRestoresTheInitialValues) {
    SelectionState::SelStyle = 3;
    SelectionState::SelChallenge = 2;
    SelectionState::SelSound = true;
    PlayStatus::CardAmount = 40;
    ResetCrossSceneState();
    EXPECT_EQ(SelectionState::SelStyle, 0);
    EXPECT_EQ(SelectionState::SelChallenge, 0);
    EXPECT_EQ(SelectionState::SelLevel, 0);
    EXPECT_FALSE(SelectionState::SelSound);
    EXPECT_EQ(SelectionState::MaxLevels[0], 220);
    EXPECT_EQ(SelectionState::MaxLevels[1], 300);
    EXPECT_EQ(SelectionState::MaxLevelRelex[0], 300);
    EXPECT_EQ(PlayStatus::CardAmount, 0);
}

}  // namespace
}  // namespace twinpath
