#include "menus/CanvasFit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/Engine.h"

namespace twinpath {

namespace {

// The smallest room / area over the axes the area names; 0 when it names none.
float FitOf(Vec2 room, Vec2 area) {
    float fit = 0;
    for (int axis = 0; axis < 2; ++axis)
        if (area[axis] > 0) {
            const float f = room[axis] / area[axis];
            fit = fit > 0 ? std::min(fit, f) : f;
        }
    return fit;
}

}  // namespace

float CanvasFit::ScaleFor(Vec2 room, float screenDpi, const CanvasDesign& design) {
    if (room.x <= 0 || room.y <= 0) return 0;
    const float bySize = FitOf(room, design.fitArea);
    float needed = 0;
    if (screenDpi > 0) {
        if (design.narrowestButton > 0)
            needed = std::max(needed, MmToPixels(MinButtonMm, screenDpi) / design.narrowestButton);
        if (design.lowestText > 0) needed = std::max(needed, MmToPixels(MinTextMm, screenDpi) / design.lowestText);
    }
    const float keep = FitOf(room, design.keepArea);
    float scale = bySize;
    if (needed > scale) scale = keep > 0 ? std::max(scale, std::min(needed, keep)) : needed;
    if (design.shrinkToKeep && keep > 0) scale = std::min(scale, keep);
    return scale;
}

float CanvasFit::BottomBandHeight(Vec2 screen) const {
    if (bottomBandPath.empty()) return 0;
    const GameObject* band = engine().scene().Find(bottomBandPath);
    const auto* rt = band ? band->GetComponent<RectTransform>() : nullptr;
    if (!rt) return 0;
    const RectTransform::Rect r = rt->ScreenRect();
    // Half the window at most: the menu must keep room to show itself.
    return std::clamp(r.min.y + r.size.y, 0.0f, screen.y * 0.5f);
}

namespace {

using Rect = RectTransform::Rect;

// Only on a phone held upright, and by 30 % at most: the pictures are drawn
// for their own size.
constexpr float kMostGrowth = 1.3f;

bool Within(const Rect& r, const Rect& room) {
    constexpr float slack = 0.01f;
    return r.min.x >= room.min.x - slack && r.min.y >= room.min.y - slack &&
           r.min.x + r.size.x <= room.min.x + room.size.x + slack &&
           r.min.y + r.size.y <= room.min.y + room.size.y + slack;
}

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float slack = 0.01f;
    return a.min.x + slack < b.min.x + b.size.x && b.min.x + slack < a.min.x + a.size.x &&
           a.min.y + slack < b.min.y + b.size.y && b.min.y + slack < a.min.y + a.size.y;
}

}  // namespace

void CanvasFit::FindButtonsAndMarkers() {
    found_ = true;
    std::function<void(GameObject*)> visit = [&](GameObject* o) {
        const auto* button = o->GetComponent<Button>();
        const auto* image = o->GetComponent<Image>();
        auto* rect = o->GetComponent<RectTransform>();
        // Press catchers without a handler cover whole screens already.
        if (button && button->onClick && rect) buttons_.push_back({rect, rect->size, rect->offset});
        if (!button && image && !image->raycastTarget && rect) markers_.push_back({rect, rect->size});
        for (GameObject* c : o->children()) visit(c);
    };
    visit(gameObject());
    // Like buttons on one line of one parent make a row.
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        DesignedButton& b = buttons_[i];
        b.applied = b.offset;
        b.group = groups_.size();
        for (std::size_t j = 0; j < i; ++j) {
            const DesignedButton& other = buttons_[j];
            if (other.rect->gameObject()->parent() == b.rect->gameObject()->parent() &&
                other.rect->anchor == b.rect->anchor && other.size == b.size && other.offset.y == b.offset.y) {
                b.group = other.group;
                break;
            }
        }
        if (b.group == groups_.size()) groups_.push_back({});
    }
    // A marker built on a button frames that one and every button like it
    // beside it (a choice marker moves among its page's choices).
    for (const DesignedMarker& m : markers_)
        for (const DesignedButton& host : buttons_) {
            if (host.rect->gameObject()->parent() != m.rect->gameObject()->parent() ||
                host.rect->anchor != m.rect->anchor || host.offset != m.rect->offset || host.size.x <= 0 ||
                host.size.y <= 0)
                continue;
            const Vec2 framed = m.size / host.size;
            for (DesignedButton& b : buttons_)
                if (b.rect->gameObject()->parent() == host.rect->gameObject()->parent() && b.size == host.size)
                    b.framed = glm::max(b.framed, framed);
        }
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (const DesignedButton& a : buttons_) {
            if (a.group != g) continue;
            lo = std::min(lo, a.offset.x);
            hi = std::max(hi, a.offset.x);
            for (const DesignedButton& other : buttons_) {
                const float apart = std::fabs(a.offset.x - other.offset.x);
                // Two states of one control share a place and never show together.
                if (other.group != g || apart == 0) continue;
                const float reach = (a.size.x * a.framed.x + other.size.x) / 2;
                if (reach > 0) groups_[g].clearance = std::min(groups_[g].clearance, apart / reach);
            }
        }
        groups_[g].middle = (lo + hi) / 2;
    }
}

std::vector<float> CanvasFit::GroupGrowth(float scale, const Rect& room, float floorPx) const {
    std::vector<float> wanted(groups_.size(), 1.0f);
    for (const DesignedButton& b : buttons_) {
        const float widthPx = b.size.x * scale;
        if (widthPx > 0 && widthPx < floorPx) wanted[b.group] = std::min(floorPx / widthPx, kMostGrowth);
    }
    // Screen rects with each group grown by its factor; the offsets are at
    // their design while this runs.
    std::vector<Vec2> centre;
    for (const DesignedButton& b : buttons_) centre.push_back(b.rect->ScreenRect().center());
    auto rectOf = [&](std::size_t i, const std::vector<float>& growth, bool withMarker) {
        const DesignedButton& b = buttons_[i];
        const float g = growth[b.group];
        Vec2 c = centre[i];
        const ButtonGroup& row = groups_[b.group];
        c.x += (b.offset.x - row.middle) * (row.Spread(g) - 1) * scale;
        const Vec2 size = b.size * (g * scale) * (withMarker ? b.framed : Vec2(1));
        return Rect{c - size * 0.5f, size};
    };
    // Only what holds as designed binds: two states of one control in one
    // place, or pages never shown together, do not hold each other back.
    const std::vector<float> none(groups_.size(), 1.0f);
    std::vector<std::size_t> onScreen;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (Within(rectOf(i, none, true), room)) onScreen.push_back(i);
    std::vector<std::pair<std::size_t, std::size_t>> apart;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        for (std::size_t j = i + 1; j < buttons_.size(); ++j)
            if (buttons_[i].group != buttons_[j].group && !Overlap(rectOf(i, none, false), rectOf(j, none, false)))
                apart.emplace_back(i, j);
    // Shrink the growth of every group that breaks a bound until none does;
    // a group back at its design size breaks none.
    std::vector<float> growth = wanted;
    for (int round = 0; round < 100; ++round) {
        std::vector<bool> over(groups_.size(), false);
        bool any = false;
        for (std::size_t i : onScreen)
            if (!Within(rectOf(i, growth, true), room)) any = over[buttons_[i].group] = true;
        for (const auto& [i, j] : apart)
            if (Overlap(rectOf(i, growth, false), rectOf(j, growth, false)))
                any = over[buttons_[i].group] = over[buttons_[j].group] = true;
        if (!any) break;
        for (std::size_t g = 0; g < growth.size(); ++g)
            if (over[g]) growth[g] = growth[g] - 1 < 1e-3f ? 1.0f : 1 + (growth[g] - 1) * 0.9f;
    }
    return growth;
}

void CanvasFit::GrowSmallButtons(float scale, const Rect& room) {
    if (!found_) FindButtonsAndMarkers();
    const Vec2 screen = engine().screenSize;
    const bool upright = screen.y > screen.x;
    const float floorPx = upright && engine().screenDpi > 0 ? MmToPixels(MinButtonMm, engine().screenDpi) : 0;
    const std::array<float, 6> key{scale, room.min.x, room.min.y, room.size.x, room.size.y, floorPx};
    if (growth_.size() != groups_.size() || key != growthKey_) {
        for (const DesignedButton& b : buttons_) b.rect->offset = b.offset;
        growth_ = GroupGrowth(scale, room, floorPx);
        growthKey_ = key;
    }
    // Each marker follows the button it sits on (as designed, or where the
    // last frame or the menu put it).
    std::vector<const DesignedButton*> hosts;
    for (const DesignedMarker& m : markers_) {
        const DesignedButton* host = nullptr;
        for (const DesignedButton& b : buttons_)
            if (b.rect->gameObject()->parent() == m.rect->gameObject()->parent() && b.rect->anchor == m.rect->anchor &&
                (m.rect->offset == b.applied || m.rect->offset == b.offset))
                host = &b;
        hosts.push_back(host);
    }
    for (DesignedButton& b : buttons_) {
        const float g = growth_[b.group];
        b.applied = b.offset;
        const ButtonGroup& row = groups_[b.group];
        b.applied.x += (b.offset.x - row.middle) * (row.Spread(g) - 1);
        b.rect->offset = b.applied;
        b.rect->size = b.size * g;
    }
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        const DesignedMarker& m = markers_[i];
        if (!hosts[i]) {
            m.rect->size = m.size;
            continue;
        }
        m.rect->offset = hosts[i]->applied;
        m.rect->size = m.size * growth_[hosts[i]->group];
    }
}

void CanvasFit::Apply() {
    auto* canvas = gameObject()->GetComponent<Canvas>();
    const Vec2 screen = engine().screenSize;
    if (!canvas || screen.x <= 0 || screen.y <= 0) return;
    const float bandPx = BottomBandHeight(screen);
    CanvasDesign design;
    design.fitArea = safeArea;
    design.narrowestButton = narrowestButton;
    design.keepArea = contentArea;
    const float scale = ScaleFor(Vec2(screen.x, screen.y - bandPx), engine().screenDpi, design);
    if (scale <= 0) return;
    // A reference resolution of the visible area gives that scale whatever
    // the window's shape.
    const Vec2 visible = screen / scale;
    canvas->referenceResolution = visible;
    const float band = bandPx / scale;
    if (container)
        if (auto* rt = container->GetComponent<RectTransform>()) {
            rt->size = Vec2(visible.x, visible.y - band);
            rt->offset = Vec2(0, band / 2);
        }
    if (background)
        if (auto* rt = background->GetComponent<RectTransform>()) {
            // Centred on the window: undo the container's shift when inside it.
            rt->offset = container && background->parent() == container ? Vec2(0, -band / 2) : Vec2(0);
            const float cover = std::max(visible.x / backgroundSize.x, visible.y / backgroundSize.y);
            rt->size = backgroundSize * std::max(cover, 1.0f);
        }
    // Last: the buttons' places on screen follow from the canvas and the container.
    GrowSmallButtons(scale, Rect{Vec2(0, bandPx), Vec2(screen.x, screen.y - bandPx)});
}

}  // namespace twinpath
