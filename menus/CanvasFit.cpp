#include "menus/CanvasFit.h"

#include <algorithm>

#include "engine/Engine.h"

namespace twinpath {

float CanvasFit::BottomBandHeight(Vec2 screen) const {
    if (bottomBandPath.empty()) return 0;
    const GameObject* band = engine().scene().Find(bottomBandPath);
    const auto* rt = band ? band->GetComponent<RectTransform>() : nullptr;
    if (!rt) return 0;
    const RectTransform::Rect r = rt->ScreenRect();
    // Half the window at most: the menu must keep room to show itself.
    return std::clamp(r.min.y + r.size.y, 0.0f, screen.y * 0.5f);
}

void CanvasFit::Apply() {
    auto* canvas = gameObject()->GetComponent<Canvas>();
    const Vec2 screen = engine().screenSize;
    if (!canvas || screen.x <= 0 || screen.y <= 0) return;
    const float bandPx = BottomBandHeight(screen);
    const float scale = std::min(screen.x / safeArea.x, (screen.y - bandPx) / safeArea.y);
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
}

}  // namespace twinpath
