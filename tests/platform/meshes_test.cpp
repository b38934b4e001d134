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

// Opaque cubes are drawn with their far side culled: every triangle of a
// box must turn the same way seen from outside, or its near faces vanish.
TEST(Meshes, EveryTriangleOfABoxTurnsTheSameWaySeenFromOutside) {
    const std::vector<MeshVertex> boxes[] = {
        RoundedBox(Vec3(0.135f, 0.185f, 0.2f), Vec3(0.022f, 0.022f, 0.09f), 2, 1),
        RoundedBox(Vec3(0.5f, 0.5f, 0.5f), Vec3(0.1f, 0.2f, 0.3f), 3, 2),
    };
    for (const auto& box : boxes) {
        ASSERT_EQ(box.size() % 3, 0u);
        int checked = 0;
        for (std::size_t t = 0; t < box.size(); t += 3) {
            const auto at = [&](std::size_t k) {
                const float* p = box[t + k].position;
                return Vec3(p[0], p[1], p[2]);
            };
            const Vec3 turn = glm::cross(at(1) - at(0), at(2) - at(0));
            if (glm::length(turn) < 1e-9f) continue;  // collapsed at a rounded corner
            const Vec3 outward = (at(0) + at(1) + at(2)) / 3.0f;
            EXPECT_GT(glm::dot(turn, outward), 0.0f) << "triangle " << t / 3;
            ++checked;
        }
        EXPECT_GT(checked, static_cast<int>(box.size() / 3 / 2));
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

// The tile cube is drawn part by part, each with its own program: every
// triangle must land in its part's run, in the order it had among that
// part's triangles, and none may be lost or doubled.
TEST(Meshes, GroupingByPartKeepsEachPartsTrianglesInTheirOrder) {
    const auto corner = [](float x, float part) { return MeshVertex{{x, 0, 0}, {0, 0, 1}, {0, 0}, part}; };
    struct Case {
        std::string what;
        std::vector<MeshVertex> triangles;
    };
    const Case cases[] = {
        {"tile cube", RoundedBox(Vec3(0.135f, 0.185f, 0.2f), Vec3(0.022f, 0.022f, 0.09f), 2, 1)},
        {"parts interleaved, the back first",
         {corner(1, 2), corner(2, 2), corner(3, 2), corner(4, 1), corner(5, 1), corner(6, 1), corner(7, 0),
          corner(8, 0), corner(9, 0), corner(1, 1), corner(2, 1), corner(3, 1)}},
        {"rim only", {corner(1, 1), corner(2, 1), corner(3, 1)}},
    };
    for (const Case& c : cases) {
        IndexedMesh mesh = ShareCorners(c.triangles);
        const IndexedMesh before = mesh;
        const std::vector<PartRange> ranges = GroupByPart(mesh);
        ASSERT_EQ(ranges.size(), 3u) << c.what;
        ASSERT_EQ(mesh.vertices.size(), before.vertices.size()) << c.what;
        ASSERT_EQ(mesh.indices.size(), before.indices.size()) << c.what;
        std::uint32_t next = 0;
        for (std::size_t part = 0; part < ranges.size(); ++part) {
            EXPECT_EQ(ranges[part].first, next) << c.what << ", part " << part;
            next += ranges[part].count;
            // The part's triangles, in their first order.
            std::vector<std::uint32_t> expected;
            for (std::size_t t = 0; t < before.indices.size(); t += 3)
                if (before.vertices[before.indices[t]].part == static_cast<float>(part))
                    expected.insert(expected.end(), before.indices.begin() + static_cast<std::ptrdiff_t>(t),
                                    before.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
            const std::vector<std::uint32_t> got(mesh.indices.begin() + ranges[part].first,
                                                 mesh.indices.begin() + ranges[part].first + ranges[part].count);
            EXPECT_EQ(got, expected) << c.what << ", part " << part;
        }
        EXPECT_EQ(next, mesh.indices.size()) << c.what;
    }
}

}  // namespace
}  // namespace twinpath
