// The opening: the hint and reshuffle buttons come alive while cubes still
// fly in, and picks start before the last of them lands. Whatever the player
// does meanwhile, every tile ends on the cell the board holds it in. (A pair
// removed in flight: path_animation_test.)

#include <cmath>
#include <sstream>

#include "board/PathFollower.h"
#include "board/PickRule.h"
#include "tests/play/PlayFixture.h"

namespace twinpath {
namespace {

// The cube's opening flight is under way.
bool FlyingIn(const GameObject& cube) {
    const PathFollower* f = cube.GetComponent<PathFollower>();
    return f && f->StartFlag != PathFollower::Finished && !f->Reverse;
}

class OpeningFlightsTest : public PlayFixture {
protected:
    void Load(int mode, int level) {
        LoadGame(mode, level);
        loadedAt_ = engine.time.time;
    }
    // Runs frames until `seconds` after the load.
    void RunTo(float seconds) {
        while (engine.time.time - loadedAt_ < seconds - kStep / 2) Frame();
    }
    int StillFlying() {
        int n = 0;
        engine.scene().ForEach([&](GameObject& o) {
            if (!o.destroyed() && FlyingIn(o)) ++n;
        });
        return n;
    }
    // Until no cube flies in and no glide runs.
    void Settle() {
        ASSERT_TRUE(RunUntil([&] { return StillFlying() == 0 && board->view().MoveTime <= 0 && board->view().RepTime <= 0; }, 12));
    }
    Vec3 CellPoint(int x, int y) { return Vec3(board->CaleLocPointX(x), board->CaleLocPointY(y), 0); }

    // Every cube of the board on its own cell, its name naming that cell,
    // whole and facing the player; no curve left behind.
    std::string Misplaced() {
        std::ostringstream out;
        int off = 0, cubes = 0;
        for (int y = 0; y < board->view().ExtDefMaxY; ++y)
            for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
                const cCells& c = board->view().Cells[x][y];
                if (c.Idx < 1 || !c.Cobj) continue;
                ++cubes;
                const Vec3 at = c.Cobj->position();
                bool bad = glm::distance(at, CellPoint(x, y)) > 1e-4f;
                if (IsTileIdx(c.Idx)) {
                    const auto named = ReadCubeCell(c.Cobj->name());
                    bad = bad || !named || named->x != x || named->y != y;
                    bad = bad || glm::distance(c.Cobj->localScale, board->view().MastScale) > 1e-5f;
                    bad = bad || (c.Cobj->rotation() * Vec3(0, 0, 1)).z > -0.9999f;
                }
                if (bad) {
                    ++off;
                    out << " (" << x << "," << y << ") " << c.Cobj->name() << " at " << at.x << "," << at.y << ","
                        << at.z;
                }
            }
        int curves = 0;
        for (GameObject* c : board->view().PathMastObj->children()) curves += !c->destroyed();
        if (off == 0 && curves == 0) return "";
        std::ostringstream all;
        all << off << " of " << cubes << " cubes off their cells, " << curves << " curves left:" << out.str();
        return all.str();
    }

    // A tap on the cube where it is now would reach it, not a cube in front.
    bool Tappable(GameObject* cube) {
        const Ray ray = engine.mainCamera()->ScreenPointToRay(ScreenPoint(cube));
        return engine.Raycast(ray, play->view()._fDistance).object == cube;
    }
    // A tile cube still flying in, `awayFrom` or more from its cell, that a
    // tap reaches.
    GameObject* FlyingTappable(float awayFrom, int& x, int& y) {
        for (y = 0; y < BoardStatics::DefMaxY; ++y)
            for (x = 0; x < BoardStatics::DefMaxX; ++x) {
                const cCells& c = board->view().Cells[x][y];
                if (IsTileIdx(c.Idx) && c.Cobj && FlyingIn(*c.Cobj) && Tappable(c.Cobj) &&
                    glm::distance(c.Cobj->position(), c.NewPos) >= awayFrom)
                    return c.Cobj;
            }
        return nullptr;
    }
    double loadedAt_ = 0;
};

enum class Press { Reshuffle, Hint };

struct OpeningCase {
    int mode, level;
    Press press;
    float at;  // seconds after the scene start
};

// Relax level 299 flies longest (80 tiles among walls, the last lands near
// 6 s); the buttons come alive at 3.75 s. Presses from then until the end of
// the flights, on each kind of board.
TEST_F(OpeningFlightsTest, ReshuffleOrHintDuringTheFlightsLeavesEveryTileOnItsCell) {
    const OpeningCase cases[] = {
        {2, 299, Press::Reshuffle, 3.76f}, {2, 299, Press::Reshuffle, 3.9f}, {2, 299, Press::Reshuffle, 4.3f},
        {2, 299, Press::Reshuffle, 4.8f},  {2, 299, Press::Reshuffle, 5.3f}, {2, 299, Press::Reshuffle, 5.7f},
        {2, 0, Press::Reshuffle, 3.8f},    {0, 0, Press::Reshuffle, 3.8f},   {1, 150, Press::Reshuffle, 4.2f},
        {2, 299, Press::Hint, 3.8f},       {0, 3, Press::Hint, 4.0f},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level) + " at " +
                     std::to_string(c.at) + (c.press == Press::Hint ? " hint" : " reshuffle"));
        Load(c.mode, c.level);
        RunTo(c.at);
        ASSERT_GT(StillFlying(), 0);
        const int deals = board->view().DealsRun, hints = PlayStatus::HintCount;
        TapPath(c.press == Press::Hint ? HudPath::PbHint : HudPath::PbReshuffle);
        Run(0.6f);
        if (c.press == Press::Hint)
            EXPECT_EQ(PlayStatus::HintCount, hints - 1);
        else
            EXPECT_GT(board->view().DealsRun, deals);  // taken at once, not held back
        Settle();
        EXPECT_EQ(Misplaced(), "");
    }
}

// Picks start at 4.45 s while cubes still fly in: the marker goes on the
// cell, not where the cube happens to be.
TEST_F(OpeningFlightsTest, APickDuringTheFlightsMarksTheCell) {
    Load(2, 299);
    ASSERT_TRUE(RunUntil([&] { return play->view().StartRunFlag; }, 6));
    int x = 0, y = 0;
    GameObject* cube = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (cube = FlyingTappable(0.3f, x, y)) != nullptr; }, 1));
    Tap(cube);
    // The tap lands two frames on and may take a neighbour the cube slides
    // past; what matters is that the picked one is still on its way.
    ASSERT_EQ(BoardStatics::SeledCount, 1);
    x = board->view().SelCycle.TouchLocX0, y = board->view().SelCycle.TouchLocY0;
    cube = CubeAt(x, y);
    ASSERT_TRUE(FlyingIn(*cube));
    ASSERT_GT(glm::distance(cube->position(), CellPoint(x, y)), 0.1f);
    GameObject* mask = engine.scene().FindByName("MJMask0");
    ASSERT_TRUE(mask && mask->activeSelf());
    const Vec3 cell = CellPoint(x, y);
    EXPECT_LT(glm::distance(Vec2(mask->position()), Vec2(cell)), 1e-4f);
    Settle();
    EXPECT_LT(glm::distance(Vec2(mask->position()), Vec2(cube->position())), 1e-4f);
    EXPECT_EQ(Misplaced(), "");
}

}  // namespace
}  // namespace twinpath
