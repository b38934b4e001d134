// The level picker through its scene: locks, highlight, scores, paging,
// the stored choice and the ways out.

#include "menus/LevelScript.h"
#include "state/GameNames.h"
#include "state/StoreKeys.h"
#include "tests/menus/MenuTestRig.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

using S = SelectionState;

// The three colours a level number can have. The tests compare them exactly, so a change to the
// picker's colours has to be repeated here.
const Color kNewest{0.7641f, 0.2505f, 0.0684f, 1.0f};
const Color kOpen{0.4716f, 0.3593f, 0.2781f, 0.817f};
const Color kLocked{0.8569f, 0.8569f, 0.8569f, 1.0f};

class LevelScriptTest : public MenuTestRig {
protected:
    // The mode and difficulty are static and must be set before the scene loads. The picker is
    // looked up again at each open, so that it belongs to the scene just loaded.
    LevelScript& OpenPicker(int mode, int challDiff = 0) {
        S::SelChallenge = mode;
        S::SelChallDiff = challDiff;
        Open(SceneName::Level);
        Step();  // the first page is drawn in the step after the start
        picker = Obj("LevelScript")->GetComponent<LevelScript>();
        return *picker;
    }
    std::string CellPath(int i) { return std::string(LevelPath::Cells) + "/Cell" + std::to_string(i); }
    // Lookups are not checked for null, so a wrong cell or label name crashes the test instead of
    // failing an expectation.
    Text* Label(int cell, const char* name) { return Obj(CellPath(cell) + "/" + name)->GetComponent<Text>(); }
    // The number a cell shows, open or locked.
    std::string Number(int cell) { return Label(cell, "NameText0")->text + Label(cell, "NameText1")->text; }
    bool Locked(int cell) { return Shown(CellPath(cell) + "/LockImage"); }
    LevelScript* picker = nullptr;
};

TEST_F(LevelScriptTest, FreshRelaxSetHasOnlyTheFirstLevelOpen) {
    OpenPicker(2);
    EXPECT_TRUE(AdStatus::BannerViewReloadFlag);
    // 300 levels at 20 to a page make the 15 pages of the "1 / 15" text below. SelPage itself
    // counts from 0.
    EXPECT_EQ(picker->MaxLevel, 300);
    EXPECT_EQ(picker->SelPage, 0);
    EXPECT_EQ(Label(0, "NameText0")->text, "1");
    EXPECT_EQ(Label(0, "NameText0")->color, kNewest);
    EXPECT_FALSE(Locked(0));
    // A locked cell shows its number in NameText1 and leaves NameText0 empty; an open one uses
    // NameText0.
    for (int i = 1; i < 20; ++i) {
        EXPECT_EQ(Label(i, "NameText0")->text, "") << i;
        EXPECT_EQ(Label(i, "NameText1")->text, std::to_string(i + 1)) << i;
        EXPECT_EQ(Label(i, "NameText1")->color, kLocked) << i;
        EXPECT_TRUE(Locked(i)) << i;
    }
    EXPECT_EQ(Need<Text>(Obj(LevelPath::PageText)).text, "1 / 15");

    ASSERT_TRUE(Tap(CellPath(1)));
    EXPECT_TRUE(log.Contains("sel locked!"));
    // One more frame, so that a scene change wrongly asked for by the locked cell would have
    // happened before the check.
    Step();
    EXPECT_EQ(engine.activeSceneName(), SceneName::Level);

    ASSERT_TRUE(Tap(CellPath(0)));
    Step();
    EXPECT_EQ(engine.activeSceneName(), SceneName::MainGameR);
    EXPECT_EQ(S::SelLevel, 0);
    // The key ends in the mode and the difficulty, here 2 and 0. The test looks for the key itself
    // because the stored index is 0, which a read falling back to 0 could not tell from a missing
    // entry.
    EXPECT_EQ(store.All().count("SelLevelC20"), 1u);
}

TEST_F(LevelScriptTest, UnlockedLevelsScoresAndTheNewestHighlight) {
    // The value is the index of the newest open level: 0 to 3 are open, 3 is highlighted and 4
    // onwards are locked. The score of 4 on the first cell is expected to stay blank, while the 5
    // on the second shows.
    store.SetInt("RunMaxLevelC1", 3);
    store.SetInt("RecordScoreC1_0", 4);
    store.SetInt("RecordScoreC1_1", 5);
    store.SetInt("RecordScoreC1_2", 1234);
    store.SetInt("RecordScoreC1_5", 999);  // locked: not shown
    OpenPicker(1, 1);
    const struct {
        int cell;
        const char* score;
        Color color;
        bool locked;
    } cases[] = {{0, "", kOpen, false}, {1, "5", kOpen, false}, {2, "1234", kOpen, false}, {3, "", kNewest, false}, {5, "", kLocked, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(Label(c.cell, "Valtext")->text, c.score) << c.cell;
        EXPECT_EQ(Label(c.cell, c.locked ? "NameText1" : "NameText0")->color, c.color) << c.cell;
        EXPECT_EQ(Locked(c.cell), c.locked) << c.cell;
        EXPECT_EQ(Number(c.cell), std::to_string(c.cell + 1));
    }
    ASSERT_TRUE(Tap(CellPath(3)));
    Step();
    EXPECT_EQ(engine.activeSceneName(), SceneName::MainGame);
    EXPECT_EQ(S::SelLevel, 3);
    EXPECT_EQ(store.GetInt("SelLevelC11"), 3);
}

TEST_F(LevelScriptTest, FirstChallengeSetIsOpenAndNothingIsHighlighted) {
    // If this value counted, even the first level would be locked. The first challenge set ignores
    // it.
    store.SetInt("RunMaxLevelC0", -5);  // whatever is stored
    OpenPicker(1, 0);
    EXPECT_EQ(picker->MaxPage, 11);
    for (int page = 0; page < 11; ++page) {
        for (int i = 0; i < 20; ++i) {
            ASSERT_FALSE(Locked(i)) << page << " " << i;
            ASSERT_EQ(Label(i, "NameText0")->color, kOpen) << page << " " << i;
            ASSERT_EQ(Label(i, "NameText0")->text, std::to_string(page * 20 + i + 1));
        }
        // Eleven presses in all, one after each page checked. The last is made on page 10, so it
        // leads back to page 0 and not to a page 11.
        ASSERT_TRUE(Tap(LevelPath::PbRight));
        Step();
    }
    EXPECT_EQ(picker->SelPage, 0);  // wrapped
}

TEST_F(LevelScriptTest, PagingWrapsAroundBothWays) {
    const struct {
        int mode, diff, lastPage;
    } sets[] = {{1, 0, 10}, {1, 1, 14}, {2, 0, 14}};
    for (const auto& set : sets) {
        // No cell is tapped in this test, so no choice is stored and each set opens on page 0. One
        // press to the left from there must land on the last page; page 10 starts with level 201,
        // page 14 with 281.
        OpenPicker(set.mode, set.diff);
        ASSERT_TRUE(Tap(LevelPath::PbLeft));
        Step();
        EXPECT_EQ(picker->SelPage, set.lastPage);
        EXPECT_EQ(Number(0), std::to_string(set.lastPage * 20 + 1));
        ASSERT_TRUE(Tap(LevelPath::PbRight));
        Step();
        EXPECT_EQ(picker->SelPage, 0);
        ASSERT_TRUE(Tap(LevelPath::PbRight));
        Step();
        EXPECT_EQ(picker->SelPage, 1);
        EXPECT_EQ(Number(19), "40");
    }
}

TEST_F(LevelScriptTest, ReopensOnThePageOfTheStoredLevel) {
    // Index 45 lies on page 45 / 20 = 2 in cell 45 % 20 = 5, and shows as level 46 because the
    // numbers start at 1.
    store.SetInt("SelLevelC11", 45);
    store.SetInt("RunMaxLevelC1", 50);
    OpenPicker(1, 1);
    EXPECT_EQ(picker->SelPage, 2);
    EXPECT_EQ(Number(5), "46");
    ASSERT_TRUE(Tap(CellPath(10)));  // level index 50
    Step();
    EXPECT_EQ(S::SelLevel, 50);
    EXPECT_EQ(store.GetInt("SelLevelC11"), 50);
}

TEST_F(LevelScriptTest, WholeRelaxSetWonLeavesEverythingOpenAndNothingHighlighted) {
    // The indexes end at 299, so a newest level of 300 lies past the last cell. Everything is open
    // and no cell matches the highlight.
    store.SetInt("RunMaxLevelL0", 300);
    OpenPicker(2);
    ASSERT_TRUE(Tap(LevelPath::PbLeft));
    Step();
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(Locked(i)) << i;
        EXPECT_EQ(Label(i, "NameText0")->color, kOpen) << i;
    }
    EXPECT_EQ(Number(19), "300");
}

// A damaged or hand-edited level choice used to set the page unchecked, so
// the picker paged past the table and offered levels that do not exist.
TEST_F(LevelScriptTest, StoredLevelOutsideTheSetOpensTheFirstPage) {
    // The set's 220 levels have the indexes 0 to 219, so 220 and -1 are the nearest wrong values
    // on each side.
    for (int stored : {220, 9999, -1, -400}) {
        store.SetInt("SelLevelC10", stored);
        OpenPicker(1, 0);
        EXPECT_EQ(picker->SelPage, 0) << stored;
        EXPECT_EQ(Number(0), "1") << stored;
    }
    EXPECT_TRUE(log.Contains("Stored level 9999 is outside the set"));
}

TEST_F(LevelScriptTest, CellsPastTheEndOfTheSetAreNotOffered) {
    OpenPicker(1, 0);  // every index is "unlocked" here
    // Written straight into the field, because the paging buttons wrap and never lead here.
    picker->SelPage = 11;  // one past the last page
    LevelPickerStatics::RunStep = 1000;
    Step();
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(Shown(CellPath(i))) << i;
    // Called directly, since a hidden cell cannot be tapped. Page 11 and cell 0 give index 220,
    // one past the last, so the handler must neither store a choice nor leave.
    picker->OnButtonCell(0);
    Step();
    EXPECT_EQ(engine.activeSceneName(), SceneName::Level);
    EXPECT_EQ(store.All().count("SelLevelC10"), 0u);
}

TEST_F(LevelScriptTest, HomeAndEscapeGoBackToTheMenu) {
    OpenPicker(2);
    ASSERT_TRUE(Tap(LevelPath::PbHome));
    Step();
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
    // The home button has already left the picker, so Escape needs a fresh one.
    OpenPicker(2);
    Key("Escape");
    Step();
    EXPECT_EQ(engine.activeSceneName(), SceneName::Menu);
}

}  // namespace
}  // namespace twinpath
