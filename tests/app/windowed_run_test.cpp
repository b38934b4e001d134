// In a real X window the game draws through a context of its own (EGL on
// the window SDL made), whose swap keeps the frame's pixels, so a still
// board redraws only what changes straight onto the window. Whatever way
// the window goes, what it shows is what the offscreen driver draws.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/ImageFile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

class WindowedRunTest : public ::testing::Test {
protected:
    void TearDown() override { xServer.Stop(); }

    // A timed board left alone for a few seconds (its clock and time bar
    // change, the rest stays), shot at its last frame. Returns the log.
    std::string Shoot(const std::string& name, std::vector<std::string> env, const std::vector<std::string>& unset) {
        return Play(name,
                    {"--size", "540x960", "--start-scene", "MainGame", "--mode", "challenge", "--level", "5", "--frames",
                     "400", "--screenshot", (dir / (name + ".png")).string()},
                    std::move(env), unset);
    }

    // A run of the game with its own data folder; returns the log.
    std::string Play(const std::string& name, const std::vector<std::string>& args, std::vector<std::string> env,
                     const std::vector<std::string>& unset) {
        const fs::path data = dir / name;
        std::vector<std::string> argv = {TWINPATH_BINARY, "--data-dir", data.string(), "--mute", "--seed", "7"};
        argv.insert(argv.end(), args.begin(), args.end());
        env.push_back("SDL_AUDIODRIVER=dummy");
        // The OpenGL driver leaves allocations behind in modules it has
        // unloaded, which a leak checker cannot attribute (see .ci/run).
        env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
        const pid_t game = Spawn(argv, env, unset);
        EXPECT_GT(game, 0);
        const std::optional<int> status = WaitFor(game, std::chrono::seconds(120));
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << name << " run failed";
        return ReadAll(data / "twinpath.log");
    }

    RgbaImage Picture(const std::string& name) {
        RgbaImage picture;
        std::string error;
        EXPECT_TRUE(ReadPng((dir / (name + ".png")).string(), picture, error)) << name << ": " << error;
        return picture;
    }

    ScratchDir scratch{"windowed"};
    const fs::path dir = scratch.path;
    PrivateXServer xServer;
};

TEST_F(WindowedRunTest, TheWindowShowsWhatTheOffscreenDriverDraws) {
    if (!PrivateXServer::Installed()) GTEST_SKIP() << "no Xvfb here: the windowed run is not tried";
    const std::string display = xServer.Start();
    ASSERT_NE(display, "") << "Xvfb did not start";

    Shoot("offscreen", {"SDL_VIDEODRIVER=offscreen"}, {});
    const std::vector<std::string> windowed = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "SDL_VIDEO_X11_FORCE_EGL"};
    const std::string ours = Shoot("own-context", {"DISPLAY=" + display}, windowed);
    EXPECT_NE(ours.find("The window keeps its pixels across a swap"), std::string::npos) << ours;
    EXPECT_EQ(ours.find("SDL makes one"), std::string::npos) << ours;
    // SDL's GLX window, whose swap keeps nothing certain: partial redraws
    // start from a copy of the frame.
    const std::string glx =
        Shoot("glx", {"DISPLAY=" + display, "SDL_VIDEO_X11_FORCE_EGL=0"}, {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"});
    EXPECT_NE(glx.find("partial redraws start from a copy"), std::string::npos) << glx;

    const RgbaImage offscreen = Picture("offscreen");
    ASSERT_EQ(offscreen.width, 540);
    ASSERT_EQ(offscreen.height, 960);
    for (const char* name : {"own-context", "glx"}) {
        const RgbaImage window = Picture(name);
        ASSERT_EQ(window.width, offscreen.width) << name;
        ASSERT_EQ(window.height, offscreen.height) << name;
        EXPECT_TRUE(window.pixels == offscreen.pixels) << name << ": the window shows other pixels";
    }
}

// The title goes on a new window through the window system while the GL
// driver loads; the GL's first frame follows. Where the picture is not the
// window's size, or SDL makes the window with its context, the GL's frame
// is the first.
TEST_F(WindowedRunTest, TheTitleShowsBeforeTheGlIsUpWhereItFitsTheWindow) {
    if (!PrivateXServer::Installed()) GTEST_SKIP() << "no Xvfb here: the windowed run is not tried";
    const std::string display = xServer.Start();
    ASSERT_NE(display, "") << "Xvfb did not start";
    const std::vector<std::string> windowed = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "SDL_VIDEO_X11_FORCE_EGL"};
    struct Case {
        std::string name, size;
        std::vector<std::string> env;
        bool launchPicture;
    };
    const Case cases[] = {
        {"half-size", "540x960", {}, true},
        {"full-size", "1080x1920", {}, true},
        {"other-size", "700x1000", {}, false},
        {"sdl-glx", "540x960", {"SDL_VIDEO_X11_FORCE_EGL=0"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> env = c.env;
        env.push_back("DISPLAY=" + display);
        const std::string log = Play(c.name, {"--size", c.size, "--frames", "3"}, env, windowed);
        const std::size_t first = log.find("First frame presented");
        ASSERT_NE(first, std::string::npos) << c.name << "\n" << log;
        const std::size_t launch = log.find(": the title, put on the window while the GL starts");
        const std::size_t gl = log.find("First GL frame presented");
        if (c.launchPicture) {
            EXPECT_LT(first, launch) << c.name << "\n" << log;
            EXPECT_LT(launch, gl) << c.name << ": the GL's frame came first\n" << log;
            EXPECT_NE(gl, std::string::npos) << c.name << "\n" << log;
        } else {
            EXPECT_EQ(launch, std::string::npos) << c.name << "\n" << log;
            EXPECT_EQ(gl, std::string::npos) << c.name << "\n" << log;
        }
    }
}

}  // namespace
}  // namespace twinpath
