#include "platform/sdl/MipmapChain.h"

namespace twinpath {

int ExactHalvings(int width, int height, float minWidth, float minHeight) {
    // A drawn size a rounding error above a halved side still fits it.
    constexpr float kSlack = 1e-3f;
    minWidth = std::fabs(minWidth);
    minHeight = std::fabs(minHeight);
    if (minWidth <= 0 || minHeight <= 0) return 0;
    int halvings = 0;
    while (width % 2 == 0 && height % 2 == 0 && static_cast<float>(width / 2) + kSlack >= minWidth &&
           static_cast<float>(height / 2) + kSlack >= minHeight) {
        width /= 2;
        height /= 2;
        ++halvings;
    }
    return halvings;
}

int MipmapLevels(int width, int height) {
    int levels = 0;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

}  // namespace twinpath
