#pragma once

// Text geometry: a label becomes one quad per character (line feeds
// included, as zero-width quads), laid out in reference pixels around the
// centre of the label's rectangle. Mesh modifiers on the label's object may
// then move the vertices before the backend draws them.

#include <array>
#include <string>
#include <vector>

#include "engine/Components.h"

namespace twinpath {

class GameObject;

// The vertices of a label: four corners per quad (bottom-left, top-left,
// top-right, bottom-right). The stream view holds six entries per quad,
// corners 0, 1, 2 and then 2, 3, 0.
class VertexHelper {
public:
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    void AddQuad(const std::array<UIVertex, 4>& quad);
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    void PopulateUIVertex(UIVertex& vertex, int index) const;
    void SetUIVertex(const UIVertex& vertex, int index);
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    void Clear() { vertices_.clear(); }

private:
    std::vector<UIVertex> vertices_;
};

// Where a glyph's quad lies relative to the pen on the baseline, in pixels
// of the requested size, and where its picture lies in the glyph atlas.
struct GlyphBox {
    float advance = 0;
    Vec2 min{0}, max{0};
    Vec2 uvMin{0}, uvMax{0};
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual GlyphBox Glyph(char32_t codepoint, int pixelSize, bool bold) = 0;
    virtual float Ascent(int pixelSize) = 0;
    virtual float LineHeight(int pixelSize) = 0;
};

// Code points of a UTF-8 text; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

// Lays out `text` inside a rectangle of `rectSize` reference pixels. A
// wrapping label breaks its lines at spaces, which then show nothing like a
// line feed, or before an ideograph; a word wider than the rectangle stays
// whole.
void BuildTextMesh(const Text& text, Vec2 rectSize, GlyphSource& glyphs, VertexHelper& out);

// Runs every mesh modifier attached to the object over the label's vertices.
void ApplyMeshModifiers(const GameObject& object, VertexHelper& vh);

}  // namespace twinpath
