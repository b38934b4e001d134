// A frame drawn in part clears its rectangles by drawing the clear colour
// on the far plane: where the clear colour shows, and where cubes stood in
// the frame before, it leaves exactly the pixels a whole frame's glClear
// leaves.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/GlSubmit.h"
#include "platform/sdl/GlTextures.h"
#include "tests/support/OffscreenWindow.h"

namespace twinpath {
namespace {

// One cube seen from in front, at `x` across the view, over the clear colour.
DrawList OneCube(Color clear, float x, int width, int height) {
    DrawList list;
    list.width = width;
    list.height = height;
    list.clear = clear;
    list.hasWorld = true;
    list.worldViewProj = glm::perspective(glm::radians(40.0f), static_cast<float>(width) / height, 0.5f, 50.0f) *
                         glm::lookAt(Vec3(0, 0, -4), Vec3(0, 0, 0), Vec3(0, 1, 0));
    MeshInstance cube{};
    const Mat4 model = glm::translate(Mat4(1.0f), Vec3(x, 0, 0));
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) cube.model[c * 4 + r] = model[c][r];
    cube.color[0] = cube.color[1] = cube.color[2] = cube.color[3] = 1.0f;
    cube.layer = -1;
    list.instances.push_back(cube);
    DrawItem item;
    item.mesh = Mesh::Cube;
    item.count = 1;
    item.depthWrite = true;
    list.items.push_back(item);
    return list;
}

std::vector<std::uint8_t> Pixels(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST(GlSubmitClearTest, ARectangleClearedByDrawingMatchesAWholeClear) {
    Log log;
    log.SetQuiet(true);
    std::string error;
    constexpr int kWidth = 160, kHeight = 240;
    auto window = OpenOffscreenWindow(log, error, false, kWidth, kHeight);
    if (!window) GTEST_SKIP() << "no OpenGL context here: " << error;
    GlSubmit submit(log);
    ASSERT_TRUE(submit.Init(error)) << error;
    // The plain white picture, as the texture cache makes it.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    GLuint whiteTexture = 0;
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SamplePicture(GL_TEXTURE_2D, 0);
    submit.SetWhitePicture(whiteTexture);
    ASSERT_TRUE(submit.BuildMeshPrograms());
    submit.SetWindowKeepsPixels(false);  // partial frames go over a copy, which the test can read back
    // Clear colours whose channels fall between two levels, at a level and
    // at both ends.
    const Color clears[] = {{0.0f, 0.0f, 0.0f, 1}, {1.0f, 1.0f, 1.0f, 1}, {0.1f, 0.35f, 0.6f, 1},
                            {0.502f, 0.498f, 0.2f, 1}, {0.0039f, 0.9961f, 0.75f, 1}};
    for (const Color& clear : clears) {
        SCOPED_TRACE("clear " + std::to_string(clear.r) + " " + std::to_string(clear.g) + " " + std::to_string(clear.b));
        const DrawList before = OneCube(clear, -0.6f, kWidth, kHeight), after = OneCube(clear, 0.6f, kWidth, kHeight);
        submit.Submit(after, true, {});
        const std::vector<std::uint8_t> whole = Pixels(kWidth, kHeight);
        // The cube stood left of the middle and moves right: the rectangle
        // over the whole view is cleared and drawn again by drawing.
        submit.Submit(before, true, {});
        submit.Submit(before, false, {});  // the copy takes the frame
        RedrawRegions everything;
        everything.Add({0, 0, kWidth, kHeight});
        submit.Submit(after, false, everything);
        ASSERT_GT(submit.partialRedraws(), 0);
        const std::vector<std::uint8_t> inPart = Pixels(kWidth, kHeight);
        long differing = 0;
        for (std::size_t k = 0; k < whole.size(); k += 4)
            if (whole[k] != inPart[k] || whole[k + 1] != inPart[k + 1] || whole[k + 2] != inPart[k + 2]) ++differing;
        EXPECT_EQ(differing, 0);
        // The clear colour shows in the corners, the cube elsewhere.
        long cube = 0;
        for (std::size_t k = 0; k < whole.size(); k += 4)
            if (whole[k] != whole[0] || whole[k + 1] != whole[1] || whole[k + 2] != whole[2]) ++cube;
        EXPECT_GT(cube, 500);
        EXPECT_LT(cube, kWidth * kHeight / 2);
    }
}

// A partial frame of several rectangles waits between them only on a GL
// that bins on the CPU, as told by its renderer name: a GPU would stall.
TEST(GlSubmitClearTest, OnlyASoftwareRendererCountsAsRasterizingOnTheCpu) {
    const struct {
        const char* renderer;
        bool onCpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
        {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Mali-G78", false},
        {"Adreno (TM) 640", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(GlSubmit::RasterizesOnCpu(c.renderer), c.onCpu) << c.renderer;
}

}  // namespace
}  // namespace twinpath
