#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/Input.h"

namespace twinpath {

std::string KeyName(int keycode, unsigned modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    switch (keycode) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return "Escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Return";
        case SDLK_SPACE: return "Space";
        case SDLK_TAB: return shift ? "Shift+Tab" : "Tab";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        // '=' is where '+' sits without Shift on most keyboards.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: return "Plus";
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return "Minus";
        default: break;
    }
    if (keycode >= SDLK_a && keycode <= SDLK_z) {
        const std::string letter(1, static_cast<char>('A' + (keycode - SDLK_a)));
        return ctrl ? "Ctrl+" + letter : letter;
    }
    return {};
}

bool FeedInput(const SDL_Event& e, InputFeeder& feeder, int windowW, int windowH, int drawableW, int drawableH) {
    const float sx = windowW > 0 ? static_cast<float>(drawableW) / windowW : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(drawableH) / windowH : 1.0f;
    auto mousePos = [&](int x, int y) { return Vec2(x * sx, drawableH - y * sy); };
    auto fingerPos = [&](float x, float y) { return Vec2(x * drawableW, (1.0f - y) * drawableH); };
    switch (e.type) {
        // Touches come as fingers only (SDL is told not to copy them into
        // mouse events); a mouse event that still says it was one is left.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                feeder.PointerDown(mousePos(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                feeder.PointerUp(mousePos(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) feeder.PointerMove(mousePos(e.motion.x, e.motion.y));
            return true;
        // One notch is one unit of the wheel axis: 5 degrees of zoom, so the
        // whole range takes about fourteen notches.
        case SDL_MOUSEWHEEL: feeder.Wheel(e.wheel.preciseY); return true;
        case SDL_FINGERDOWN:
            feeder.TouchDown(static_cast<int>(e.tfinger.fingerId), fingerPos(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            feeder.TouchMove(static_cast<int>(e.tfinger.fingerId), fingerPos(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            feeder.TouchUp(static_cast<int>(e.tfinger.fingerId), fingerPos(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_KEYDOWN: {
            const std::string name = KeyName(e.key.keysym.sym, e.key.keysym.mod);
            // A held arrow walks on; any other held key counts once.
            const bool arrow = name == "Left" || name == "Right" || name == "Up" || name == "Down";
            if (!name.empty() && (!e.key.repeat || arrow)) feeder.Key(name);
            return true;
        }
        default: return false;
    }
}

}  // namespace twinpath
