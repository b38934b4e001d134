// SDL's input events as the game reads them: positions turned from SDL's
// top-left window units into bottom-left drawable pixels (a high-DPI
// window has twice as many here), touches taken from fingers only, and the
// back key as Escape.

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Input.h"
#include "platform/sdl/SdlInput.h"

namespace twinpath {
namespace {

// A 270 x 480 window drawing 540 x 960 pixels.
constexpr int kWinW = 270, kWinH = 480, kDrawW = 540, kDrawH = 960;

bool Feed(const SDL_Event& e, InputState& state) {
    InputFeeder feeder(state);
    feeder.BeginFrame();
    return FeedInput(e, feeder, kWinW, kWinH, kDrawW, kDrawH);
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 3;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlInputTest, PositionsComeInDrawablePixelsFromTheBottomLeft) {
    InputState state;
    ASSERT_TRUE(Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 30), state));
    EXPECT_TRUE(state.buttonDown);
    EXPECT_EQ(state.mousePosition, Vec2(20, kDrawH - 60));

    InputState touched;
    ASSERT_TRUE(Feed(Finger(SDL_FINGERDOWN, 0.25f, 0.75f), touched));
    ASSERT_EQ(touched.touchCount(), 1);
    EXPECT_EQ(touched.touches[0].fingerId, 3);
    EXPECT_EQ(touched.touches[0].position, Vec2(135, 240));
    EXPECT_TRUE(touched.buttonDown);  // the first touch drives the pointer
}

TEST(SdlInputTest, OnlyWhatTheGameReadsReachesIt) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool pressed;  // pointer button 0 this frame
        bool escape;
    };
    const Case cases[] = {
        {"left button", MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), true, false},
        {"right button", MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), false, false},
        // A touch SDL copied into a mouse event comes as a finger already.
        {"touch as mouse", MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), false, false},
        {"escape", Key(SDLK_ESCAPE), false, true},
        {"back key", Key(SDLK_AC_BACK), false, true},
        {"held escape", Key(SDLK_ESCAPE, 1), false, false},
        {"another key", Key(SDLK_a), false, false},
        {"unread key", Key(SDLK_F5), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputState state;
        EXPECT_TRUE(Feed(c.event, state));
        EXPECT_EQ(state.buttonDown, c.pressed);
        EXPECT_EQ(state.GetKeyDown("Escape"), c.escape);
    }
    // Keys by name: a held arrow repeats, a held letter does not.
    struct Named {
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        const char* name;  // empty: nothing reaches the game
    };
    const Named named[] = {
        {SDLK_RETURN, 0, 0, "Return"},  {SDLK_KP_ENTER, 0, 0, "Return"}, {SDLK_SPACE, 0, 0, "Space"},
        {SDLK_TAB, 0, 0, "Tab"},        {SDLK_TAB, KMOD_LSHIFT, 0, "Shift+Tab"},
        {SDLK_LEFT, 0, 1, "Left"},      {SDLK_DOWN, 0, 0, "Down"},       {SDLK_EQUALS, 0, 0, "Plus"},
        {SDLK_KP_MINUS, 0, 0, "Minus"}, {SDLK_h, 0, 0, "H"},             {SDLK_z, KMOD_LCTRL, 0, "Ctrl+Z"},
        {SDLK_p, 0, 1, ""},             {SDLK_F5, 0, 0, ""},
    };
    for (const Named& n : named) {
        SCOPED_TRACE(n.name);
        SDL_Event e = Key(n.key, n.repeat);
        e.key.keysym.mod = n.mod;
        InputState state;
        EXPECT_TRUE(Feed(e, state));
        if (*n.name) {
            EXPECT_EQ(state.keysDown, std::set<std::string>{n.name});
        } else {
            EXPECT_TRUE(state.keysDown.empty());
        }
    }
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -1.5f;
    InputState state;
    EXPECT_TRUE(Feed(wheel, state));
    EXPECT_FLOAT_EQ(state.GetAxis("Mouse ScrollWheel"), -1.5f);
    // Not input at all: left to whoever handles it.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(Feed(quit, state));
}

}  // namespace
}  // namespace twinpath
