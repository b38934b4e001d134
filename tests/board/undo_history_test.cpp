// Undo's record on grids written as text: a removal and the board's own
// reshuffles after it come back to the exact cells, each cube on its own
// tile, with no cube lost or shown twice.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/BoardGrid.h"
#include "board/UndoHistory.h"
#include "engine/Engine.h"
#include "engine/Random.h"

namespace twinpath {
namespace {

class UndoHistoryTest : public ::testing::Test {
protected:
    // Walls, a cleared cell and tiles of several faces, each tile with a
    // cube named as the board names them.
    void SetUp() override {
        grid = BoardGrid::FromText({
            ".......",
            ".AB#CA.",
            ".C-BD-.",
            ".DE#EF.",
            ".F.GG..",
            ".......",
            ".......",
        });
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x < GridSize; ++x)
                if (IsTileIdx(grid.cells[x][y].Idx)) {
                    GameObject* cube = engine.scene().CreateObject(
                        "MJ:" + std::to_string(grid.cells[x][y].Idx) + ":" + std::to_string(x) + ":" + std::to_string(y));
                    grid.cells[x][y].Cobj = cube;
                }
        original = grid.cells;
    }

    // Every cell's contents against the grid as it was built.
    void ExpectAsBuilt() {
        std::set<GameObject*> cubes;
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x < GridSize; ++x) {
                const cCells& now = grid.cells[x][y];
                const cCells& was = original[x][y];
                EXPECT_EQ(now.Idx, was.Idx) << x << "," << y;
                EXPECT_EQ(now.Type, was.Type) << x << "," << y;
                EXPECT_EQ(now.Cobj, was.Cobj) << x << "," << y;
                if (IsTileIdx(now.Idx)) {
                    EXPECT_TRUE(cubes.insert(now.Cobj).second) << "a cube twice at " << x << "," << y;
                }
            }
    }

    Log log;
    MemoryStore store;
    Engine engine{log, store};
    BoardGrid grid;
    CellGrid original{};
    UndoHistory history;
    Random rand{11};
};

TEST_F(UndoHistoryTest, ARemovalAndTheReshufflesItLedToComeBackExactly) {
    // The pair of A at (1,1) and (5,1) goes; the board then deals the rest
    // again, and again over the whole board (onto cleared cells too).
    RemovalSnapshot taken = UndoHistory::TakeRemoval(grid, 1, 1, 5, 1);
    EXPECT_EQ(taken.first.name, "MJ:1:1:1");
    EXPECT_EQ(taken.second.Type, 0);
    history.Push(taken);
    grid.RemovePair(1, 1, 5, 1);
    const CellGrid afterRemoval = grid.cells;
    history.NoteReshuffle(grid);
    grid.Deal(rand);
    // A second attempt of the same reshuffle step keeps the first picture.
    history.NoteReshuffle(grid);
    grid.DealOverBoard(rand);
    bool moved = false;
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x)
            moved = moved || grid.cells[x][y].Idx != afterRemoval[x][y].Idx;
    ASSERT_TRUE(moved) << "the deals moved nothing; the fixture shows no fault";

    ASSERT_EQ(history.size(), 1u);
    const RemovalSnapshot s = history.Pop();
    ASSERT_TRUE(s.reshuffled);
    UndoHistory::RestoreArrangement(grid, s.beforeReshuffle);
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) {
            EXPECT_EQ(grid.cells[x][y].Idx, afterRemoval[x][y].Idx) << x << "," << y;
            if (IsTileIdx(afterRemoval[x][y].Idx)) {
                EXPECT_EQ(grid.cells[x][y].Cobj, afterRemoval[x][y].Cobj) << x << "," << y;
            }
        }
    UndoHistory::RestoreCell(grid, s.first, s.first.Cobj);
    UndoHistory::RestoreCell(grid, s.second, s.second.Cobj);
    ExpectAsBuilt();
    EXPECT_TRUE(history.empty());
}

TEST_F(UndoHistoryTest, SeveralRemovalsComeBackNewestFirst) {
    const std::vector<std::vector<int>> pairs = {{3, 4, 4, 4}, {2, 3, 4, 3}, {1, 1, 5, 1}};
    for (const auto& p : pairs) {
        history.Push(UndoHistory::TakeRemoval(grid, p[0], p[1], p[2], p[3]));
        grid.RemovePair(p[0], p[1], p[2], p[3]);
    }
    // A reshuffle after the last one only.
    history.NoteReshuffle(grid);
    grid.Deal(rand);
    ASSERT_EQ(history.size(), pairs.size());
    while (!history.empty()) {
        const RemovalSnapshot s = history.Pop();
        if (s.reshuffled) UndoHistory::RestoreArrangement(grid, s.beforeReshuffle);
        UndoHistory::RestoreCell(grid, s.first, s.first.Cobj);
        UndoHistory::RestoreCell(grid, s.second, s.second.Cobj);
    }
    ExpectAsBuilt();
}

TEST_F(UndoHistoryTest, ACubeMadeAgainByALaterUndoStaysOnItsTile) {
    // A removal, the board's reshuffle, a second removal; then both undone.
    // The second undo makes new cubes (the old ones flew off and went), and
    // the first must put those, not the gone ones, where the deal had them.
    history.Push(UndoHistory::TakeRemoval(grid, 1, 1, 5, 1));
    grid.RemovePair(1, 1, 5, 1);
    history.NoteReshuffle(grid);
    grid.Deal(rand);
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    for (int y = 0; y < GridSize && x2 < 0; ++y)
        for (int x = 0; x < GridSize && x2 < 0; ++x)
            if (IsTileIdx(grid.cells[x][y].Idx)) {
                if (x1 < 0)
                    x1 = x, y1 = y;
                else
                    x2 = x, y2 = y;
            }
    history.Push(UndoHistory::TakeRemoval(grid, x1, y1, x2, y2));
    GameObject* gone1 = grid.cells[x1][y1].Cobj;
    GameObject* gone2 = grid.cells[x2][y2].Cobj;
    grid.RemovePair(x1, y1, x2, y2);
    engine.Destroy(gone1);
    engine.Destroy(gone2);

    RemovalSnapshot later = history.Pop();
    GameObject* again1 = engine.scene().CreateObject(later.first.name);
    GameObject* again2 = engine.scene().CreateObject(later.second.name);
    UndoHistory::RestoreCell(grid, later.first, again1);
    UndoHistory::RestoreCell(grid, later.second, again2);
    const RemovalSnapshot first = history.Pop();
    UndoHistory::RestoreArrangement(grid, first.beforeReshuffle);
    UndoHistory::RestoreCell(grid, first.first, first.first.Cobj);
    UndoHistory::RestoreCell(grid, first.second, first.second.Cobj);
    std::set<GameObject*> shown;
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) {
            const cCells& c = grid.cells[x][y];
            EXPECT_EQ(c.Idx, original[x][y].Idx) << x << "," << y;
            if (!IsTileIdx(c.Idx)) continue;
            ASSERT_NE(c.Cobj, nullptr) << x << "," << y;
            EXPECT_FALSE(c.Cobj->destroyed()) << x << "," << y;
            EXPECT_TRUE(shown.insert(c.Cobj).second) << "a cube twice at " << x << "," << y;
        }
    EXPECT_TRUE(shown.count(again1) && shown.count(again2));
}

TEST_F(UndoHistoryTest, CellsOffTheGridAreNotTouched) {
    const RemovalSnapshot s = UndoHistory::TakeRemoval(grid, -1, 2, GridSize, 0);
    SavedCell far = s.first;
    far.x = GridSize + 3;
    UndoHistory::RestoreCell(grid, far, nullptr);
    UndoHistory::RestoreArrangement(grid, {far});
    ExpectAsBuilt();
    // Nothing to note a reshuffle against.
    history.NoteReshuffle(grid);
    EXPECT_TRUE(history.empty());
}

}  // namespace
}  // namespace twinpath
