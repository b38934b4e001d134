#pragma once

// Draws what the engine holds as data: the 3D scene through the main camera
// (cubes, frames, markers, sprites, lines, particles, depth-sorted where
// translucent) and then the UI canvases. The board is batched: every mesh
// kind is one instanced draw per texture.
//
// A frame is first gathered into a draw list (no drawing), then submitted.
// A list equal to the one last submitted would put the same picture on
// screen, so the frame loop can skip drawing and swapping it. A list that
// differs from it only in a few UI pixels (a ticking clock) puts the last
// frame back from an offscreen copy and redraws just those pixels.

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Math.h"
#include "engine/TextMesh.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/Meshes.h"
#include "render/RedrawRegion.h"

namespace twinpath {

class Engine;
class GameObject;
class Log;
class Material;
class PictureAhead;
struct RgbaImage;

class Renderer {
public:
    Renderer(Log& log, std::string assetDir);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(std::string& error);
    // Builds the cubes' shader programs, unless built (or failed) already:
    // they are not needed for the first frame. False when they cannot be.
    bool BuildMeshPrograms();
    // Gathers and submits one frame.
    void Draw(Engine& engine, int width, int height);
    // Gathers the frame; true when it differs from the last submitted one.
    bool Prepare(Engine& engine, int width, int height);
    // Draws the gathered frame: only what changed when that is a small part
    // of the screen, unless `redrawAll`.
    void Submit(bool redrawAll = false);
    // The picture `image` comes from `ahead` (decoded while the window
    // opened) the first time it is drawn. Drawn at its own size or at exactly
    // half of it, it goes up at that size without mipmaps.
    void TakePictureAhead(const std::string& image, std::unique_ptr<PictureAhead> ahead);

    int drawCalls() const { return drawCalls_; }
    // Frames drawn in part over the copy of the frame before, and the
    // pixels the last of them drew.
    long partialRedraws() const { return partialRedraws_; }
    const ScreenRegion& lastRedrawRegion() const { return lastRedrawRegion_; }
    // The window's buffer keeps the last frame across a swap (so partial
    // redraws need no copy of their own), or has lost it (back from the
    // background, where the system may have taken the surface).
    void SetWindowKeepsPixels(bool keeps) { windowKeepsPixels_ = keeps; lastFrameKept_ = false; }
    void ForgetWindowPixels() { lastFrameKept_ = false; }
    bool windowKeepsPixels() const { return windowKeepsPixels_; }
    // Whether a copy of the frame (a whole screen of pixels) is held.
    bool holdsFrameCopy() const { return copyFramebuffer_ != 0; }
    // Image keys of the pictures held in textures (face arrays by group).
    std::vector<std::string> loadedPictures() const;
    int boardDrawCalls() const { return boardDrawCalls_; }
    // Frees the pictures the last gathered frame did not draw (after a scene
    // load: the old scene's, unless an object that outlives scenes still
    // shows them). They load again when a frame needs them.
    void ReleaseUnused();
    // Labels laid out anew since the renderer started: a label whose look
    // has not changed keeps its glyph quads from the frame before.
    long textLayoutsBuilt() const { return textLayoutsBuilt_; }

private:
    // The glyph quads of one label, before its mesh modifiers, with what
    // they were laid out from.
    struct TextLayout {
        std::string text;
        int fontSize = 0;
        Color color;
        int alignment = 0;
        bool bold = false;
        float lineSpacing = 0, scale = 0;
        Vec2 size{0};
        long atlasGeneration = -1;
        std::vector<UIVertex> vertices;
    };
    // Mesh programs: the tile cube's face, rim and back, the marker shell
    // and flat pictures.
    enum MeshShader { kCubeFace, kCubeRim, kCubeBack, kMarkerShell, kFlatPicture, kMeshShaders };
    struct Model {
        GLuint vao = 0, vbo = 0, indices = 0, instances = 0;
        struct Part {
            GLsizei first = 0, count = 0;  // indices
            MeshShader shader = kFlatPicture;
        };
        std::vector<Part> parts;  // drawn in this order, one draw each
    };
    struct FaceArray {
        GLuint texture = 0;
        std::map<std::string, int> layers;
        long usedIn = 0;  // the last frame that drew it
    };
    struct Picture {
        GLuint id = 0;
        long usedIn = 0;
        // The texture's size: the file's, halved `halvings` times when it
        // is only ever drawn that small.
        int width = 0, height = 0, halvings = 0;
        bool mipmapped = false;
    };
    struct Instance {
        float model[16];
        float color[4];
        float layer;
        bool operator==(const Instance&) const = default;
    };
    struct QuadVertex {
        float x, y, z, u, v, r, g, b, a;
        bool operator==(const QuadVertex&) const = default;
    };
    // One draw of the list: instances of a model, or textured triangles.
    struct Command {
        const Model* model = nullptr;  // null: triangles from `quads`
        GLuint texture = 0, faces = 0;
        std::size_t first = 0, count = 0;
        bool world = true;  // world view-projection and depth test, else UI
        bool depthWrite = false;
        bool operator==(const Command&) const = default;
    };
    struct DrawList {
        int width = 0, height = 0;
        Color clear{0, 0, 0, 1};
        bool hasWorld = false;
        Mat4 worldViewProj{1}, uiProjection{1};
        std::vector<Command> commands;
        std::vector<Instance> instances;
        std::vector<QuadVertex> quads;
        void Clear();
        bool operator==(const DrawList&) const = default;
    };
    struct Translucent {
        float depth;
        int kind;  // 0 instanced mesh group, 1 sprite, 2 line, 3 particles
        std::string key;
        GameObject* object;
    };

    // One shader draws the triangles as they come; three draw the face, rim
    // and back parts, each with its own.
    Model MakeModel(const std::vector<MeshVertex>& triangles, const std::vector<MeshShader>& shaders);
    // The picture's texture. `drawnSize` is its size on screen in pixels
    // (zero when unknown, as in the 3D scene): a picture drawn smaller than
    // its file is held at the exactly halved size it is drawn from, and
    // without mipmap levels while it is never drawn smaller than that.
    GLuint Texture(const std::string& image, Vec2 drawnSize = Vec2(0));
    // The size in pixels of a flat quad (corners in the world, along its
    // width first) that faces the camera squarely; zero otherwise.
    Vec2 FacingSizeOnScreen(const Vec3 corners[4]) const;
    // Loads a picture for `drawn` (positive sides, zero when unknown), held
    // at most `maxHalvings` times halved, with mipmap levels when it is drawn
    // smaller than it is held or `mipmapped` asks for them; into the texture
    // `into` when given.
    GLuint LoadTexture(const std::string& image, Vec2 drawn, int maxHalvings, bool mipmapped, GLuint into = 0);
    // Before the first picture a new scene loads: frees what no draw of
    // this frame has asked for yet, so the old scene's pictures and the new
    // ones are not held at once (one that a lasting object still shows
    // comes back from its file).
    void ReleaseBeforeLoading();
    // The picture taken ahead for `image` as a texture without mipmap
    // levels, or 0 when there is none or it is not drawn at its size or
    // exactly half of it (it is then read from its file as usual).
    GLuint PlainTextureAhead(const std::string& image, Vec2 drawn);
    // The texture array of the material's group and its layer in it; null
    // (layer -1) for a material outside any group.
    FaceArray* FacesFor(Engine& engine, const Material& material, int& layer);
    void DrawInstances(const Model& model, const std::vector<Instance>& list, GLuint texture, GLuint faces,
                       bool depthWrite);
    void DrawWorld(Engine& engine, const Vec3& cameraPos, const Vec3& cameraForward);
    // Textured, coloured triangles (sprites, lines, particles, UI) in one draw.
    void DrawQuadBatch(const std::vector<QuadVertex>& vertices, GLuint texture, bool world);
    void DrawUi(Engine& engine);
    // What the new list changes on screen; false when it has to be drawn
    // whole (its 3D layer, size or textures changed).
    bool FindChangedRegion(ScreenRegion& region);
    // The UI triangles of a list, in drawing order.
    static std::vector<DrawnCorner> UiCorners(const DrawList& list);
    // The offscreen copy of the window at this size; false where the GL
    // cannot make one (every frame is then drawn whole).
    bool FrameCopyReady(int width, int height);
    void DrawCommands(const DrawList& list);
    // Copies a region of the frame between the window and its copy.
    void CopyFrame(bool toWindow, const ScreenRegion& region);
    // Frees the copy of the frame (a screen without cubes needs none).
    void ReleaseFrameCopy();
    static bool HasMeshes(const DrawList& list);
    FontAtlas& Fonts();
    // A software GL keeps the pictures its last draw sampled until a later
    // draw samples others: one draw of nothing lets freed ones go now,
    // before the next scene's pictures are loaded beside them.
    void LetGoOfFreedPictures();

    Log& log_;
    std::string assetDir_;
    GLuint meshPrograms_[kMeshShaders] = {};
    bool meshProgramsTried_ = false;
    GLuint quadProgram_ = 0;
    GLint meshViewProj_[kMeshShaders] = {-1, -1, -1, -1, -1};
    GLint quadMvp_ = -1;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    std::map<std::string, Model> models_;
    std::map<std::string, Picture> textures_;
    std::map<std::string, FaceArray> faceArrays_;
    std::map<std::string, std::unique_ptr<PictureAhead>> picturesAhead_;
    GLuint white_ = 0, clear_ = 0;
    std::unique_ptr<FontAtlas> fonts_;
    int drawCalls_ = 0, boardDrawCalls_ = 0;
    DrawList list_;       // the frame being gathered
    DrawList submitted_;  // the frame on screen
    bool anySubmitted_ = false;
    long frame_ = 0;  // frames gathered
    long sceneLoads_ = -1;
    bool sceneStarting_ = false;  // this frame is the first of a new scene
    std::map<const Text*, TextLayout> textLayouts_;
    long textLayoutsBuilt_ = 0;
    long textLayoutsScene_ = -1;  // the scene load the layouts belong to
    // The offscreen copy of the last frame shown, in the window's pixels.
    GLuint copyFramebuffer_ = 0, copyColor_ = 0;
    int copyWidth_ = 0, copyHeight_ = 0;
    bool copyFailed_ = false;
    // The window's buffer keeps its pixels across a swap: no copy needed.
    bool windowKeepsPixels_ = false;
    // The copy (or the window's own buffer) holds the last frame submitted.
    bool lastFrameKept_ = false;
    std::vector<DrawnCorner> submittedCorners_;
    bool wholeFrame_ = true;  // what Prepare found for the gathered list
    ScreenRegion changed_;
    long partialRedraws_ = 0;
    ScreenRegion lastRedrawRegion_;
};

}  // namespace twinpath
