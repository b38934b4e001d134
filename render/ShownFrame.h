#pragma once

// The draw list on screen, against which a new one is held: a list equal
// to it would put the same picture on screen, so the frame loop need
// neither draw nor swap it; one that differs from it in a few places (a
// ticking clock, a cube picked or taken off the board) need only have
// those pixels drawn again.

#include <array>
#include <vector>

#include "engine/Math.h"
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
    // The box `lo`..`hi` in its own space holds every triangle the GL draws
    // for `mesh`. A model whose box is not known is drawn whole when it
    // changes.
    void SetModelBounds(Mesh mesh, const Vec3& lo, const Vec3& hi);
    // Whether `now` would put another picture on screen.
    bool Differs(const DrawList& now) const { return !known_ || !(now == shown_); }
    // The pixels `now` changes over what is shown, when those cover at most
    // half the screen. False when it is drawn whole: its size, view or
    // background changed, a changed model reaches behind the camera or has
    // no known box, nothing certain is shown, or it has no cubes (a screen
    // of flat pictures is cheap to draw whole).
    bool ChangedRegions(const DrawList& now, RedrawRegions& regions) const;
    // The same, as one box round them all.
    bool ChangedRegion(const DrawList& now, ScreenRegion& region) const;
    // For each of `regions`, what of `list` draws there: the list with only
    // the model instances and triangles that reach into it. The others draw
    // no pixel there, and what is left keeps its order, so each region
    // comes out as from the whole list at a sliver of its triangles.
    void CutTo(const DrawList& list, const RedrawRegions& regions, std::vector<DrawList>& cuts) const;

private:
    // One thing the 3D layer draws: an instance of a model, or one triangle
    // of a run of world triangles.
    struct Element {
        const DrawItem* item;
        std::size_t at;  // into the list's instances, or its first vertex
    };
    struct Bounds {
        Vec3 lo{0}, hi{0};
        bool known = false;
    };
    static constexpr std::size_t kMeshes = static_cast<std::size_t>(Mesh::Quad) + 1;

    // The elements of the 3D layer in drawing order; false where the list
    // is not a 3D layer followed by UI triangles only, or points outside
    // its own arrays.
    static bool WorldElements(const DrawList& list, std::vector<Element>& out);
    // Adds the pixels `e` may cover; false where no rectangle can hold them.
    bool AddRegionOf(const DrawList& list, const Element& e, RedrawRegions& regions) const;

    DrawList shown_;
    std::vector<DrawnCorner> corners_;  // the UI triangles of `shown_`
    std::array<Bounds, kMeshes> bounds_{};
    mutable std::vector<Element> shownElements_, nowElements_;  // room kept between frames
    mutable std::vector<int> trace_;
    mutable std::vector<ScreenRegion> instanceRegions_, triangleRegions_;
    bool known_ = false;
};

}  // namespace twinpath
