/*
 * Checks that the JSON state dump mirrors the static state that outlives a scene. The tests write
 * straight into those statics, call DumpState on a bare engine and compare the sections it
 * returns. Since the statics are shared by the whole process, the fixture resets them around each
 * test.
 */
#include "app/StateDump.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "state/CrossSceneState.h"

namespace twinpath {
namespace {

class StateDumpTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCrossSceneState(); }
    void TearDown() override { ResetCrossSceneState(); }
    Log log;
    MemoryStore store;
    // Declared last because it is built from the log and the store: members are constructed in
    // this order and destroyed in reverse.
    Engine engine{log, store};
};

// Walks the group's own field list, so a field added there but absent from the dump fails here
// without a change to the test. Comparing the count with the section's size catches the reverse, a
// dumped key the group does not list.
template <typename Group>
void ExpectEveryFieldIn(const nlohmann::json& dump, const char* section) {
    // Must stop here on a missing section: operator[] on a const json requires the key to exist.
    ASSERT_TRUE(dump.contains(section)) << section;
    int fields = 0;
    Group::ForEachValue([&](const char* name, const auto&) {
        EXPECT_TRUE(dump[section].contains(name)) << section << " lacks " << name;
        ++fields;
    });
    EXPECT_EQ(dump[section].size(), static_cast<std::size_t>(fields)) << section << " holds something else";
}

TEST_F(StateDumpTest, EveryCrossSceneGroupIsDumpedWithAllItsFields) {
    AdStatus::RewardType = "coins";
    AdStatus::GetRewardAmountFlag = true;
    RecordsPanelRequest::Status = -1;
    const nlohmann::json j = DumpState(engine);
    ExpectEveryFieldIn<SelectionState>(j, "selection");
    ExpectEveryFieldIn<LevelPickerStatics>(j, "levelPicker");
    ExpectEveryFieldIn<PlayStatus>(j, "play");
    ExpectEveryFieldIn<BoardStatics>(j, "boardStatics");
    ExpectEveryFieldIn<AdStatus>(j, "ads");
    ExpectEveryFieldIn<RecordsPanelRequest>(j, "recordsPanel");
    EXPECT_EQ(j["ads"]["RewardType"], "coins");
    EXPECT_EQ(j["ads"]["GetRewardAmountFlag"], true);
    EXPECT_EQ(j["recordsPanel"]["Status"], -1);
    EXPECT_EQ(j["selection"]["MaxLevels"], nlohmann::json::array({220, 300}));
    // After the reset no cell is used, so the grid shrinks to no rows at all.
    EXPECT_EQ(j["boardStatics"]["DefLocTab"], nlohmann::json::array());
}

TEST_F(StateDumpTest, LayoutGridIsDumpedAsRowsUpToTheLastUsedCell) {
    // Indexed [x][y] but dumped by rows of y: cells (1,1) and (2,1) become " xw " in row 1. The
    // largest x and y in use are both 3, hence four rows of four characters, the unused row 0 kept
    // as blanks.
    BoardStatics::Grid& grid = BoardStatics::DefLocTab;
    grid[1][1] = 'x';
    grid[2][1] = 'w';
    grid[3][2] = '.';
    grid[0][3] = 7;  // damaged: not a printable character
    const nlohmann::json rows = DumpState(engine)["boardStatics"]["DefLocTab"];
    EXPECT_EQ(rows, nlohmann::json::array({"    ", " xw ", "   .", "?   "}));

    grid[49][49] = 'x';  // the far corner stretches every row to the full width
    const nlohmann::json full = DumpState(engine)["boardStatics"]["DefLocTab"];
    ASSERT_EQ(full.size(), 50u);
    EXPECT_EQ(full[49].get<std::string>(), std::string(49, ' ') + "x");
}

}  // namespace
}  // namespace twinpath
