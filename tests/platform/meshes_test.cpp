// Meshes drawn by index: the same triangles, in the same order, from fewer
// corners.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/Meshes.h"

namespace twinpath {
namespace {

bool SameBits(const MeshVertex& a, const MeshVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Meshes, SharedCornersDrawTheSameTrianglesInTheSameOrder) {
    struct Case {
        std::string what;
        std::vector<MeshVertex> triangles;
    };
    const Case cases[] = {
        {"tile cube", RoundedBox(Vec3(0.135f, 0.185f, 0.2f), Vec3(0.022f, 0.022f, 0.09f), 2, 1)},
        {"marker shell", RoundedBox(Vec3(0.147f, 0.197f, 0.2f), Vec3(0.03f, 0.03f, 0.09f), 2, 1)},
        {"frame plate", FlatQuad(0.29f, 0.39f)},
    };
    for (const Case& c : cases) {
        const IndexedMesh mesh = ShareCorners(c.triangles);
        ASSERT_EQ(mesh.indices.size(), c.triangles.size()) << c.what;
        for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
            ASSERT_LT(mesh.indices[i], mesh.vertices.size()) << c.what;
            ASSERT_TRUE(SameBits(mesh.vertices[mesh.indices[i]], c.triangles[i])) << c.what << ", corner " << i;
        }
        // Every distinct corner once.
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
            for (std::size_t j = i + 1; j < mesh.vertices.size(); ++j)
                ASSERT_FALSE(SameBits(mesh.vertices[i], mesh.vertices[j])) << c.what;
        EXPECT_LT(mesh.vertices.size(), c.triangles.size()) << c.what;
    }
}

TEST(Meshes, CornersAtTheSamePlaceStayApartWhereTheirPartDiffers) {
    // The border of the face picture: one place, face on one side, rim on the other.
    MeshVertex face{{0.1f, 0.1f, 0.2f}, {0, 0, 1}, {0.5f, 0.5f}, 0.0f};
    MeshVertex rim = face;
    rim.part = 1.0f;
    const IndexedMesh mesh = ShareCorners({face, rim, face});
    EXPECT_EQ(mesh.vertices.size(), 2u);
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 0}));
}

}  // namespace
}  // namespace twinpath
