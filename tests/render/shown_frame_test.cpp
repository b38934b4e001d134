// What a new draw list changes over the one on screen, from lists made by
// hand: the rectangles of the cubes that changed, or nothing certain where
// the list cannot be trusted to draw the rest as before.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "render/ShownFrame.h"

namespace twinpath {
namespace {

// A row of ten cubes across a 540 x 960 screen, seen flat (clip space is
// the world), each cube a box of 0.1 x 0.1.
DrawList Row() {
    DrawList list;
    list.width = 540, list.height = 960;
    list.hasWorld = true;
    for (int i = 0; i < 10; ++i) {
        MeshInstance inst{};
        const Mat4 m = glm::translate(Mat4(1), Vec3(-0.9f + 0.2f * static_cast<float>(i), 0, 0.5f));
        for (int k = 0; k < 16; ++k) inst.model[k] = (&m[0][0])[k];
        inst.color[0] = inst.color[1] = inst.color[2] = inst.color[3] = 1;
        inst.layer = static_cast<float>(i);
        list.instances.push_back(inst);
    }
    DrawItem cubes;
    cubes.mesh = Mesh::Cube;
    cubes.picture = 1;
    cubes.faces = 2;
    cubes.count = 10;
    cubes.depthWrite = true;
    list.items.push_back(cubes);
    return list;
}

TEST(ShownFrame, ChangedCubesGiveTheirRectanglesOrTheWholeScreen) {
    struct Case {
        std::string what;
        std::function<void(DrawList&)> change;
        bool inPart;
        int rectangles;
    };
    const Case cases[] = {
        {"one cube shows another face", [](DrawList& l) { l.instances[3].layer = 7; }, true, 1},
        {"the first and last cubes go",
         [](DrawList& l) {
             l.instances.erase(l.instances.begin() + 9);
             l.instances.erase(l.instances.begin());
             l.items[0].count = 8;
         },
         true, 2},
        {"the cubes split over two draws of one look",
         [](DrawList& l) {
             l.items[0].count = 5;
             DrawItem rest = l.items[0];
             rest.first = 5;
             l.items.push_back(rest);
         },
         false, 0},
        {"a cube's matrix is not a number", [](DrawList& l) { l.instances[4].model[12] = std::nanf(""); }, false, 0},
        {"a draw reaches past the instances", [](DrawList& l) { l.items[0].count = 11; }, false, 0},
        {"the background changes", [](DrawList& l) { l.clear = Color(1, 0, 0, 1); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownFrame shown;
        shown.SetModelBounds(Mesh::Cube, Vec3(-0.05f), Vec3(0.05f));
        DrawList before = Row();
        shown.Show(before);
        DrawList now = Row();
        c.change(now);
        ASSERT_TRUE(shown.Differs(now));
        RedrawRegions regions;
        ASSERT_EQ(shown.ChangedRegions(now, regions), c.inPart);
        if (!c.inPart) continue;
        EXPECT_EQ(regions.size(), c.rectangles);
        // A cube spans 0.1 of clip space: 27 x 48 pixels and the margins.
        for (const ScreenRegion& r : regions) EXPECT_LE(r.area(), 32L * 53) << r.x << "," << r.y;
    }
}

}  // namespace
}  // namespace twinpath
