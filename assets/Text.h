#pragma once

// Text and glyph pictures through SDL_ttf. Fonts come from the Debian font
// packages on the machine; a face that cannot be found leaves the text out
// (with one warning) instead of stopping the run.

#include <string>

#include "assets/Canvas.h"

namespace twinpath::artgen {

enum class Font {
    Sans,      // bold sans for labels and numbers
    Display,   // bold display sans for titles
    Serif,     // bold serif for ornamental titles
    Symbols,   // pictographs: Symbola first
    Mahjong,   // the mahjong tile glyphs U+1F000..U+1F02B
    Cjk,       // Chinese text for the Chinese help picture
};

// Call once before any drawing; safe to call again. Returns false when
// SDL_ttf itself cannot start.
bool InitText();
void ShutdownText();
// File the font was found in, or "" when none was found.
std::string FontFile(Font font);
bool HasGlyph(Font font, char32_t codepoint);

// A coverage picture of some text (white, premultiplied), its size in pixels.
// `outline` > 0 gives the text grown by that many pixels instead.
Image TextMask(Font font, int pixelSize, const std::string& utf8, int outline = 0);
Image GlyphMask(Font font, int pixelSize, char32_t codepoint, int outline = 0);

// Width in pixels of `utf8` at that size (0 without the font).
int MeasureText(Font font, int pixelSize, const std::string& utf8);

// Crops a mask to the pixels it covers.
Image Trimmed(const Image& mask);
// The mask grown by `radius` pixels (round brush), on a canvas `radius`
// larger on every side.
Image Dilated(const Image& mask, float radius);
// Scales a mask to fit inside w x h pixels, keeping its proportions.
Image Fitted(const Image& mask, int w, int h);

struct TextStyle {
    Font font = Font::Sans;
    int size = 48;          // pixel size of the font
    float maxWidth = 0;     // shrink the size until the text fits (0: no limit)
    Paint fill = Solid({1, 1, 1, 1});  // evaluated in pixels, relative to the text's top-left
    Color outline{0, 0, 0, 0};
    int outlineWidth = 0;
    Color shadow{0, 0, 0, 0};
    Vec shadowOffset{0, 3};
    float shadowBlur = 4;
};

// Draws `utf8` centred on `centre` (pixels). Returns the drawn width.
float DrawText(Image& img, const std::string& utf8, Vec centre, const TextStyle& style);
// Draws a mask at `topLeft` (pixels) with a paint evaluated relative to it.
void DrawMask(Image& img, const Image& mask, Vec topLeft, const Paint& paint, float opacity = 1.0f);

}  // namespace twinpath::artgen
