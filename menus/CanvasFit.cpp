#include "menus/CanvasFit.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace twinpath {

void CanvasFit::Apply() {
    auto* canvas = gameObject()->GetComponent<Canvas>();
    const Vec2 screen = engine().screenSize;
    if (!canvas || screen.x <= 0 || screen.y <= 0) return;
    const Vec2 ref = canvas->referenceResolution;
    // The canvas scale is 2^(lw + (lh - lw) m); pick m for the wanted scale.
    const float wanted = std::min(screen.x / safeArea.x, screen.y / safeArea.y);
    const float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
    if (std::fabs(lh - lw) > 1e-4f) canvas->matchWidthOrHeight = std::clamp((std::log2(wanted) - lw) / (lh - lw), 0.0f, 1.0f);
    const float scale = canvas->ScaleFor(screen);
    const Vec2 visible = screen / scale;
    if (container)
        if (auto* rt = container->GetComponent<RectTransform>()) rt->size = visible;
    if (background)
        if (auto* rt = background->GetComponent<RectTransform>()) {
            const float cover = std::max(visible.x / ref.x, visible.y / ref.y);
            rt->size = ref * std::max(cover, 1.0f);
        }
}

}  // namespace twinpath
