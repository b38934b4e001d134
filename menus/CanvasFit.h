#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace twinpath {

// Keeps a menu layout whole and readable on any window: scales the canvas
// so that the safe area (reference pixels) fits the screen above the bottom
// band, sizes the full-screen container to what is visible there, and lets
// the background cover the whole window. Put it on the canvas root.
class CanvasFit : public Behaviour {
public:
    Vec2 safeArea{960, 1800};
    GameObject* container = nullptr;   // stretched to the visible area above the band
    GameObject* background = nullptr;  // covers the whole window, aspect kept
    Vec2 backgroundSize{1080, 1920};   // the background picture's own size
    // An object along the window's bottom edge (the ad banner) that no
    // control may sit under. The band is kept whether or not it shows, so
    // the layout stays put when it comes and goes; a missing object keeps
    // nothing.
    std::string bottomBandPath;

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();

private:
    float BottomBandHeight(Vec2 screen) const;  // screen pixels
};

}  // namespace twinpath
