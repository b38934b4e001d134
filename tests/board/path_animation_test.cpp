// The cubes' flights (in at the start, away when removed) and the bonus
// popups of quick-match chains, in the game scene.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "board/BonusTable.h"
#include "board/MakeCube.h"
#include "board/PathFollower.h"
#include "curves/PathCreator.h"
#include "effects/MoveUpScript.h"
#include "engine/Engine.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "tests/support/GameEngine.h"

namespace twinpath {
namespace {

// Runs the real game scene frame by frame at a fixed step, so the tests can state times in seconds
// and get the same number of frames on each run.
class PathAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareGameEngine(engine, log);
    }

    // Loads the scene for a mode and level and runs one frame, so times measured by a test start
    // one frame in. Mode 2 uses a scene of its own. A later call replaces board, which
    // PickRememberedPair works on.
    MakeCube& StartBoard(int mode, int level) {
        SelectionState::SelChallenge = mode;
        SelectionState::SelLevel = level;
        engine.LoadSceneNow(mode == 2 ? SceneName::MainGameR : SceneName::MainGame);
        GameObject* scripts = engine.scene().Find(ObjectPath::Scripts);
        board = scripts ? scripts->GetComponent<MakeCube>() : nullptr;
        // Fails this test, not the whole binary.
        if (!board) throw std::runtime_error("no board on \"Scripts\"");
        engine.Frame(kStep);
        return *board;
    }
    void Run(float seconds) {
        // Taking off half a step rounds to whole frames despite the error that builds up in t.
        // Run(0.1f) compares against about 0.0917, so t = 0 to 0.0833 gives 6 frames and the
        // seventh is not run.
        for (float t = 0; t < seconds - kStep * 0.5f; t += kStep) engine.Frame(kStep);
    }
    // Tests only the given point, so a cube whose edge still shows can count as off screen. The
    // screen's borders belong to the screen.
    bool OnScreen(const Vec3& p) {
        const Vec3 s = engine.mainCamera()->WorldToScreenPoint(p);
        return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= engine.screenSize.x && s.y <= engine.screenSize.y;
    }
    int LivingChildren(GameObject* o) {
        int n = 0;
        for (GameObject* c : o->children()) n += !c->destroyed();
        return n;
    }
    // Picks the board's remembered pair; returns the points the pair's
    // distance earns (the score without any bonus).
    int PickRememberedPair() {
        MakeCube& b = *board;
        // A board out of pairs reshuffles first.
        for (int i = 0; i < 180 && (b.view().BusyTime > 0 || b.view().RepTime > 0 || b.view().enPairHitX1 < 0); ++i) engine.Frame(kStep);
        // Copied before the picks, because the checks and the distance afterwards must refer to
        // this pair even if the board goes on to remember another.
        const int x1 = b.view().enPairHitX1, y1 = b.view().enPairHitY1, x2 = b.view().enPairHitX2, y2 = b.view().enPairHitY2;
        EXPECT_GE(x1, 0);
        if (x1 < 0) return 0;
        if (!b.view().Cells[x1][y1].Cobj || !b.view().Cells[x2][y2].Cobj) {
            // ASSERT macros return without a value and cannot be used in a method returning int,
            // so the failure is recorded and the return written out.
            ADD_FAILURE() << "the remembered pair has no cubes";
            return 0;
        }
        GameObject* scripts = engine.scene().Find(ObjectPath::Scripts);
        scripts->SendMessage(Msg::SeledObject, b.view().Cells[x1][y1].Cobj->name());
        scripts->SendMessage(Msg::SeledObject, b.view().Cells[x2][y2].Cobj->name());
        EXPECT_EQ(b.view().Cells[x1][y1].Idx, -1) << "pair not removed";
        // Column and row steps added together: a pair at (2,3) and (5,4) earns 3 + 1 = 4.
        return std::abs(x1 - x2) + std::abs(y1 - y2);
    }

    static constexpr float kStep = 1.0f / 60;
    Log log;
    MemoryStore store;
    // Declared after log and store because it is built from them: members are constructed in this
    // order and destroyed in reverse, so both outlive the engine.
    Engine engine{log, store, 7};
    MakeCube* board = nullptr;
};

TEST_F(PathAnimationTest, FlyInStartsOffScreenEndsOnTheCellsAndReportsReadyOnTime) {
    MakeCube& b = StartBoard(0, 3);  // Expert, 156 tiles, no walls
    // The starts are spread over two seconds, here about 0.0128 s per tile.
    EXPECT_FLOAT_EQ(b.view().PathDivStepTime, 2.0f / 156);
    // Runs along with the scan, rows outside and columns inside, and must match the order in which
    // the board filled PathScripts. The last tile, k = 155, waits 155 * 0.0128 + 0.1, about 2.09
    // s.
    int k = 0;
    for (int y = 0; y < b.view().ExtDefMaxY; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
            const cCells& c = b.view().Cells[x][y];
            if (c.Idx < 1 || !c.Cobj) continue;
            PathFollower* f = b.view().PathScripts[k];
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->gameObject(), c.Cobj);
            EXPECT_EQ(f->StartFlag, PathFollower::Waiting);
            EXPECT_FALSE(f->Reverse);
            EXPECT_NEAR(f->DelayTime, b.view().PathDivStepTime * k + 0.1f, 1e-5f);
            EXPECT_EQ(f->OrgPos, c.NewPos);
            ASSERT_NE(f->PathObj, nullptr);
            EXPECT_EQ(f->PathObj->parent(), b.view().PathMastObj);
            EXPECT_FALSE(OnScreen(c.Cobj->position())) << x << "," << y;
            ++k;
        }
    EXPECT_EQ(k, 156);
    EXPECT_EQ(LivingChildren(b.view().PathMastObj), 156);

    // With the frame run by StartBoard this is about 3.72 s in, and the next Run reaches 3.82 s,
    // so the ready flag must change between the two.
    Run(3.7f);
    EXPECT_FALSE(PlayStatus::ReadyRunFlag);
    Run(0.1f);
    EXPECT_TRUE(PlayStatus::ReadyRunFlag);
    // The last tile leaves about 2.1 s in; its flight and 1.25 s of homing
    // are over by 5.3 s.
    Run(1.5f);
    for (int y = 0; y < b.view().ExtDefMaxY; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
            const cCells& c = b.view().Cells[x][y];
            if (c.Idx < 1 || !c.Cobj) continue;
            // Compared exactly, since a finished flight must leave the cube on its cell and not
            // merely near it.
            EXPECT_EQ(c.Cobj->position(), c.NewPos) << x << "," << y;
            EXPECT_NEAR((c.Cobj->rotation() * Vec3(0, 0, 1)).z, -1.0f, 1e-4f);  // face to the camera
            EXPECT_EQ(c.Cobj->localScale, b.view().MastScale);
            const auto* renderer = c.Cobj->GetComponent<MeshRenderer>();
            const auto* flight = c.Cobj->GetComponent<PathFollower>();
            ASSERT_NE(renderer, nullptr);
            ASSERT_NE(flight, nullptr);
            EXPECT_TRUE(renderer->enabled);
            EXPECT_EQ(flight->StartFlag, PathFollower::Finished);
        }
    EXPECT_EQ(LivingChildren(b.view().PathMastObj), 0);  // every curve gone with its flight
}

TEST_F(PathAnimationTest, WallsTakeASlotButNoFlight) {
    MakeCube& b = StartBoard(2, 0);  // a relax board with walls
    int k = 0, walls = 0;
    for (int y = 0; y < b.view().ExtDefMaxY; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
            const cCells& c = b.view().Cells[x][y];
            if (c.Idx < 1 || !c.Cobj) continue;
            if (c.Idx >= 1000) {
                ++walls;
                EXPECT_EQ(c.Cobj->GetComponent<PathFollower>(), nullptr);
                EXPECT_EQ(c.Cobj->position(), c.NewPos);
            } else {
                ASSERT_NE(b.view().PathScripts[k], nullptr);
                ASSERT_EQ(b.view().PathScripts[k], c.Cobj->GetComponent<PathFollower>());
                EXPECT_NEAR(b.view().PathScripts[k]->DelayTime, b.view().PathDivStepTime * k + 0.1f, 1e-5f);
            }
            // Also counts walls, so a wall uses up a start time: if slot 10 is a wall, the tile
            // after it still waits 11 steps plus 0.1 s.
            ++k;
        }
    // Without a wall on the board the checks above would pass without testing anything.
    EXPECT_GT(walls, 0);
}

TEST_F(PathAnimationTest, RemovedPairFliesUpAndAwayThenGoes) {
    MakeCube& b = StartBoard(1, 12);
    Run(4.5f);
    ASSERT_GE(b.view().enPairHitX1, 0) << "no remembered pair";
    // Both cubes are taken now, because the pick empties their cells. The later comparison with
    // the followers' objects also shows that the pair picked was this one.
    GameObject* first = b.view().Cells[b.view().enPairHitX1][b.view().enPairHitY1].Cobj;
    GameObject* second = b.view().Cells[b.view().enPairHitX2][b.view().enPairHitY2].Cobj;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const Vec3 firstHome = first->position();
    PickRememberedPair();
    // Removal flights reuse the slots from 0 on, in the order of the picks, and the second cube
    // leaves 0.1 s after the first.
    PathFollower* f0 = b.view().PathScripts[0];
    PathFollower* f1 = b.view().PathScripts[1];
    ASSERT_NE(f0, nullptr);
    ASSERT_NE(f1, nullptr);
    ASSERT_EQ(f0->gameObject(), first);
    ASSERT_EQ(f1->gameObject(), second);
    for (PathFollower* f : {f0, f1}) {
        ASSERT_NE(f->PathObj, nullptr);
        EXPECT_TRUE(f->Reverse);
        EXPECT_FALSE(f->RotFreeFlag);
        EXPECT_FLOAT_EQ(f->Speed, 5.15f);
        EXPECT_EQ(f->PathObj->localPosition, f->gameObject()->localPosition);
    }
    EXPECT_FLOAT_EQ(f0->DelayTime, 0.1f);
    EXPECT_FLOAT_EQ(f1->DelayTime, 0.2f);
    EXPECT_EQ(f0->PathObj->name(), "Path00");
    EXPECT_EQ(f1->PathObj->name(), "Path01");
    // Kept in a local so the curve can still be asked about after the flight is over.
    GameObject* curve0 = f0->PathObj;

    Run(0.1f);
    EXPECT_NEAR(glm::distance(first->position(), firstHome), 0.0f, 1e-3f);  // still waiting
    float lastY = first->position().y;
    // Six runs of 0.2 s bring the time to 1.3 s after the pick. The height may not drop between
    // samples beyond a rounding margin.
    for (int i = 0; i < 6; ++i) {
        Run(0.2f);
        EXPECT_GE(first->position().y, lastY - 1e-4f);
        lastY = first->position().y;
    }
    EXPECT_GT(lastY, firstHome.y + 2.0f);
    Run(0.4f);  // 1.7 s after the pick
    for (PathFollower* f : {f0, f1}) {
        EXPECT_EQ(f->StartFlag, PathFollower::Finished);
        EXPECT_FALSE(OnScreen(f->gameObject()->position()));
    }
    EXPECT_TRUE(curve0->destroyed());
    // The cube outlives its flight and its curve: still there 1.7 s after the pick, gone by 2.05
    // s.
    EXPECT_FALSE(first->destroyed());
    Run(0.35f);
    EXPECT_TRUE(first->destroyed());
    EXPECT_TRUE(second->destroyed());
}

// Picks start before the last cubes land. A cube removed while still on its
// opening curve leaves at full size along the removal path alone: the
// opening flight no longer turns it, nor pulls it home.
TEST_F(PathAnimationTest, ACubeRemovedOnItsWayInLeavesOnTheRemovalPathAlone) {
    MakeCube& b = StartBoard(2, 299);  // the longest opening, among walls
    Run(4.45f);
    const int w = BoardStatics::DefMaxX, h = BoardStatics::DefMaxY;
    int found = -1, partner = -1;
    // Cells are numbered row by row, x = a % w and y = a / w. The search wants a tile still
    // travelling, then another of the same Type that Connect can join to it; a result below 1
    // means no connection.
    for (int a = 0; a < w * h && found < 0; ++a) {
        const cCells& ca = b.view().Cells[a % w][a / w];
        auto* f = ca.Cobj && IsTileIdx(ca.Idx) ? ca.Cobj->GetComponent<PathFollower>() : nullptr;
        if (!f || f->StartFlag != PathFollower::Travelling) continue;
        for (int o = 0; o < w * h; ++o) {
            const cCells& co = b.view().Cells[o % w][o / w];
            if (o == a || !IsTileIdx(co.Idx) || co.Type != ca.Type) continue;
            if (b.Grid().Connect(o % w, o / w, a % w, a / w).result < 1) continue;
            found = a, partner = o;
            break;
        }
    }
    ASSERT_GE(found, 0) << "no joinable pair with a cube on its way in";
    GameObject* cube = b.view().Cells[found % w][found / w].Cobj;
    GameObject* scripts = engine.scene().Find(ObjectPath::Scripts);
    ASSERT_NE(b.view().Cells[partner % w][partner / w].Cobj, nullptr);
    ASSERT_NE(scripts, nullptr);
    // The partner goes first so that the travelling cube is the second pick, which the name
    // "Removed1" then confirms.
    scripts->SendMessage(Msg::SeledObject, b.view().Cells[partner % w][partner / w].Cobj->name());
    scripts->SendMessage(Msg::SeledObject, cube->name());
    ASSERT_EQ(cube->name(), "Removed1");

    const auto flights = cube->GetComponents<PathFollower>();
    // The opening flight's component stays on the cube, finished and without a curve, next to the
    // one added for the removal. Only the second may move the cube from here on.
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(flights[0]->StartFlag, PathFollower::Finished);
    EXPECT_EQ(flights[0]->PathObj, nullptr);
    EXPECT_EQ(cube->localScale, b.view().MastScale);
    const Quat away = EulerToQuat(Vec3(90, 0, 0));  // what the removal flight holds
    for (int i = 0; i < 60 && flights[1]->StartFlag != PathFollower::Finished; ++i) {
        engine.Frame(kStep);
        if (flights[1]->StartFlag == PathFollower::Finished) break;
        // A quaternion and its negative are the same rotation, hence the absolute value. The limit
        // allows a deviation of about 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(cube->localRotation, away)), 0.9999f) << "frame " << i;
        EXPECT_EQ(cube->localScale, b.view().MastScale) << "frame " << i;
    }
}

TEST_F(PathAnimationTest, QuickChainsPayTheBonusTableWithPopups) {
    struct Case {
        int mode;
        bool bonus;
    };
    for (const Case c : {Case{1, true}, Case{2, true}, Case{0, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        ResetCrossSceneState();
        MakeCube& b = StartBoard(c.mode, c.mode == 1 ? 200 : c.mode == 2 ? 250 : 3);
        Run(4.0f);
        std::vector<int> bonuses;
        for (int removal = 0; removal < 12; ++removal) {
            const int before = PlayStatus::CurrentScore;
            const int distance = PickRememberedPair();
            // What the score gained beyond the distance is the bonus. The pick has to happen on
            // its own line first, between the two readings of the score.
            bonuses.push_back(PlayStatus::CurrentScore - before - distance);
            Run(0.25f);  // past the busy time and the recount
        }
        int popups = 0;
        engine.scene().ForEach([&](GameObject& o) { popups += o.GetComponent<MoveUpScript>() != nullptr; });
        if (c.bonus) {
            // The first removal starts the chain (count 0); counts 4 to 11 pay.
            const std::vector<int> expected = {0, 0, 0, 0, 20, 30, 50, 75, 100, 100, 100, 200};
            EXPECT_EQ(bonuses, expected);
            // One popup for each removal that paid, that is for the eight nonzero entries above.
            // They last 30 s, so none has expired yet.
            EXPECT_EQ(popups, 8);
            for (int i = 0; i < 16; ++i) EXPECT_EQ(b.view().ExtraObj[i].Exist, i < 8) << i;
            ASSERT_NE(b.view().ExtraObj[7].Cobj, nullptr);
            EXPECT_EQ(b.view().ExtraObj[7].Cobj->name(), "inc_200");
            // The last popup has aged only through the 0.25 s run after the final removal.
            EXPECT_FLOAT_EQ(b.view().ExtraObj[7].LifeTime, 30.0f - 0.25f);
        } else {
            EXPECT_EQ(bonuses, std::vector<int>(12, 0));
            EXPECT_EQ(popups, 0);
            for (const eXtraObj& e : b.view().ExtraObj) EXPECT_FALSE(e.Exist);
        }
    }
}

// Follows the popup slots through placing, filling, overflow, expiry and reuse, calling
// CreateExtInc directly instead of removing pairs.
TEST_F(PathAnimationTest, PopupSlotsFillUpAndFreeAfterThirtySeconds) {
    MakeCube& b = StartBoard(1, 12);
    PlayStatus::CurrentScore = 0;
    // Beside the pick: one column right up to column 5, one left from 6.
    struct Place {
        int inx, iny, column;
    };
    for (const Place p : {Place{5, 3, 6}, Place{6, 3, 5}, Place{0, 0, 1}, Place{11, 9, 10}}) {
        b.CreateExtInc(p.inx, p.iny, 2);
        const eXtraObj* made = nullptr;
        for (const eXtraObj& e : b.view().ExtraObj) {
            const auto* rise = e.Exist && e.Cobj ? e.Cobj->GetComponent<MoveUpScript>() : nullptr;
            // Recognises the popup just made by its untouched starting depth and delay, before a
            // frame has run.
            if (rise && e.Cobj->position().z == -0.05f && rise->DelayTime == 0.25f) made = &e;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Cobj->position(), Vec3(b.CaleLocPointX(p.column), b.CaleLocPointY(p.iny + 1), -0.05f));
        // One frame passes after each of these four, so the popups made in the next loop are four
        // frames younger than slot 0.
        engine.Frame(kStep);
    }
    EXPECT_EQ(PlayStatus::CurrentScore, 4 * 20);
    // Indices past the table pay its last entry; 16 slots in all.
    for (int i = 4; i < 17; ++i) b.CreateExtInc(3, 3, 40);
    EXPECT_EQ(PlayStatus::CurrentScore, 4 * 20 + 13 * 200);
    int popups = 0;
    engine.scene().ForEach([&](GameObject& o) { popups += o.GetComponent<MoveUpScript>() != nullptr; });
    EXPECT_EQ(popups, 16);
    GameObject* oldest = b.view().ExtraObj[0].Cobj;
    ASSERT_NE(oldest, nullptr);
    // Slot 0 has now lived 4 + 1794 frames, about 29.97 s. Three more frames take it to 30.02 s,
    // while slot 15 is only at 29.95 s.
    Run(29.9f);
    EXPECT_FALSE(oldest->destroyed());
    Run(0.05f);
    EXPECT_TRUE(oldest->destroyed());
    EXPECT_FALSE(b.view().ExtraObj[0].Exist);
    EXPECT_TRUE(b.view().ExtraObj[15].Exist);  // made four frames later
    // The freed slot 0 is taken again while the others are still occupied, and table index 0 gives
    // the 5-point popup.
    b.CreateExtInc(3, 3, 0);
    EXPECT_TRUE(b.view().ExtraObj[0].Exist);
    ASSERT_NE(b.view().ExtraObj[0].Cobj, nullptr);
    EXPECT_EQ(b.view().ExtraObj[0].Cobj->name(), "inc_5");
}

}  // namespace
}  // namespace twinpath
