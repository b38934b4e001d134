#pragma once

// Draws what the engine holds as data, in three steps kept apart: the
// frame is gathered into a draw list (render/DrawListBuilder, no GL), with
// its pictures from the texture cache, and the list is submitted to the GL
// (GlSubmit). A list equal to the one on screen would put the same picture
// there, so the frame loop can skip drawing and swapping it. A list that
// differs from it in a few places (a ticking clock, a cube picked or taken
// off) redraws just those pixels over the last frame.

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/GlSubmit.h"
#include "platform/sdl/TextureCache.h"
#include "render/DrawList.h"
#include "render/DrawListBuilder.h"
#include "render/RedrawRegion.h"
#include "render/ShownFrame.h"

namespace twinpath {

class Engine;
class Log;
class PictureAhead;

class Renderer {
public:
    Renderer(Log& log, std::string assetDir, GlyphAtlasMaker glyphs);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(std::string& error);
    // Builds the cubes' shader programs, unless built (or failed) already:
    // the first frame with cubes does, or a backend ahead of that (the
    // browser's, after its first frame). False when they cannot be.
    bool BuildMeshPrograms() { return submit_.BuildMeshPrograms(); }
    // Gathers and submits one frame.
    void Draw(Engine& engine, int width, int height);
    // Gathers the frame; true when it would change a pixel of the last
    // submitted one.
    bool Prepare(Engine& engine, int width, int height);
    // Draws the gathered frame: only what changed when that is a small part
    // of the screen, unless `redrawAll`.
    void Submit(bool redrawAll = false);
    // The picture `image` comes from `ahead` (decoded while the window
    // opened) the first time it is drawn. Drawn at its own size or at exactly
    // half of it, it goes up at that size without mipmaps.
    void TakePictureAhead(const std::string& image, std::unique_ptr<PictureAhead> ahead);
    // Texts from the glyphs baked into `folder` in place of the fonts.

    // GL draws of the last gathered frame, in all and for the board's models.
    int drawCalls() const { return drawCalls_; }
    int boardDrawCalls() const { return boardDrawCalls_; }
    // Frames drawn in part over the frame before, and the pixels the last
    // of them drew.
    long partialRedraws() const { return submit_.partialRedraws(); }
    const ScreenRegion& lastRedrawRegion() const { return submit_.lastRedrawRegion(); }
    const RedrawRegions& lastRedrawRegions() const { return submit_.lastRedrawRegions(); }
    // The window's buffer keeps the last frame across a swap (so partial
    // redraws need no copy of their own), or has lost it (back from the
    // background, where the system may have taken the surface).
    void SetWindowKeepsPixels(bool keeps) { submit_.SetWindowKeepsPixels(keeps); }
    void ForgetWindowPixels() { submit_.ForgetWindowPixels(); }
    bool windowKeepsPixels() const { return submit_.windowKeepsPixels(); }
    // Whether a copy of the frame (a whole screen of pixels) is held.
    bool holdsFrameCopy() const { return submit_.holdsFrameCopy(); }
    // Image keys of the pictures held in textures (face arrays by group).
    std::vector<std::string> loadedPictures() const { return textures_.loadedPictures(); }
    // Frees the pictures the last gathered frame did not draw (after a scene
    // load: the old scene's, unless an object that outlives scenes still
    // shows them). They load again when a frame needs them.
    void ReleaseUnused() { textures_.ReleaseUnused(); }
    // Labels laid out anew since the renderer started: a label whose look
    // has not changed keeps its glyph quads from the frame before.
    long textLayoutsBuilt() const { return builder_.textLayoutsBuilt(); }

private:
    GlSubmit submit_;
    TextureCache textures_;
    DrawListBuilder builder_{textures_};
    DrawList list_;  // the frame being gathered
    ShownFrame shown_;
    long picturesChangedShown_ = 0;  // the texture cache's changes() when the list on screen went up
    int drawCalls_ = 0, boardDrawCalls_ = 0;
    long sceneLoads_ = -1;
    bool wholeFrame_ = true;  // what Prepare found for the gathered list
    RedrawRegions changed_;
    std::vector<DrawList> cuts_;  // what of the list draws in each changed region
};

}  // namespace twinpath
