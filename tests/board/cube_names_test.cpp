#include <gtest/gtest.h>

#include "board/BoardObjects.h"

namespace twinpath {
namespace {

// Taps on anything but a tile cube (walls, frames, popups) are no picks.
TEST(CubeNamesTest, OnlyTileCubesAreTileNames) {
    EXPECT_TRUE(IsTileCubeName(CubeName(CubePrefix::Tile, 12, 3, 4)));
    EXPECT_TRUE(IsTileCubeName(CubeName(CubePrefix::Settled, 12, 3, 4)));
    for (const char* name : {"", "WJ:1000:0:0", "Removed1", "Frame", "inc_20"}) EXPECT_FALSE(IsTileCubeName(name)) << name;
}

}  // namespace
}  // namespace twinpath
