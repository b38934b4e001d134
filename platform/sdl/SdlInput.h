#pragma once

// SDL's input events as the engine's input: the left mouse button and the
// mouse's moves drive pointer 0, fingers are touches, the wheel is the
// wheel axis, keys are named as InputState::keysDown lists them (Escape
// and the phone's back key are both "Escape").

#include <string>

union SDL_Event;

namespace twinpath {

class InputFeeder;

// Hands `e` to `feeder` when it is input; false for any other event. SDL's
// mouse coordinates start top-left in the window's units (`windowW` x
// `windowH`), the game's bottom-left in drawable pixels (`drawableW` x
// `drawableH`; a high-DPI window has more of them).
// The engine's name of a key (SDL keycode and modifier mask); empty for a
// key the game does not read.
std::string KeyName(int keycode, unsigned modifiers);

bool FeedInput(const SDL_Event& e, InputFeeder& feeder, int windowW, int windowH, int drawableW, int drawableH);

}  // namespace twinpath
