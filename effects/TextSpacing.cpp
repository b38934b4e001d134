/*
 * Rewrites a label's finished mesh: it splits the text into lines, maps each to a range of the
 * vertex stream and shifts the quads in it sideways.
 */
#include "effects/TextSpacing.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/TextMesh.h"

namespace twinpath {

void TextSpacing::ModifyMesh(VertexHelper& vh) {
    GameObject* owner = gameObject();
    if (!enabled || !owner || !owner->activeInHierarchy() || vh.currentVertCount() == 0) return;
    const Text* text = owner->GetComponent<Text>();
    if (!text) {
        engine().log.Warn("Missing Text component");
        return;
    }
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);

    // One Line per piece between line feeds; every line but the last also
    // owns the line feed's quad.
    // (Lengths count characters, as the quads do, not bytes.)
    std::vector<int> lengths{0};
    for (char32_t c : DecodeUtf8(text->text)) {
        if (c == U'\n')
            lengths.push_back(0);
        else
            ++lengths.back();
    }
    std::vector<Line> lines;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const bool last = i + 1 == lengths.size();
        const int start = lines.empty() ? 0 : lines.back().EndVertexIndex() + 1;
        // For "ab", line feed, "cd" the ranges are 0 to 17 and 18 to 29. A lone line counts one
        // quad extra, which the bounds check below can skip.
        lines.emplace_back(start, lengths[i] + (i == 0 || !last ? 1 : 0));
    }

    const int streamSize = static_cast<int>(stream.size());
    for (const Line& line : lines) {
        // Starts six entries in because a line's first character stays put.
        for (int j = line.StartVertexIndex() + 6; j <= line.EndVertexIndex(); ++j) {
            if (j < 0 || j >= streamSize) continue;
            UIVertex v = stream[j];
            v.position.x += _textSpacing * static_cast<float>((j - line.StartVertexIndex()) / 6);
            const int corner = j % 6;
            // Six stream entries map to four mesh vertices: entry 10 is corner 4 of quad 1, so
            // vertex 7. Corners 3 and 5 write nothing, so each vertex is set once.
            if (corner <= 2)
                vh.SetUIVertex(v, 4 * (j / 6) + corner);
            else if (corner == 4)
                vh.SetUIVertex(v, 4 * (j / 6) + 3);
        }
    }
}

}  // namespace twinpath
