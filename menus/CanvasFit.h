#pragma once

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Components.h"
#include "engine/Math.h"

namespace twinpath {

// What a finger and an eye need, whatever the screen's density.
constexpr float MinButtonMm = 9.0f;
constexpr float MinTextMm = 2.5f;
inline float MmToPixels(float mm, float dpi) { return mm / 25.4f * dpi; }

// The numbers of a canvas's design that decide its scale (reference units).
struct CanvasDesign {
    Vec2 fitArea{0};            // fitted into the room by the screen's size; 0 leaves an axis free
    float narrowestButton = 0;  // 0: no buttons
    float lowestText = 0;       // 0: no texts that must stay readable
    Vec2 keepArea{0};           // must stay within the room when the density scales up; 0: axis free
    bool shrinkToKeep = false;  // also scale down so that keepArea fits when the screen's size does not
};

// Keeps a menu layout whole and readable on any window: scales the canvas
// so that the safe area (reference pixels) fits the screen above the bottom
// band, sizes the full-screen container to what is visible there, and lets
// the background cover the whole window. Put it on the canvas root.
class CanvasFit : public Behaviour {
public:
    Vec2 safeArea{960, 1800};
    // The part of the safe area the layout really fills; the density may
    // scale the canvas up until this fills the room above the band.
    Vec2 contentArea{960, 1740};
    float narrowestButton = 150;       // reference pixels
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
    // The window's size changes with an event, which wakes the frames.
    double IdleSeconds() const override { return kIdleForever; }
    void Apply();

    // Screen pixels per reference unit for a canvas in `room` (screen
    // pixels): the scale the screen's size gives, raised where the density
    // needs it so that the narrowest button is MinButtonMm wide and the
    // lowest text MinTextMm high, but never past what keeps keepArea in the
    // room. A dpi of 0 or less is taken as no density floor.
    static float ScaleFor(Vec2 room, float screenDpi, const CanvasDesign& design);

private:
    float BottomBandHeight(Vec2 screen) const;  // screen pixels
    // Where the room's height keeps the scale below what the density needs
    // (a short phone), a button still too narrow grows about its centre
    // towards the width a finger needs. A row of like buttons (one size, one
    // line) spreads apart as it grows; what stops the growth is the room's
    // edge or another button's tap area. A marker drawn over a button (a
    // picture that takes no presses, in the button's place) moves and grows
    // with it, so it still frames it alone.
    void GrowSmallButtons(float scale, const RectTransform::Rect& room);
    void FindButtonsAndMarkers();
    std::vector<float> GroupGrowth(float scale, const RectTransform::Rect& room, float floorPx) const;

    struct DesignedButton {
        RectTransform* rect;
        Vec2 size, offset;  // as the scene built it
        Vec2 framed{1, 1};  // a marker's size over the button's; 1 without one
        std::size_t group = 0;
        Vec2 applied{0};  // the offset given in the last frame
    };
    struct ButtonGroup {
        float middle = 0;  // of the row's offsets, x; the row spreads about it
        // How much the row's buttons may grow before they (or the marker of
        // one) meet the next; a row spreads only past that.
        float clearance = std::numeric_limits<float>::max();
        // The factor the offsets from the middle take at a growth.
        float Spread(float growth) const { return std::max(1.0f, growth / clearance); }
    };
    struct DesignedMarker {
        RectTransform* rect;
        Vec2 size;
    };
    // The menus keep their buttons and markers for the scene's life.
    bool found_ = false;
    std::vector<DesignedButton> buttons_;
    std::vector<ButtonGroup> groups_;
    std::vector<DesignedMarker> markers_;
    // The growth last worked out, and what it was worked out for.
    std::vector<float> growth_;
    std::array<float, 6> growthKey_{};
};

}  // namespace twinpath
