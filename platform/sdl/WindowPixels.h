#pragma once

namespace twinpath {

// Asks the current context's window surface to keep its pixels across a
// buffer swap, so a frame that changes a few pixels can draw just those
// over the last one, without a copy of the frame of its own. True when the
// surface says it will (EGL's preserved swap); false where the window's
// buffer holds nothing certain after a swap (GLX, or a surface that
// cannot), and then nothing is changed.
bool KeepWindowPixelsAcrossSwaps();

}  // namespace twinpath
