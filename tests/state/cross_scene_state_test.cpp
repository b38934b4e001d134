/*
 * Checks that ResetCrossSceneState undoes changes to the static state shared between scenes, and
 * that the values it goes back to are the expected ones. A template walks a group's own field list
 * twice: it overwrites the fields, resets, then compares each with its listed initial value. That
 * alone would accept a wrong initial value, so a second test compares chosen fields with literals.
 * The state outlives a single test, which is why the second test resets before it reads.
 */
#include "state/CrossSceneState.h"

#include <gtest/gtest.h>

#include <string>

namespace twinpath {
namespace {

// A value unlike `v` for every type the groups use; a field of a new type
// stops this file compiling until it gets one here.
bool Changed(bool v) { return !v; }
int Changed(int v) { return v + 7; }
float Changed(float v) { return v + 1.5f; }
double Changed(double v) { return v + 2.5; }
std::string Changed(const std::string& v) { return v + "changed"; }
BoardStatics::Grid Changed(const BoardStatics::Grid& v) {
    BoardStatics::Grid g = v;
    // Every cell moves by the same non-zero amount, so a reset that missed any part of the grid
    // would show in the comparison.
    for (auto& column : g)
        for (int& cell : column) cell += 'x';
    return g;
}

template <typename Group>
void ExpectResetRestoresEveryField(const char* group) {
    int fields = 0;
    Group::ForEachField([&](const char* name, auto& field, const auto& initial) {
        // The new value is built from the initial one, not from the current one, so it differs
        // from the initial value whatever an earlier test left in the field.
        field = Changed(initial);
        EXPECT_FALSE(field == initial) << group << "::" << name;
        ++fields;
    });
    // An empty field list would pass both walks without checking anything.
    EXPECT_GT(fields, 0) << group;
    ResetCrossSceneState();
    Group::ForEachField([&](const char* name, auto& field, const auto& initial) {
        EXPECT_TRUE(field == initial) << group << "::" << name << " keeps its changed value";
    });
}

// Groups are named by hand, so a new group is covered only once it has a line here.
TEST(CrossSceneStateTest, ResetGivesEveryFieldOfEveryGroupItsInitialValue) {
    ExpectResetRestoresEveryField<SelectionState>("SelectionState");
    ExpectResetRestoresEveryField<LevelPickerStatics>("LevelPickerStatics");
    ExpectResetRestoresEveryField<PlayStatus>("PlayStatus");
    ExpectResetRestoresEveryField<BoardStatics>("BoardStatics");
    ExpectResetRestoresEveryField<AdStatus>("AdStatus");
    ExpectResetRestoresEveryField<RecordsPanelRequest>("RecordsPanelRequest");
}

TEST(CrossSceneStateTest, FieldListsCarryTheInitialValuesTheGameStartsFrom) {
    ResetCrossSceneState();
    // A game scene started without the menu sees the difficulty mode, level
    // 0, style 0 and sound off.
    EXPECT_EQ(SelectionState::SelChallenge, 0);
    EXPECT_EQ(SelectionState::SelLevel, 0);
    EXPECT_EQ(SelectionState::SelStyle, 0);
    EXPECT_FALSE(SelectionState::SelSound);
    EXPECT_EQ(SelectionState::MaxLevels, (SelectionState::LevelCounts{220, 300}));
    EXPECT_EQ(SelectionState::MaxLevelRelex, (SelectionState::LevelCounts{300, 300}));
    EXPECT_EQ(PlayStatus::DefMaxRunTime, 300.0f);
    EXPECT_EQ(PlayStatus::MessTextString, "");
    EXPECT_EQ(AdStatus::AD_BANNER_ID, "test-banner");
    EXPECT_EQ(AdStatus::AD_REWARD_ID, "");
    EXPECT_EQ(BoardStatics::DefLocTab[49][49], 0);
}

}  // namespace
}  // namespace twinpath
