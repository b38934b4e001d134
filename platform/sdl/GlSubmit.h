#pragma once

// Draws a draw list with the GL (OpenGL 3.3 core or ES 3.0, the same
// shader bodies on both): the models it instances, the programs that shade
// them, and frames drawn in part over the last one, either straight onto
// the window where its swap keeps the pixels or over a copy of the frame.
// No SDL: a WebGL 2 build compiles it as it is.

#include <string>
#include <vector>

#include "platform/sdl/FrameCopy.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/Meshes.h"
#include "render/DrawList.h"
#include "render/RedrawRegion.h"

namespace twinpath {

class Log;

class GlSubmit {
public:
    explicit GlSubmit(Log& log) : log_(log), copy_(log) {}
    ~GlSubmit();
    GlSubmit(const GlSubmit&) = delete;
    GlSubmit& operator=(const GlSubmit&) = delete;

    // The program of flat pictures and the models, on the current context;
    // false (with `error` set) when the program does not build.
    bool Init(std::string& error);
    // The plain white picture (the texture cache's) that plain colours are
    // drawn with; partial frames clear with it.
    void SetWhitePicture(GLuint white) { white_ = white; }
    // Builds the cubes' shader programs, unless built (or failed) already:
    // the first frame with cubes does, or a backend ahead of that (the
    // browser's, after its first frame). False when they cannot be.
    bool BuildMeshPrograms();
    // Draws `list` whole when `whole`; else, where the last frame is kept
    // (in the window or in the copy), only the `changed` pixels over it,
    // each region from its own cut of the list where `cuts` holds one per
    // region (what of the list draws there), else from the whole list.
    void Submit(const DrawList& list, bool whole, const RedrawRegions& changed,
                const std::vector<DrawList>& cuts = {});
    // Whether a frame can be drawn in part at all: the window keeps its
    // pixels, or a copy of the frame could be made.
    bool CanDrawInPart() const { return windowKeepsPixels_ || !copy_.failed(); }
    // The GL draws one item of `mesh` takes (one per part of the model).
    int DrawsOf(Mesh mesh) const;
    // The box in the model's own space round every triangle drawn for
    // `mesh`; false for the list's own triangles, or before Init.
    bool ModelBounds(Mesh mesh, Vec3& lo, Vec3& hi) const;
    // A software GL keeps the pictures its last draw sampled until a later
    // draw samples others: one draw of nothing (sampling `white`) lets
    // freed ones go now, before the next scene's pictures are loaded.
    void LetGoOfFreedPictures(GLuint white);

    // Frames drawn in part over the frame before, and the pixels the last
    // of them drew (the box round them, and the rectangles themselves).
    long partialRedraws() const { return partialRedraws_; }
    const ScreenRegion& lastRedrawRegion() const { return lastRedrawRegion_; }
    const RedrawRegions& lastRedrawRegions() const { return lastRedrawRegions_; }
    // The window's buffer keeps the last frame across a swap (so partial
    // redraws need no copy of their own), or has lost it (back from the
    // background, where the system may have taken the surface).
    void SetWindowKeepsPixels(bool keeps) { windowKeepsPixels_ = keeps; lastFrameKept_ = false; }
    void ForgetWindowPixels() { lastFrameKept_ = false; }
    bool windowKeepsPixels() const { return windowKeepsPixels_; }
    bool holdsFrameCopy() const { return copy_.held(); }
    // Whether the GL named `renderer` (its GL_RENDERER) rasterizes on the
    // CPU: a software one, which bins every triangle of a frame in memory.
    static bool RasterizesOnCpu(const std::string& renderer);

private:
    // Mesh programs: the tile cube's face, rim and back, and pictures on
    // models (flat ones and the marker shell: one program fewer to hold).
    enum MeshShader { kCubeFace, kCubeRim, kCubeBack, kPicture, kMeshShaders };
    struct Model {
        GLuint vao = 0, vbo = 0, indices = 0, instances = 0;
        struct Part {
            GLsizei first = 0, count = 0;  // indices
            MeshShader shader = kPicture;
        };
        std::vector<Part> parts;  // drawn in this order, one draw each
        Vec3 lo{0}, hi{0};  // round its triangles, in its own space
    };
    static constexpr int kModels = static_cast<int>(Mesh::Quad) + 1;  // indexed by Mesh

    // One shader draws the triangles as they come; three draw the face, rim
    // and back parts, each with its own.
    static Model MakeModel(const std::vector<MeshVertex>& triangles, const std::vector<MeshShader>& shaders);
    // `inPart`: drawn within the scissor of a partial redraw.
    void Draw(const DrawList& list, bool inPart = false);
    // Clears colour and depth within the scissor by drawing them: the
    // software GL draws a scissored glClear as a quad of its own, with
    // shaders it compiles and keeps for that alone.
    void ClearByDrawing(const DrawList& list);
    // `count` corners of flat triangles with `picture`, by the quad program
    // as it is set up.
    void DrawFlatTriangles(const QuadVertex* corners, GLsizei count, GLuint picture);
    // The copy of the frame at this size; false where none can be made.
    bool FrameCopyReady(int width, int height);
    // Frees the copy of the frame (a screen without cubes needs none).
    void ReleaseFrameCopy();

    Log& log_;
    GLuint meshPrograms_[kMeshShaders] = {};
    bool meshProgramsTried_ = false;
    GLuint quadProgram_ = 0;
    GLint meshViewProj_[kMeshShaders] = {-1, -1, -1, -1};
    GLint quadMvp_ = -1;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint white_ = 0;  // the plain white picture: the quad program's plain colour
    Model models_[kModels];
    FrameCopy copy_;
    // The window's buffer keeps its pixels across a swap: no copy needed.
    bool windowKeepsPixels_ = false;
    bool rasterizesOnCpu_ = false;
    // The copy (or the window's own buffer) holds the last frame submitted.
    bool lastFrameKept_ = false;
    long partialRedraws_ = 0;
    ScreenRegion lastRedrawRegion_;
    RedrawRegions lastRedrawRegions_;
};

}  // namespace twinpath
