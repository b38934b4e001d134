#pragma once

// Pieces shared by the play screen themes and the menus: palettes, icons,
// buttons, panels and lettering.

#include <string>
#include <vector>

#include "assets/Canvas.h"
#include "assets/Text.h"

namespace twinpath::artgen {

struct Palette {
    Color top, bottom;      // background gradient
    Color bar, barDark;     // bars and panels
    Color accent, accentDark;
    Color second, secondDark;  // a second button colour
    Color ink;              // dark lettering outline
    Color glow;             // light details
};

enum class Icon { Home, Hint, Shuffle, Replay, Next, Back, SoundOn, SoundOff, Help, Lock, Star, Check, Relax, Challenge, Classic, Modern, Undo };

// Draws an icon in white (with a soft dark shadow) centred on `c`, `size`
// pixels across.
void DrawIcon(Image& img, Icon icon, Vec c, float size, Color col = {1, 1, 1, 1});

// The icon's region in a 100 x 100 box, for callers that paint it themselves.
Shape IconShape(Icon icon);

// A glossy rounded button filling the picture, with the given colours.
void DrawButtonBody(Image& img, Color face, Color dark, float radius);

// Standard lettering: white with a dark outline and a drop shadow.
void DrawLabel(Image& img, const std::string& text, Vec centre, int size, Color outline, float maxWidth = 0,
               Font font = Font::Display);

// Wraps `text` into lines no wider than `width` pixels: at spaces, or between
// any two characters when `anywhere` (Chinese). Returns the lines.
std::vector<std::string> WrapText(const std::string& text, Font font, int size, float width, bool anywhere);

// Draws wrapped text from `topLeft` downwards; returns the y below it.
float DrawParagraph(Image& img, const std::string& text, Vec topLeft, float width, Font font, int size, Color col,
                    bool anywhere, float lineGap = 1.35f);

// A rounded panel in `box`: soft shadow, gradient fill and a rim.
void DrawPanel(Image& img, Box box, float radius, Color fill, Color rim, float rimWidth);

}  // namespace twinpath::artgen
