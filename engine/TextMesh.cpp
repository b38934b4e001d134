/*
 * Turns a UI text into quads, one per decoded character, and lets an object's components alter
 * them before they are expanded to triangles. The text is decoded and each character's advance
 * measured, then all line breaks are settled before the first quad is placed, since alignment
 * needs each line's full width. Characters that show nothing still get a quad, so quad number and
 * character number stay equal. Vertices are held four to a quad, and both the stream expansion and
 * the modifiers work on that one list.
 */
#include "engine/TextMesh.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace twinpath {

void VertexHelper::AddQuad(const std::array<UIVertex, 4>& quad) {
    vertices_.insert(vertices_.end(), quad.begin(), quad.end());
}

// Replaces the contents of `stream`. Each quad becomes two triangles sharing the diagonal from
// corner 0 to corner 2, so 8 vertices give 12. One to three vertices left over at the end are
// dropped.
void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(vertices_.size() / 4 * 6);
    for (std::size_t q = 0; q + 3 < vertices_.size(); q += 4) {
        for (int corner : {0, 1, 2, 2, 3, 0}) stream.push_back(vertices_[q + corner]);
    }
}

// An index out of range leaves `vertex` as the caller passed it.
void VertexHelper::PopulateUIVertex(UIVertex& vertex, int index) const {
    if (index >= 0 && index < currentVertCount()) vertex = vertices_[index];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int index) {
    if (index >= 0 && index < currentVertCount()) vertices_[index] = vertex;
}

// Never fails: a byte that can't start or complete a sequence becomes U+FFFD and decoding resumes
// at the very next byte, so one bad byte doesn't swallow the good text after it.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte
        // or an invalid lead. E4 B8 AD has two extra bytes: 4, then 0x138, then 0x4E2D.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // Also rejects a sequence cut off by the end of the text, before the loop reads past it.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d >> 6) != 2) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {

// Chinese and Japanese text has no spaces: a line may end before any
// ideograph.
bool MayBreakBefore(char32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); }

struct Lines {
    std::vector<int> lineOf;    // per character
    std::vector<char> blank;    // a line feed, or a space a line ends at
    std::vector<float> widths;  // per line
};

// Greedy breaking in one pass. With advances of 1 and a `maxWidth` of 3, "ab cd" overflows at 'c',
// so the space goes blank and both lines are 2 wide. A word with no break place in it stays whole
// and overruns.
Lines BreakLines(const std::u32string& chars, const std::vector<float>& advances, float maxWidth, bool wrap) {
    const std::size_t n = chars.size();
    Lines l{std::vector<int>(n, 0), std::vector<char>(n, 0), {}};
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    int line = 0;
    std::size_t begin = 0;  // first character of this line
    // The last places this line may end: a space, which keeps words and
    // bracketed groups whole, else before an ideograph.
    std::size_t space = none, ideograph = none;
    float width = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = chars[i];
        if (c == U'\n') {
            l.blank[i] = 1;
            // The line feed belongs to the line it ends, so a trailing one still opens a last,
            // empty line.
            l.lineOf[i] = line++;
            begin = i + 1, space = ideograph = none, width = 0;
            continue;
        }
        if (wrap) {
            // A break at the line's first character would leave an empty line, hence `i > begin`.
            if (c == U' ' && i > begin) space = i;
            if (i > begin && MayBreakBefore(c)) ideograph = i;
            const std::size_t breakAt = space != none ? space : ideograph;
            // A space may hang past the edge without forcing a break; the next visible character
            // decides.
            if (c != U' ' && width + advances[i] > maxWidth && breakAt != none) {
                // What follows the break moves down; a space there goes blank.
                const bool atSpace = chars[breakAt] == U' ';
                if (atSpace) l.blank[breakAt] = 1;
                ++line;
                begin = atSpace ? breakAt + 1 : breakAt;
                width = 0;
                space = ideograph = none;
                // Characters already placed after the break move to the new line, so its width and
                // break places are rebuilt from them. Character `i` is left to the code below,
                // which would otherwise add its advance twice.
                for (std::size_t k = begin; k <= i; ++k) {
                    if (k > begin && chars[k] == U' ') space = k;
                    if (k > begin && MayBreakBefore(chars[k])) ideograph = k;
                    if (k == i) break;
                    l.lineOf[k] = line;
                    width += advances[k];
                }
            }
        }
        l.lineOf[i] = line;
        width += advances[i];
    }
    // There is at least one line even for empty text, which `lineStart(0)` relies on. Blank
    // characters don't count, so the space at a break can't shift a centred or right-aligned line.
    l.widths.assign(static_cast<std::size_t>(line) + 1, 0.0f);
    for (std::size_t i = 0; i < n; ++i)
        if (!l.blank[i]) l.widths[static_cast<std::size_t>(l.lineOf[i])] += advances[i];
    return l;
}

}  // namespace

void BuildTextMesh(const Text& text, Vec2 rectSize, GlyphSource& glyphs, VertexHelper& out) {
    out.Clear();
    const std::u32string chars = DecodeUtf8(text.text);
    const int px = std::max(1, text.fontSize);
    const float lineHeight = glyphs.LineHeight(px) * text.lineSpacing;
    std::vector<float> advances;
    advances.reserve(chars.size());
    // A line feed takes no room and is never looked up as a glyph.
    for (char32_t c : chars) advances.push_back(c == U'\n' ? 0.0f : glyphs.Glyph(c, px, text.bold).advance);
    // Line widths first, for the alignment.
    const Lines lines = BreakLines(chars, advances, rectSize.x, text.wrap && rectSize.x > 0);
    const std::vector<float>& widths = lines.widths;
    const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
    const float blockHeight = lineHeight * static_cast<float>(widths.size());
    // The rect is centred on the origin with y upwards. Lower alignment in a height of 100 with a
    // block of 40 gives a top of -10, so the block ends at -50.
    float top = row == 0 ? rectSize.y * 0.5f : row == 1 ? blockHeight * 0.5f : -rectSize.y * 0.5f + blockHeight;
    auto lineStart = [&](std::size_t line) {
        const float w = widths[line];
        return column == 0 ? -rectSize.x * 0.5f : column == 1 ? -w * 0.5f : rectSize.x * 0.5f - w;
    };
    std::size_t line = 0;
    float penX = lineStart(0);
    float baseline = top - glyphs.Ascent(px);
    auto vertex = [&](float x, float y, float u, float v) {
        UIVertex vx;
        vx.position = Vec3(x, y, 0);
        vx.color = text.color;
        vx.uv = Vec2(u, v);
        return vx;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        // Catches up after a wrap; a line feed has already moved the pen itself.
        while (line < static_cast<std::size_t>(lines.lineOf[i])) {
            ++line;
            penX = lineStart(line);
            baseline -= lineHeight;
        }
        if (lines.blank[i]) {
            // The line feed (or the space a line ends at) is a quad too,
            // with nothing to show.
            out.AddQuad({vertex(penX, baseline, 0, 0), vertex(penX, baseline, 0, 0), vertex(penX, baseline, 0, 0),
                         vertex(penX, baseline, 0, 0)});
            if (c == U'\n') {
                ++line;
                penX = lineStart(line);
                baseline -= lineHeight;
            }
            continue;
        }
        const GlyphBox g = glyphs.Glyph(c, px, text.bold);
        const float x0 = penX + g.min.x, x1 = penX + g.max.x;
        const float y0 = baseline + g.min.y, y1 = baseline + g.max.y;
        // The corners go round the box from (x0, y0) by way of (x0, y1), the order the triangle
        // split needs. v runs against y, so y0 takes `uvMax.y`.
        out.AddQuad({vertex(x0, y0, g.uvMin.x, g.uvMax.y), vertex(x0, y1, g.uvMin.x, g.uvMin.y),
                     vertex(x1, y1, g.uvMax.x, g.uvMin.y), vertex(x1, y0, g.uvMax.x, g.uvMax.y)});
        penX += g.advance;
    }
}

// Modifiers run in component order on the same vertices, so each one sees the changes of those
// before it.
void ApplyMeshModifiers(const GameObject& object, VertexHelper& vh) {
    for (const auto& c : object.components())
        if (auto* modifier = dynamic_cast<MeshModifier*>(c.get())) modifier->ModifyMesh(vh);
}

}  // namespace twinpath
