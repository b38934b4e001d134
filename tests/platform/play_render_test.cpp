// The play screen as the real renderer draws it: the HUD over a game, the
// win panel and the game-over panel each show where a player looks for them.
// RENDER_DEBUG=1 keeps the pictures in /tmp/play-*.png.

#include <cstdlib>
#include <memory>

#include "platform/sdl/SdlBackend.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

class PlayRenderTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        std::string error;
        backend = OpenOffscreenWindow(log, error);
        if (!backend) GTEST_SKIP() << "no OpenGL context here: " << error;
    }
    std::vector<std::uint8_t> Draw(const std::string& name) {
        backend->DrawOnce(engine);
        std::vector<std::uint8_t> frame = backend->Capture();
        if (getenv("RENDER_DEBUG")) backend->SaveScreenshot(engine, "/tmp/play-" + name + ".png");
        return frame;
    }
    // Mean colour of a screen rectangle (bottom-left origin).
    Vec3 MeanColour(const std::vector<std::uint8_t>& f, const RectTransform::Rect& r) {
        const int w = backend->frameWidth(), h = backend->frameHeight();
        Vec3 sum(0);
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.min.y + r.size.y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.min.x + r.size.x); ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
                sum += Vec3(f[i], f[i + 1], f[i + 2]);
                ++n;
            }
        return n ? sum / static_cast<float>(n) : sum;
    }
    RectTransform::Rect RectOf(const char* path) {
        return Need<RectTransform>(engine.scene().Find(path)).ScreenRect();
    }
    std::unique_ptr<SdlBackend> backend;
};

TEST_F(PlayRenderTest, HudAndEndPanelsShow) {
    StartGame(1, 0);
    const std::vector<std::uint8_t> playing = Draw("hud");
    // The buttons are drawn (not the plain background) and the panels hidden.
    const RectTransform::Rect again = RectOf(HudPath::Final9PbAgain);
    ASSERT_TRUE(ClearBoard());
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 10201; }, 30));
    const std::vector<std::uint8_t> won = Draw("final");
    EXPECT_GT(glm::distance(MeanColour(playing, again), MeanColour(won, again)), 20.0f);

    StartGame(1, 0);
    PlayStatus::DefMaxRunTime = 0;
    ASSERT_TRUE(RunUntil([&] { return play->view().RunStep == 20002; }, 3));
    const std::vector<std::uint8_t> lost = Draw("gameover");
    const RectTransform::Rect retry = RectOf(HudPath::OverPbAgain);
    EXPECT_GT(glm::distance(MeanColour(playing, retry), MeanColour(lost, retry)), 20.0f);

    StartGame(0, 3);
    Draw("difficulty");
}

TEST_F(PlayRenderTest, HudLabelsAreLaidOutOnlyWhenTheyChange) {
    StartGame(0, 0);
    RunUntil([&] { return play->view().StartRunFlag; }, 6);
    Draw("labels");
    // Frames in which no label changes lay none out again.
    const long before = backend->textLayoutsBuilt();
    for (int i = 0; i < 5; ++i) {
        engine.Frame(0.0f);  // nothing advances, the clock text stays
        backend->DrawOnce(engine);
    }
    EXPECT_EQ(backend->textLayoutsBuilt(), before);
    // One changed label is laid out once, and only it.
    auto* message = engine.scene().Find(HudPath::MessText)->GetComponent<Text>();
    PlayStatus::MessTextString = "Look here";
    engine.Frame(0.0f);
    backend->DrawOnce(engine);
    EXPECT_EQ(message->text, "Look here");
    EXPECT_EQ(backend->textLayoutsBuilt(), before + 1);
    backend->DrawOnce(engine);
    EXPECT_EQ(backend->textLayoutsBuilt(), before + 1);
}

}  // namespace
}  // namespace twinpath
