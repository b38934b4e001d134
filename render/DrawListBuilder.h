#pragma once

// Turns what the engine holds as data into a draw list: the 3D scene
// through the main camera (cubes, frames, markers, sprites, lines,
// particles, depth-sorted where translucent) and then the UI canvases.
// The board is batched: every mesh kind is one instanced draw per picture,
// and UI quads in a row with one picture are one draw.

#include <map>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Math.h"
#include "engine/TextMesh.h"
#include "render/DrawList.h"
#include "render/PictureSource.h"

namespace twinpath {

class Engine;
class GameObject;
class Material;

class DrawListBuilder {
public:
    explicit DrawListBuilder(PictureSource& pictures) : pictures_(pictures) {}
    DrawListBuilder(const DrawListBuilder&) = delete;
    DrawListBuilder& operator=(const DrawListBuilder&) = delete;

    // Gathers what `engine` shows on a `width` x `height` screen into
    // `list`, which is emptied first.
    void Build(Engine& engine, int width, int height, DrawList& list);
    // The glyphs moved while the last list was gathered (it was gathered
    // again): a list from before draws them from the wrong places, even
    // where it equals the new one.
    bool glyphsMoved() const { return glyphsMoved_; }
    // Labels laid out anew since the builder started: a label whose look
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
        bool bold = false, wrap = false;
        float lineSpacing = 0, scale = 0;
        Vec2 size{0};
        long atlasGeneration = -1;
        std::vector<UIVertex> vertices;
    };
    struct Translucent {
        float depth;
        int kind;  // 0 instanced mesh group, 1 sprite, 2 line, 3 particles
        std::string key;
        GameObject* object;
    };

    void DrawInstances(Mesh mesh, const std::vector<MeshInstance>& list, PictureId picture, PictureId faces,
                       bool depthWrite);
    // Textured, coloured triangles (sprites, lines, particles, UI) in one draw.
    void DrawQuadBatch(const std::vector<QuadVertex>& vertices, PictureId picture, bool world);
    void DrawWorld(Engine& engine, const Vec3& cameraPos, const Vec3& cameraForward);
    void DrawUi(Engine& engine);
    // The size in pixels of a flat quad (corners in the world, along its
    // width first) that faces the camera squarely; zero otherwise. For such
    // a quad `seenMin`/`seenMax` become the texture coordinates of its part
    // on the screen (they stay 0 and 1 for any other).
    Vec2 FacingSizeOnScreen(const Vec3 corners[4], Vec2* seenMin = nullptr, Vec2* seenMax = nullptr) const;
    // The face array of the material's group and its layer in it.
    FaceLayer FacesFor(Engine& engine, const Material& material);
    GlyphAtlas& Glyphs();

    PictureSource& pictures_;
    GlyphAtlas* glyphs_ = nullptr;  // once a text has opened it
    DrawList* list_ = nullptr;      // the list being gathered
    bool glyphsMoved_ = false;
    std::map<const Text*, TextLayout> textLayouts_;
    long textLayoutsBuilt_ = 0;
    long textLayoutsScene_ = -1;  // the scene load the layouts belong to
};

}  // namespace twinpath
