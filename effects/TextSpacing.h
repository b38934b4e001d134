#pragma once

// Wider letter spacing for a UI label: within each line of the text the
// k-th character moves right by k times the spacing.

#include "engine/Component.h"
#include "engine/Components.h"

namespace twinpath {

// One line of a label as a range of its vertex stream (six entries per
// character quad).
class Line {
public:
    Line(int startVertexIndex, int length)
        : _startVertexIndex(startVertexIndex),
          _endVertexIndex(startVertexIndex + length * 6 - 1),
          _vertexCount(length * 6) {}
    int StartVertexIndex() const { return _startVertexIndex; }
    int EndVertexIndex() const { return _endVertexIndex; }
    int VertexCount() const { return _vertexCount; }

private:
    int _startVertexIndex;
    int _endVertexIndex;
    int _vertexCount;
};

class TextSpacing : public Behaviour, public MeshModifier {
public:
    float _textSpacing = 1.0f;
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace twinpath
