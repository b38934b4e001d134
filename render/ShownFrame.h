#pragma once

// The draw list on screen, against which a new one is held: a list equal
// to it would put the same picture on screen, so the frame loop need
// neither draw nor swap it; one that differs from it only in a few UI
// pixels (a ticking clock) need only have those pixels drawn again.

#include <vector>

#include "render/DrawList.h"
#include "render/RedrawRegion.h"

namespace twinpath {

class ShownFrame {
public:
    // `list` goes on screen; it comes back holding the list shown before,
    // whose room the next frame reuses.
    void Show(DrawList& list);
    // What is on screen is no longer what the list says (a picture changed
    // under the names it draws with): the next list is drawn whole.
    void Forget() { known_ = false; }
    // Whether `now` would put another picture on screen.
    bool Differs(const DrawList& now) const { return !known_ || !(now == shown_); }
    // The pixels `now` changes over what is shown, when only its UI moved
    // and that covers at most half the screen. False when it is drawn whole:
    // its 3D layer, size or view changed, nothing certain is shown, or it
    // has no cubes (a screen of flat pictures is cheap to draw whole).
    bool ChangedRegion(const DrawList& now, ScreenRegion& region) const;

private:
    DrawList shown_;
    std::vector<DrawnCorner> corners_;  // the UI triangles of `shown_`
    bool known_ = false;
};

}  // namespace twinpath
