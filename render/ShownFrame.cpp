#include "render/ShownFrame.h"

#include <algorithm>
#include <cstdlib>

namespace twinpath {

namespace {

bool SameDraw(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.picture == b.picture && a.faces == b.faces && a.world == b.world &&
           a.depthWrite == b.depthWrite;
}

Mat4 MatrixOf(const MeshInstance& instance) {
    Mat4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) m[c][r] = instance.model[c * 4 + r];
    return m;
}

// The fewest elements to take out of `a` (n long) and put into it from `b`
// (m long) to turn one into the other, at most `most` of them (Myers's
// walk of the edit graph): every element of `a` not taken out meets an
// element of `b` not put in, in the same order. Calls `taken(i)` and
// `put(j)` for those; false, calling neither, when more are needed.
template <class Same, class Taken, class Put>
bool FewestEdits(std::size_t n, std::size_t m, const Same& same, int most, std::vector<int>& trace, const Taken& taken,
                 const Put& put) {
    const int width = 2 * most + 3, offset = most + 1;
    const int an = static_cast<int>(n), bm = static_cast<int>(m);
    if (std::abs(an - bm) > most) return false;
    trace.assign(static_cast<std::size_t>(width), 0);
    // Row d of `trace` holds the furthest x reached on each diagonal k = x - y
    // with d - 1 edits; the walk reads it back from the end.
    std::vector<int> reach(static_cast<std::size_t>(width), 0);
    int edits = -1;
    for (int d = 0; d <= most && edits < 0; ++d) {
        if (d > 0) trace.insert(trace.end(), reach.begin(), reach.end());
        else std::copy(reach.begin(), reach.end(), trace.begin());
        for (int k = -d; k <= d; k += 2) {
            int* v = reach.data() + offset;
            int x = k == -d || (k != d && v[k - 1] < v[k + 1]) ? v[k + 1] : v[k - 1] + 1;
            int y = x - k;
            while (x < an && y < bm && same(static_cast<std::size_t>(x), static_cast<std::size_t>(y))) ++x, ++y;
            v[k] = x;
            if (x >= an && y >= bm) {
                edits = d;
                break;
            }
        }
    }
    if (edits < 0) return false;
    int x = an, y = bm;
    for (int d = edits; d > 0; --d) {
        const int* v = trace.data() + static_cast<std::size_t>(d) * static_cast<std::size_t>(width) + offset;
        const int k = x - y;
        const bool down = k == -d || (k != d && v[k - 1] < v[k + 1]);
        const int prevK = down ? k + 1 : k - 1;
        const int prevX = v[prevK], prevY = prevX - prevK;
        if (down)
            put(static_cast<std::size_t>(prevY));
        else
            taken(static_cast<std::size_t>(prevX));
        x = prevX, y = prevY;
    }
    return true;
}

// Past this many elements taken out or put in, the diff gives up on
// pairing the rest and counts all of it as changed.
constexpr int kMostEdits = 48;

}  // namespace

void ShownFrame::Show(DrawList& list) {
    corners_ = list.UiCorners();
    std::swap(list, shown_);
    known_ = true;
}

void ShownFrame::SetModelBounds(Mesh mesh, const Vec3& lo, const Vec3& hi) {
    const auto k = static_cast<std::size_t>(mesh);
    if (k >= kMeshes || mesh == Mesh::Triangles) return;
    bounds_[k] = {glm::min(lo, hi), glm::max(lo, hi), true};
}

bool ShownFrame::WorldElements(const DrawList& list, std::vector<Element>& out) {
    out.clear();
    std::size_t n = 0;
    // The 3D layer comes first in a list, the UI's triangles after it.
    for (; n < list.items.size(); ++n) {
        const DrawItem& d = list.items[n];
        if (!d.world && d.mesh == Mesh::Triangles) break;
        if (d.mesh == Mesh::Triangles) {
            if (d.count % 3 != 0 || d.first > list.vertices.size() || d.count > list.vertices.size() - d.first)
                return false;
            for (std::size_t k = d.first; k < d.first + d.count; k += 3) out.push_back({&d, k});
        } else {
            if (static_cast<std::size_t>(d.mesh) >= kMeshes || d.first > list.instances.size() ||
                d.count > list.instances.size() - d.first)
                return false;
            // A model is drawn part by part over all instances of an item:
            // instances of one look split over two items would be drawn in
            // another order than the one they are listed in.
            for (std::size_t j = 0; j < n; ++j)
                if (list.items[j].mesh != Mesh::Triangles && SameDraw(list.items[j], d)) return false;
            for (std::size_t k = d.first; k < d.first + d.count; ++k) out.push_back({&d, k});
        }
    }
    for (; n < list.items.size(); ++n)
        if (list.items[n].world || list.items[n].mesh != Mesh::Triangles) return false;
    return true;
}

bool ShownFrame::AddRegionOf(const DrawList& list, const Element& e, RedrawRegions& regions) const {
    const DrawItem& d = *e.item;
    if (d.mesh == Mesh::Triangles) {
        ProjectedBox box(list.worldViewProj, list.width, list.height);
        for (std::size_t k = e.at; k < e.at + 3; ++k) {
            const QuadVertex& v = list.vertices[k];
            box.Add(Vec3(v.x, v.y, v.z));
        }
        if (!box.Fits()) return false;
        regions.Add(box.Region());
        return true;
    }
    const Bounds& b = bounds_[static_cast<std::size_t>(d.mesh)];
    if (!b.known) return false;
    ProjectedBox box(list.worldViewProj * MatrixOf(list.instances[e.at]), list.width, list.height);
    box.AddBox(b.lo, b.hi);
    if (!box.Fits()) return false;
    regions.Add(box.Region());
    return true;
}

bool ShownFrame::ChangedRegions(const DrawList& now, RedrawRegions& regions) const {
    regions.Clear();
    if (!known_) return false;
    const DrawList& before = shown_;
    // A screen of flat pictures only is cheap to draw whole: the copy of the
    // frame (a whole screen of pixels) pays only under a board of cubes.
    if (!now.HasMeshes()) return false;
    if (now.width != before.width || now.height != before.height || !(now.clear == before.clear) ||
        now.hasWorld != before.hasWorld || now.worldViewProj != before.worldViewProj ||
        now.uiProjection != before.uiProjection)
        return false;
    if (!WorldElements(before, shownElements_) || !WorldElements(now, nowElements_)) return false;

    // The GL draws the elements of the 3D layer one after the other in list
    // order (each part of a model over all its instances in turn), every
    // pixel from the same cleared start. Outside the rectangles of the
    // elements that differ, old and new, every pixel is covered by the same
    // elements in the same order, so its colour cannot change. The elements
    // both lists share at their start and at their end are the same; of
    // what lies between, only those that differ count where both hold as
    // many, else all but those a shortest edit of one into the other keeps:
    // those are the same elements in the same order too.
    const std::vector<Element>& was = shownElements_;
    const std::vector<Element>& is = nowElements_;
    auto same = [&](const Element& a, const Element& b) {
        if (!SameDraw(*a.item, *b.item)) return false;
        if (a.item->mesh != Mesh::Triangles) return before.instances[a.at] == now.instances[b.at];
        return std::equal(before.vertices.begin() + static_cast<std::ptrdiff_t>(a.at),
                          before.vertices.begin() + static_cast<std::ptrdiff_t>(a.at + 3),
                          now.vertices.begin() + static_cast<std::ptrdiff_t>(b.at));
    };
    std::size_t head = 0;
    while (head < was.size() && head < is.size() && same(was[head], is[head])) ++head;
    std::size_t tail = 0;
    while (tail < was.size() - head && tail < is.size() - head &&
           same(was[was.size() - 1 - tail], is[is.size() - 1 - tail]))
        ++tail;
    const std::size_t wasEnd = was.size() - tail, isEnd = is.size() - tail;
    if (wasEnd - head == isEnd - head) {
        for (std::size_t k = head; k < wasEnd; ++k)
            if (!same(was[k], is[k]) && !(AddRegionOf(before, was[k], regions) && AddRegionOf(now, is[k], regions)))
                return false;
    } else {
        bool fits = true;
        const auto pairs = [&](std::size_t i, std::size_t j) { return same(was[head + i], is[head + j]); };
        const auto taken = [&](std::size_t i) { fits = fits && AddRegionOf(before, was[head + i], regions); };
        const auto put = [&](std::size_t j) { fits = fits && AddRegionOf(now, is[head + j], regions); };
        const bool paired = FewestEdits(wasEnd - head, isEnd - head, pairs, kMostEdits, trace_, taken, put);
        if (!paired) {
            for (std::size_t k = head; k < wasEnd && fits; ++k) fits = AddRegionOf(before, was[k], regions);
            for (std::size_t k = head; k < isEnd && fits; ++k) fits = AddRegionOf(now, is[k], regions);
        }
        if (!fits) return false;
    }

    regions.Add(twinpath::ChangedRegion(corners_, now.UiCorners(), now.width, now.height));
    // Past half the screen the copy to the window costs more than it saves.
    return regions.area() * 2 <= static_cast<long>(now.width) * now.height;
}

void ShownFrame::CutTo(const DrawList& list, const RedrawRegions& regions, std::vector<DrawList>& cuts) const {
    // Where each instance and each triangle lands (a triangle's at its
    // first corner); the whole screen where that is not known.
    const ScreenRegion screen{0, 0, list.width, list.height};
    instanceRegions_.assign(list.instances.size(), screen);
    triangleRegions_.assign(list.vertices.size(), screen);
    auto fits = [](const DrawItem& d, std::size_t size) { return d.first <= size && d.count <= size - d.first; };
    for (const DrawItem& d : list.items) {
        if (d.mesh == Mesh::Triangles) {
            if (!fits(d, list.vertices.size()) || d.count % 3 != 0) continue;
            const Mat4& transform = d.world ? list.worldViewProj : list.uiProjection;
            for (std::size_t k = d.first; k < d.first + d.count; k += 3) {
                ProjectedBox box(transform, list.width, list.height);
                for (std::size_t c = k; c < k + 3; ++c)
                    box.Add(Vec3(list.vertices[c].x, list.vertices[c].y, list.vertices[c].z));
                if (box.Fits()) triangleRegions_[k] = box.Region();
            }
            continue;
        }
        if (static_cast<std::size_t>(d.mesh) >= kMeshes || !fits(d, list.instances.size())) continue;
        const Bounds& b = bounds_[static_cast<std::size_t>(d.mesh)];
        if (!b.known) continue;
        for (std::size_t k = d.first; k < d.first + d.count; ++k) {
            ProjectedBox box(list.worldViewProj * MatrixOf(list.instances[k]), list.width, list.height);
            box.AddBox(b.lo, b.hi);
            if (box.Fits()) instanceRegions_[k] = box.Region();
        }
    }
    cuts.resize(static_cast<std::size_t>(regions.size()));
    for (int r = 0; r < regions.size(); ++r) {
        const ScreenRegion& region = regions[r];
        auto meets = [&](const ScreenRegion& at) {
            return at.x < region.x + region.width && region.x < at.x + at.width && at.y < region.y + region.height &&
                   region.y < at.y + at.height;
        };
        DrawList& cut = cuts[static_cast<std::size_t>(r)];
        cut.Clear();
        cut.width = list.width, cut.height = list.height, cut.clear = list.clear, cut.hasWorld = list.hasWorld;
        cut.worldViewProj = list.worldViewProj, cut.uiProjection = list.uiProjection;
        for (const DrawItem& d : list.items) {
            DrawItem kept = d;
            if (d.mesh == Mesh::Triangles) {
                if (!fits(d, list.vertices.size())) continue;
                kept.first = cut.vertices.size();
                const auto from = list.vertices.begin() + static_cast<std::ptrdiff_t>(d.first);
                if (d.count % 3 != 0) {
                    cut.vertices.insert(cut.vertices.end(), from, from + static_cast<std::ptrdiff_t>(d.count));
                } else {
                    for (std::size_t k = d.first; k < d.first + d.count; k += 3) {
                        const auto corner = list.vertices.begin() + static_cast<std::ptrdiff_t>(k);
                        if (meets(triangleRegions_[k])) cut.vertices.insert(cut.vertices.end(), corner, corner + 3);
                    }
                }
                kept.count = cut.vertices.size() - kept.first;
            } else {
                if (!fits(d, list.instances.size())) continue;
                kept.first = cut.instances.size();
                for (std::size_t k = d.first; k < d.first + d.count; ++k)
                    if (meets(instanceRegions_[k])) cut.instances.push_back(list.instances[k]);
                kept.count = cut.instances.size() - kept.first;
            }
            if (kept.count > 0) cut.items.push_back(kept);
        }
    }
}

bool ShownFrame::ChangedRegion(const DrawList& now, ScreenRegion& region) const {
    RedrawRegions regions;
    if (!ChangedRegions(now, regions)) return false;
    region = regions.Bounds();
    return true;
}

}  // namespace twinpath
