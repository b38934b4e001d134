#pragma once

// Shared look of the tile faces: every face is kFaceWidth x kFaceHeight
// pixels, drawn in design units 100 wide and 125 high on an ivory ground
// that continues the ivory cube it is put on.

#include "assets/Canvas.h"

namespace twinpath::artgen {

constexpr int kFaceWidth = 128;
constexpr int kFaceHeight = 160;
constexpr float kFaceUnitsW = 100.0f;
constexpr float kFaceUnitsH = 125.0f;

extern const Color kIvory;
extern const Color kIvoryShade;

// The ivory ground of a face.
Image FaceGround();
// A canvas on `img` in face design units.
Canvas FaceCanvas(Image& img);
// Small engraved corner mark for faces that need a number (flowers, seasons).
void CornerNumber(Image& img, int number, Color color);

}  // namespace twinpath::artgen
