#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace twinpath {

// Keeps a menu layout whole and readable on any window: scales the canvas
// so that the safe area (reference pixels, centred) fits the screen, sizes
// the full-screen container to what is visible, and lets the background
// cover the whole window. Put it on the canvas root.
class CanvasFit : public Behaviour {
public:
    Vec2 safeArea{960, 1800};
    GameObject* container = nullptr;   // stretched to the visible area
    GameObject* background = nullptr;  // covers the visible area, aspect kept

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
};

}  // namespace twinpath
