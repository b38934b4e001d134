#pragma once

// SDL's input events as the engine's input: the left mouse button and the
// mouse's moves drive pointer 0, fingers are touches, the wheel is the
// wheel axis, Escape and the phone's back key are Escape.

union SDL_Event;

namespace twinpath {

class InputFeeder;

// Hands `e` to `feeder` when it is input; false for any other event. SDL's
// mouse coordinates start top-left in the window's units (`windowW` x
// `windowH`), the game's bottom-left in drawable pixels (`drawableW` x
// `drawableH`; a high-DPI window has more of them).
bool FeedInput(const SDL_Event& e, InputFeeder& feeder, int windowW, int windowH, int drawableW, int drawableH);

}  // namespace twinpath
