// The keyboard cursor's steps on the grid alone: straight on past what is
// not a tile, to the side only when the line holds no tile.

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "board/PickRule.h"

namespace twinpath {
namespace {

// Rows 0 and the last two are the border ring; '#' walls, '-' removed tiles.
BoardGrid Fixture() {
    return BoardGrid::FromText({
        ".........",
        ".AB#-.C..",
        ".D.#.....",
        ".-.#E.F#.",
        ".........",
        ".........",
    });
}

std::optional<std::pair<int, int>> Step(const BoardGrid& g, int x, int y, int dx, int dy) {
    const std::optional<CubeCell> c = NextTileCell(g, CubeCell{x, y}, dx, dy);
    if (!c) return std::nullopt;
    return std::make_pair(c->x, c->y);
}

TEST(CursorMovesTest, StepsSkipHolesWallsAndRemovedTilesAndGoSidewaysOnlyWhenTheLineIsEmpty) {
    const BoardGrid g = Fixture();
    using P = std::pair<int, int>;
    struct Case {
        int x, y, dx, dy;
        std::optional<P> to;
    };
    const Case cases[] = {
        {1, 1, 1, 0, P{2, 1}},        // the neighbour
        {2, 1, 1, 0, P{6, 1}},        // past a wall, a removed tile and a free cell
        {6, 1, 1, 0, std::nullopt},   // the rightmost tile: nothing further that way
        {2, 1, 0, 1, P{1, 2}},        // free cells below: the nearest tile on that side
        {1, 1, 0, 1, P{1, 2}},        // down the column
        {1, 2, 0, 1, P{4, 3}},        // a removed tile below, then the border: to the side
        {4, 3, 1, 0, P{6, 3}},        // past the free cell
        {6, 3, 1, 0, std::nullopt},   // a wall and the border: nothing that way
        {1, 1, -1, 0, std::nullopt},  // the left edge
        {1, 1, 0, -1, std::nullopt},  // the top row
        {4, 3, -1, 0, P{1, 2}},       // a wall on the line: the nearest tile to the left
        {6, 3, 0, -1, P{6, 1}},       // up past free cells
        {1, 1, 1, 1, std::nullopt},   // not a step along one axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.x << "," << c.y << " by " << c.dx << "," << c.dy);
        EXPECT_EQ(Step(g, c.x, c.y, c.dx, c.dy), c.to);
    }
}

TEST(CursorMovesTest, NearestTileAndAClearedBoard) {
    const BoardGrid g = Fixture();
    // Three tiles lie as near; the first in scan order wins.
    const std::optional<CubeCell> near = NearestTileCell(g, CubeCell{5, 2});
    ASSERT_TRUE(near);
    EXPECT_EQ(near->x, 6);
    EXPECT_EQ(near->y, 1);
    // A cell far outside the grid still finds the board's nearest tile.
    const std::optional<CubeCell> corner = NearestTileCell(g, CubeCell{40, 40});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->x, 6);
    EXPECT_EQ(corner->y, 3);

    const BoardGrid cleared = BoardGrid::FromText({"....", ".-#.", ".--.", "....", "...."});
    EXPECT_FALSE(NearestTileCell(cleared, CubeCell{1, 1}));
    EXPECT_FALSE(NextTileCell(cleared, CubeCell{1, 1}, 1, 0));
}

}  // namespace
}  // namespace twinpath
