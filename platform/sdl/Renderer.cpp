#include "platform/sdl/Renderer.h"

#include "engine/Engine.h"
#include "platform/sdl/PictureAhead.h"

namespace twinpath {

Renderer::Renderer(Log& log, std::string assetDir, GlyphAtlasMaker glyphs)
    : submit_(log),
      textures_(log, std::move(assetDir), [this] { submit_.LetGoOfFreedPictures(textures_.white()); },
                std::move(glyphs)) {}

bool Renderer::Init(std::string& error) {
    if (!submit_.Init(error)) return false;
    // What a changed model covers on screen comes from the triangles the
    // GL draws for it.
    for (Mesh mesh : {Mesh::Cube, Mesh::Marker, Mesh::Frame, Mesh::Quad}) {
        Vec3 lo, hi;
        if (submit_.ModelBounds(mesh, lo, hi)) shown_.SetModelBounds(mesh, lo, hi);
    }
    textures_.Init();
    submit_.SetWhitePicture(textures_.white());
    return true;
}

void Renderer::TakePictureAhead(const std::string& image, std::unique_ptr<PictureAhead> ahead) {
    textures_.TakePictureAhead(image, std::move(ahead));
}

void Renderer::Draw(Engine& engine, int width, int height) {
    Prepare(engine, width, height);
    Submit(true);
}

bool Renderer::Prepare(Engine& engine, int width, int height) {
    const bool sceneStarting = engine.sceneLoads() != sceneLoads_;
    textures_.BeginFrame(sceneStarting);
    builder_.Build(engine, width, height, list_);
    drawCalls_ = boardDrawCalls_ = 0;
    for (const DrawItem& d : list_.items) {
        const int draws = submit_.DrawsOf(d.mesh);
        drawCalls_ += draws;
        if (d.mesh != Mesh::Triangles) boardDrawCalls_ += draws;
    }
    if (sceneStarting) {
        sceneLoads_ = engine.sceneLoads();
        textures_.ReleaseUnused();
    }
    textures_.FlushGlyphs();
    // A texture name that now shows another picture, or glyphs that moved,
    // leave the screen unlike the list it was drawn from.
    if (builder_.glyphsMoved() || textures_.changes() != picturesChangedShown_) shown_.Forget();
    const bool changed = shown_.Differs(list_);
    changed_.Clear();
    wholeFrame_ = changed && !(submit_.CanDrawInPart() && shown_.ChangedRegions(list_, changed_));
    // A list whose changes all lie off the screen (a cube flown past its
    // edge) puts the same pixels there as the one shown: nothing to draw or
    // swap. The screen keeps the list it was drawn from, which the next one
    // is held against.
    return changed && (wholeFrame_ || !changed_.empty());
}

void Renderer::Submit(bool redrawAll) {
    if (redrawAll || wholeFrame_) {
        submit_.Submit(list_, true, changed_);
    } else {
        shown_.CutTo(list_, changed_, cuts_);
        submit_.Submit(list_, false, changed_, cuts_);
    }
    shown_.Show(list_);
    picturesChangedShown_ = textures_.changes();
}

}  // namespace twinpath
