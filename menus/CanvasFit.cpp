#include "menus/CanvasFit.h"

#include <algorithm>
#include <functional>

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

void CanvasFit::GrowSmallButtons(float scale) {
    if (buttons_.empty()) {
        std::function<void(GameObject*)> visit = [&](GameObject* o) {
            const auto* button = o->GetComponent<Button>();
            auto* rect = o->GetComponent<RectTransform>();
            // Press catchers without a handler cover whole screens already.
            if (button && button->onClick && rect) buttons_.push_back({rect, rect->size});
            for (GameObject* c : o->children()) visit(c);
        };
        visit(gameObject());
    }
    // Only on a phone held upright, and by 30 % at most: the layout's
    // margins leave room for no more.
    const Vec2 screen = engine().screenSize;
    const bool upright = screen.y > screen.x;
    const float floorPx = upright && engine().screenDpi > 0 ? MmToPixels(MinButtonMm, engine().screenDpi) : 0;
    constexpr float kMostGrowth = 1.3f;
    for (const DesignedButton& b : buttons_) {
        const float widthPx = b.size.x * scale;
        const float grow = widthPx > 0 && widthPx < floorPx ? std::min(floorPx / widthPx, kMostGrowth) : 1.0f;
        b.rect->size = b.size * grow;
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
    GrowSmallButtons(scale);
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
}

}  // namespace twinpath
