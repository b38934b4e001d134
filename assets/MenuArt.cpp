// Pictures of the start screen, the main menu with its sub-menus and help
// pages, and the level picker.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/Catalog.h"
#include "state/FaceNames.h"
#include "assets/TileArt.h"
#include "assets/UiKit.h"

namespace twinpath::artgen {

namespace {

// Draws the menu and level-picker art in code and offers it to a catalog by path. AddMenuArt, at
// the end, is the entry point: it pairs resource paths with drawing functions, which build an
// Image of fixed size and return it. Helpers such as MenuGround, DrawLogo, HelpDiagram and KeyCap
// instead paint onto an image or canvas owned by the caller. Later drawing covers earlier drawing,
// so the order of calls inside a function is part of the picture. The functions share only
// constants: the palette, the screen size and the help texts.
constexpr int kScreenW = 1080;
// Mahjong faces of the pictures.
constexpr int kOneCircle = 9;
// Same zero-based numbering as the tiles in HelpDiagram, where 9 is one circle and 11 three
// circles.
constexpr int kFirstFlower = 34;
constexpr int kScreenH = 1920;

// Shared palette. These colours are opaque; translucent uses go through WithAlpha where they are
// drawn, so a change here reaches panels, frames and buttons alike.
const Color kJade = Rgb(0x11695a);
const Color kJadeDeep = Rgb(0x062c2c);
const Color kGold = Rgb(0xf4c24e);
const Color kGoldDeep = Rgb(0x9a6410);
const Color kInk = Rgb(0x1c140a);

// Looks a face up by its material path in a catalog filled anew on each call, then runs that
// entry's drawing function. The entry belongs to the local catalog, so the picture has to be made
// before returning. An unknown path gives the blank face ground, so a wrong index shows up as an
// empty tile and not as an error.
Image FacePicture(const std::string& path) {
    Catalog faces;
    AddMahjongFaces(faces);
    AddGemFaces(faces);
    AddSymbolFaces(faces);
    AddPlantFaces(faces);
    const Entry* e = faces.Find(path);
    return e ? e->picture() : FaceGround();
}

// A tile face standing on a small ivory cube edge, `w` pixels wide.
Image TilePicture(const std::string& path, int w) {
    // Multiplying before dividing keeps the integer result exact to the pixel; dividing first
    // would round the ratio to a whole number.
    const int h = w * kFaceHeight / kFaceWidth;
    // The cube edge is a ninth of the width, rounded down: a 136-pixel tile gets 15 pixels. The
    // image adds 4 pixels of margin left, top and right and 6 below, so callers must place it by
    // its own width() and height(), not by w.
    const int depth = w / 9;
    Image img(w + 8, h + depth + 10);
    Canvas cv(img);
    const Shape block = RoundRect({4, 4, w + 4.0f, h + depth + 4.0f}, w * 0.1f);
    cv.Shadow(block, {2, 5}, 4, Rgb(0x000000, 0.45f));
    // The gradient covers only the lower edge, because the face composited later hides the rest of
    // the block.
    cv.Fill(block, Linear({0, float(h)}, {0, float(h + depth)}, {{0, Rgb(0xd8c8a0)}, {1, Rgb(0xa89068)}}));
    Image face = FacePicture(path).Scaled(w, h);
    // The scaled face has square corners. The mask cuts them to the same radius as the block, w *
    // 0.1, so that they do not stick out past its rounded outline.
    Image mask(w, h);
    Canvas mc(mask);
    mc.Fill(RoundRect({0, 0, float(w), float(h)}, w * 0.1f), Rgb(0xffffff));
    face.MaskBy(mask);
    img.Composite(face, 4, 4);
    return img;
}

// Paints background, glow, tiles and frame in that order. Positions come from kScreenW and
// kScreenH and not from the canvas, so the canvas must have the full screen size.
void MenuGround(Canvas& cv, Color top, Color bottom) {
    cv.FillAll([&](Vec q) {
        // Goes from top at y 0 to bottom at y 1920.
        Color c = Mix(top, bottom, q.y / kScreenH);
        // A faint lattice like carved screens.
        const float u = std::fmod(q.x + q.y + 4000, 120.0f), v = std::fmod(q.x - q.y + 4000, 120.0f);
        // Distance to the nearest diagonal of either direction, in steps of x + y or x - y. Adding
        // 4000 above keeps the fmod argument positive: x - y can fall to about -1920, and a
        // negative remainder would break the distance.
        const float line = std::min(std::min(u, 120 - u), std::min(v, 120 - v));
        // The brightening fades to nothing at the line's border: 0.05 at distance 0, 0.025 at
        // 1.25, none from 2.5 on.
        if (line < 2.5f) c = Lighter(c, 0.05f * (1 - line / 2.5f));
        return c;
    });
    // A warm glow around (540, 730) that is fully clear at 672 pixels, half the radius of 1344,
    // and then darkens towards the screen's corners.
    cv.Fill(Rect({0, 0, kScreenW, kScreenH}),
            Radial({kScreenW / 2.0f, kScreenH * 0.38f}, kScreenH * 0.7f, {{0, Rgb(0xfff0c0, 0.14f)}, {0.5f, Rgb(0, 0)}, {1, Rgb(0x000000, 0.45f)}}));
    // A few tiles drifting in the dark, barely there.
    const struct { float x, y, r; } drift[] = {{150, 260, -0.35f}, {930, 420, 0.3f}, {110, 1300, 0.25f}, {960, 1550, -0.4f},
                                               {820, 1120, 0.15f}, {260, 1700, -0.15f}, {560, 120, 0.1f}};
    for (auto d : drift) {
        // The outline is built around the origin, so the tilt turns the tile about its own centre
        // before it lands at its position.
        const Shape tile = Moved(RoundRect({-60, -76, 60, 76}, 14), {d.x, d.y}, d.r);
        cv.Fill(tile, Rgb(0xf8f1de, 0.05f));
        cv.Fill(Outline(tile, 4), Rgb(0xf4c24e, 0.10f));
    }
    // Gold border lines framing the screen.
    cv.Fill(Outline(RoundRect({36, 36, kScreenW - 36.0f, kScreenH - 36.0f}, 40), 5), WithAlpha(kGold, 0.55f));
    cv.Fill(Outline(RoundRect({52, 52, kScreenW - 52.0f, kScreenH - 52.0f}, 30), 2), WithAlpha(kGold, 0.35f));
}

// Full-screen background in two colours; the splash and main menu use jade, the level picker blue.
Image Ground(Color top, Color bottom) {
    Image img(kScreenW, kScreenH);
    Canvas cv(img);
    MenuGround(cv, top, bottom);
    return img;
}

// Places everything relative to c: the name 40 pixels above it, the tiles 330 to either side and
// 150 below. This lets Logo and Splash share one drawing on images of different sizes.
void DrawLogo(Image& img, Vec c) {
    // Two matching tiles joined under the name by a path with two turns.
    Canvas cv(img);
    const Image tile = TilePicture(FaceMaterialPath(0, kOneCircle), 136);
    const Vec left{c.x - 330, c.y + 150}, right{c.x + 330, c.y + 150};
    // The lower run passes 36 pixels beneath the tile pictures, whatever height the face ratio
    // gives them.
    const float bottom = left.y + tile.height() / 2.0f + 36;
    // Both ends start 40 pixels below the tile centres, under the tiles. The path is therefore
    // drawn first, and the tiles composited afterwards cover its ends.
    const Shape path = Polyline({{left.x, left.y + 40}, {left.x, bottom}, {right.x, bottom}, {right.x, right.y + 40}}, 14);
    cv.Shadow(path, {0, 0}, 14, Rgb(0xffd35a, 0.9f));
    cv.Fill(path, Linear({0, bottom - 8}, {0, bottom + 8}, {{0, Rgb(0xfffbe0)}, {1, Rgb(0xffc53a)}}));
    img.Composite(tile, static_cast<int>(left.x - tile.width() / 2.0f), static_cast<int>(left.y - tile.height() / 2.0f));
    img.Composite(tile, static_cast<int>(right.x - tile.width() / 2.0f), static_cast<int>(right.y - tile.height() / 2.0f));
    TextStyle st;
    st.font = Font::Serif;
    st.size = 170;
    // Leaves 40 pixels in all beside the name: 960 on the 1000-pixel logo, 1040 on the splash.
    st.maxWidth = img.width() - 40.0f;
    st.fill = Linear({0, 20}, {0, 210}, {{0, Rgb(0xfff6c8)}, {0.5f, kGold}, {1, Rgb(0xc8820e)}});
    st.outline = Rgb(0x3a2406);
    st.outlineWidth = 10;
    st.shadow = Rgb(0x000000, 0.55f);
    st.shadowOffset = {0, 10};
    st.shadowBlur = 12;
    DrawText(img, "Twin Path", {c.x, c.y - 40}, st);
}

Image Logo() {
    Image img(1000, 480);
    DrawLogo(img, {500, 170});
    return img;
}

Image Splash() {
    Image img = Ground(kJade, kJadeDeep);
    DrawLogo(img, {540, 820});
    return img;
}

// The icon fills x 52 to 156 and the label, centred at 390 with at most 420 pixels, x 180 to 600.
// A larger limit or icon would make long names touch the icon.
Image MenuButton(const char* label, Icon icon, Color face, Color dark) {
    Image img(680, 180);
    DrawButtonBody(img, face, dark, 56);
    DrawIcon(img, icon, {104, 82}, 104);
    DrawLabel(img, label, {390, 80}, 72, Darker(dark, 0.45f), 420);
    return img;
}

Image RoundButton(Icon icon, Color face, Color dark) {
    Image img(170, 170);
    DrawButtonBody(img, face, dark, 80);
    DrawIcon(img, icon, {85, 76}, 92);
    return img;
}

// Style must be 0 to 4, as it indexes both tables unchecked. The tables and the style numbers of
// FaceMaterialPath have to keep the same order.
Image StyleCard(int style) {
    // Each style's first face; the mahjong styles show one circle and the first flower.
    static const int faces[5] = {kOneCircle, kFirstFlower, 0, 0, 0};
    static const char* const names[5] = {"Mahjong", "Flowers", "Gems", "Symbols", "Plants"};
    Image img(200, 250);
    DrawPanel(img, {8, 8, 192, 242}, 26, WithAlpha(kJadeDeep, 0.85f), WithAlpha(kGold, 0.8f), 4);
    const Image tile = TilePicture(FaceMaterialPath(style, faces[style]), 120);
    img.Composite(tile, (200 - tile.width()) / 2, 22);
    DrawLabel(img, names[style], {100, 212}, 34, kInk, 176, Font::Sans);
    return img;
}

// Made to lie centred over a StyleCard: 220 by 270 is the card's 200 by 250 plus 10 pixels on each
// side, and the ring runs along the card's border. Resize the two together.
Image StyleMarker() {
    Image img(220, 270);
    Canvas cv(img);
    const Shape ring = Outline(RoundRect({10, 10, 210, 260}, 30), 7);
    cv.Shadow(ring, {0, 0}, 8, Rgb(0xffd35a));
    cv.Fill(ring, Linear({0, 10}, {0, 260}, {{0, Rgb(0xfff3b0)}, {1, kGold}}));
    const Shape badge = Circle({186, 36}, 26);
    cv.Shadow(badge, {0, 3}, 3, Rgb(0x000000, 0.4f));
    cv.Fill(badge, Linear({0, 10}, {0, 62}, {{0, Rgb(0x7ee07a)}, {1, Rgb(0x2e9a3a)}}));
    cv.Stroke(badge, 3, Rgb(0xffffff));
    DrawIcon(img, Icon::Check, {186, 36}, 34);
    return img;
}

// Stars show the difficulty; 0 gives a plain button with the label in the middle. With stars the
// label moves left and may fill x 70 to 430, while the stars begin at 450.
Image ChoiceButton(const char* label, int stars, Color face, Color dark) {
    Image img(600, 160);
    DrawButtonBody(img, face, dark, 50);
    DrawLabel(img, label, {stars > 0 ? 250.0f : 300.0f, 72}, 64, Darker(dark, 0.45f), stars > 0 ? 360 : 520);
    Canvas cv(img);
    for (int i = 0; i < stars; ++i) {
        // Two stars to a row. One star is shifted by 22 to the middle of the pair's place, at
        // (492, 72). Up to two share the row at y 72; with more, rows lie at 50 and 94, so four
        // stars form a square and a third stands at (470, 94).
        const Vec c{470.0f + (i % 2) * 44 + (stars == 1 ? 22 : 0), stars <= 2 ? 72.0f : 50.0f + (i / 2) * 44};
        const Shape s = Star(c, 20, 8.5f, 5);
        cv.Shadow(s, {0, 2}, 2, Rgb(0x000000, 0.4f));
        cv.Fill(s, Linear({0, c.y - 20}, {0, c.y + 20}, {{0, Rgb(0xfff6a0)}, {1, Rgb(0xf5a800)}}));
        cv.Stroke(s, 2, Rgb(0x8a5000));
    }
    return img;
}

// Fits centred over a ChoiceButton, 20 pixels larger on each side, with the ring's rectangle 6
// pixels outside the button. The check badge sits top left, away from the stars on the right.
Image ChoiceMarker() {
    Image img(640, 200);
    Canvas cv(img);
    const Shape ring = Outline(RoundRect({14, 14, 626, 186}, 60), 8);
    cv.Shadow(ring, {0, 0}, 10, Rgb(0xffe37a));
    cv.Fill(ring, Rgb(0xfff6c8));
    const Shape badge = Circle({40, 40}, 30);
    cv.Shadow(badge, {0, 3}, 3, Rgb(0x000000, 0.4f));
    cv.Fill(badge, Linear({0, 10}, {0, 70}, {{0, Rgb(0x7ee07a)}, {1, Rgb(0x2e9a3a)}}));
    cv.Stroke(badge, 3, Rgb(0xffffff));
    DrawIcon(img, Icon::Check, {40, 40}, 40);
    return img;
}

Image SubPanel() {
    Image img(900, 1040);
    DrawPanel(img, {20, 20, 880, 1020}, 60, WithAlpha(kJadeDeep, 0.95f), WithAlpha(kGold, 0.9f), 8);
    Canvas cv(img);
    cv.Fill(Outline(RoundRect({46, 46, 854, 994}, 40), 2.5f), WithAlpha(kGold, 0.35f));
    return img;
}

// A ribbon with a title on it. Both long edges are curves with control points 30 pixels above
// their ends, so the middle rises 15: it spans y 35 to 145, against 50 to 160 at the ends. The
// label's centre at 94 follows the middle, not the ends.
Image Heading(const char* text, Color ribbon) {
    Image img(820, 200);
    Canvas cv(img);
    Path band;
    band.MoveTo({40, 50}).QuadTo({410, 20}, {780, 50}).LineTo({780, 160}).QuadTo({410, 130}, {40, 160}).LineTo({40, 50});
    const Shape b = band.Fill();
    cv.Shadow(b, {0, 6}, 6, Rgb(0x000000, 0.4f));
    cv.Fill(b, Linear({0, 30}, {0, 160}, {{0, Lighter(ribbon, 0.3f)}, {1, Darker(ribbon, 0.2f)}}));
    // A negative offset shrinks the ribbon, so this trim line runs inside its edge and follows the
    // same curve.
    cv.Fill(Outline(Offset(b, -7), 3), WithAlpha(Lighter(ribbon, 0.6f), 0.8f));
    DrawLabel(img, text, {410, 94}, 76, Darker(ribbon, 0.6f), 660);
    return img;
}

// ---- help -----------------------------------------------------------------

struct HelpText {
    std::string title;
    std::vector<std::string> rules;
    std::string close;
};

const HelpText kHelpEn = {
    "How to Play",
    {"Tap two matching tiles to take them off the board.",
     "They must be side by side, or joined by a path of at most three straight lines (two turns) through empty cells.",
     "The path may run around the outside of the board.",
     "Stuck? Hint shows a pair; Shuffle deals the tiles again.",
     "Challenge: clear the board before the time runs out. Quick matches in a row earn bonus points.",
     "Relax has no clock. Classic and Modern: pick a difficulty and beat your best time.",
     "Modern: pinch or mouse wheel to zoom.",
     "Modern: drag to pan the board."},
    "Tap anywhere to close"};

// Rule for rule the same order as kHelpEn, as both go through the same layout and beside the same
// diagram.
const HelpText kHelpZh = {
    "游戏说明",
    {"点击两张相同的牌，即可把它们消除。",
     "两张牌必须相邻，或能用不超过三段直线（最多拐两个弯）经过空格连通。",
     "连线可以绕到棋盘外侧。",
     "找不到可消的牌？“提示”会标出一对，“洗牌”会重新发牌。",
     "挑战模式：在时间用完前清空棋盘；连续快速配对可得奖励分。",
     "休闲模式不计时。经典与现代模式：选择难度，刷新最佳用时。",
     "现代模式：双指捏合或鼠标滚轮缩放棋盘。",
     "现代模式：拖动棋盘即可平移。"},
    "点击任意处关闭"};

// The origin is the centre of the top left tile, not a corner. With columns 96 apart, x 268 puts
// the five columns at 268 to 652, centred on 460, the middle of the help page.
void HelpDiagram(Image& img, Vec origin) {
    // A small board: the two glowing tiles are joined by a path that turns
    // twice, passing around another tile.
    Canvas cv(img);
    const int tw = 86;
    const float stepX = 96, stepY = 116;
    auto at = [&](int col, int row) { return Vec{origin.x + col * stepX, origin.y + row * stepY}; };
    // Mahjong faces by index (-1 an empty cell): three circles, five bamboos,
    // red dragon, seven characters; red dragon, two characters, south wind,
    // nine circles.
    const int faces[2][5] = {{11, 22, 31, -1, 6}, {31, 1, 28, -1, 17}};
    const Vec a = at(0, 1), b = at(2, 0);
    const float pathY = at(0, 2).y + 4;
    // The pair is the red dragons at (0, 1) and (2, 0): down from the first,
    // right under the board, up the empty column 3 and left into the second.
    const Vec p0{a.x, a.y + 64}, p1{a.x, pathY}, p2{at(3, 0).x, pathY}, p3{at(3, 0).x, b.y}, p4{b.x + 46, b.y};
    const Shape line = Polyline({p0, p1, p2, p3, p4}, 10);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 5; ++col) {
            // Column 3 is empty in both rows; -1 must not reach FaceMaterialPath as a face index.
            if (faces[row][col] < 0) continue;
            const Image t = TilePicture(FaceMaterialPath(0, faces[row][col]), tw);
            const Vec c = at(col, row);
            const bool pair = (row == 1 && col == 0) || (row == 0 && col == 2);
            if (pair) {
                // The glow goes down before its tile is composited, so only the halo around the
                // tile remains visible.
                cv.Shadow(RoundRect({c.x - 52, c.y - 66, c.x + 52, c.y + 72}, 14), {0, 0}, 10, Rgb(0xffd84a, 0.9f));
            }
            img.Composite(t, static_cast<int>(c.x - t.width() / 2.0f), static_cast<int>(c.y - t.height() / 2.0f));
        }
    // Drawn after the loop so that the tiles cannot cover the line.
    cv.Shadow(line, {0, 0}, 8, Rgb(0xffd35a));
    cv.Fill(line, Rgb(0xfff3c0));
    for (Vec corner : {p1, p2, p3}) cv.Fill(Circle(corner, 9), Rgb(0xffb300));
}

// The chinese flag picks fonts, text size, line spacing and the paragraph mode together, so it
// must match the language of the text. Rules flow down from y 540 while the closing line is fixed
// at 1390; added or longer rules must still end above it.
Image Help(const HelpText& text, bool chinese) {
    Image img(920, 1480);
    DrawPanel(img, {20, 20, 900, 1460}, 60, Rgb(0xfaf3e0), kGoldDeep, 8);
    Canvas cv(img);
    cv.Fill(Outline(RoundRect({44, 44, 876, 1436}, 42), 2.5f), WithAlpha(kGold, 0.7f));
    const Font body = chinese ? Font::Cjk : Font::Sans;
    TextStyle title;
    title.font = chinese ? Font::Cjk : Font::Serif;
    title.size = 88;
    title.maxWidth = 760;
    title.fill = Linear({0, 0}, {0, 110}, {{0, Rgb(0x1a7a66)}, {1, Rgb(0x0a3a34)}});
    title.shadow = Rgb(0x000000, 0.2f);
    DrawText(img, text.title, {460, 110}, title);
    HelpDiagram(img, {268, 250});
    // Eight rules: they start close under the diagram and sit close
    // together, so that the last clears the closing line.
    float y = 540;
    int n = 1;
    for (const std::string& rule : text.rules) {
        const Shape bullet = Circle({104, y + 24}, 22);
        cv.Fill(bullet, Linear({0, y}, {0, y + 48}, {{0, Rgb(0x2aa88a)}, {1, Rgb(0x0f5a4f)}}));
        TextStyle num;
        num.font = Font::Sans;
        num.size = 28;
        DrawText(img, std::to_string(n++), {104, y + 24}, num);
        // The returned y already accounts for wrapped lines, so each rule starts 16 pixels below
        // the end of the one before. Text runs from x 146 to at most 846, inside the inner border
        // at 876.
        y = DrawParagraph(img, rule, {146, y + 2}, 700, body, chinese ? 36 : 31, Rgb(0x3a2a18), chinese, chinese ? 1.45f : 1.32f);
        y += 16;
    }
    TextStyle foot;
    foot.font = body;
    foot.size = 32;
    foot.fill = Solid(Rgb(0x8a6a40));
    DrawText(img, text.close, {460, 1390}, foot);
    return img;
}

// Without a Chinese font the whole page switches to English, text and layout flag together, since
// Font::Cjk would have no file behind it. The picture still exists under its path, and the warning
// tells whoever runs the generator.
Image HelpZh() {
    if (FontFile(Font::Cjk).empty()) {
        std::fprintf(stderr, "twinpath_artgen: warning: no Chinese font installed; Menu/help_zh shows the English text\n");
        return Help(kHelpEn, false);
    }
    return Help(kHelpZh, true);
}

// ---- the keys page of the help ----------------------------------------------------

struct KeyRow {
    std::vector<std::string> caps;  // the keys, one cap each
    std::string what;
};

// Filled by position, so the order of the fields matters: the three leading strings are of one
// type, and swapping them would still compile.
struct KeysText {
    std::string title;
    std::string boardHeading, menuHeading;
    std::vector<KeyRow> board, menus;
    std::string close;
};

const KeysText kKeysEn = {
    "Keys",
    "On the board",
    "In the menus",
    {{{"\u2190", "\u2191", "\u2192", "\u2193"}, "Move the cursor over the tiles"},
     {{"Enter", "Space"}, "Pick the tile under the cursor"},
     {{"H"}, "Hint"},
     {{"S"}, "Shuffle"},
     {{"Z"}, "Undo the last pair"},
     {{"P"}, "Pause"},
     {{"+", "-"}, "Zoom (Modern)"}},
    {{{"Tab", "\u2190\u2191\u2192\u2193"}, "Move between the buttons"},
     {{"Enter", "Space"}, "Press the button"},
     {{"Esc"}, "Back"}},
    "Tap or press Enter to close"};

const KeysText kKeysZh = {
    "键盘操作",
    "棋盘上",
    "菜单中",
    {{{"\u2190", "\u2191", "\u2192", "\u2193"}, "在牌之间移动光标"},
     {{"Enter", "Space"}, "选取光标下的牌"},
     {{"H"}, "提示"},
     {{"S"}, "洗牌"},
     {{"Z"}, "撤销上一对"},
     {{"P"}, "暂停"},
     {{"+", "-"}, "缩放（现代模式）"}},
    {{{"Tab", "\u2190\u2191\u2192\u2193"}, "在按钮之间移动"},
     {{"Enter", "Space"}, "按下按钮"},
     {{"Esc"}, "返回"}},
    "点击任意处或按回车键关闭"};

// A key cap: an ivory block with its label; returns the cap's width.
float KeyCap(Image& img, const std::string& label, Vec left) {
    // The arrows are not in every sans font.
    const bool arrows = label.rfind("\u2190", 0) == 0 || label.rfind("\u2191", 0) == 0 ||
                        label.rfind("\u2192", 0) == 0 || label.rfind("\u2193", 0) == 0;
    // The test above checks only the start of the label, since rfind with position 0 can match
    // nowhere else. The left arrow stands in for all four: if the sans font lacks it, arrow labels
    // use the symbol font.
    const Font font = arrows && !HasGlyph(Font::Sans, U'\u2190') ? Font::Symbols : Font::Sans;
    TextStyle style;
    style.font = font;
    style.size = 30;
    style.fill = Solid(Rgb(0x3a2a18));
    // Must be measured with the font and size it is drawn with, or the label would not fit its
    // cap.
    const float textWidth = static_cast<float>(MeasureText(font, style.size, label));
    // Short labels share a width of 64, so single letters line up; longer ones get 18 pixels on
    // each side. A text 20 wide gives 64, one 80 wide gives 116.
    const float w = std::max(64.0f, textWidth + 36);
    Canvas cv(img);
    const Shape cap = RoundRect({left.x, left.y - 30, left.x + w, left.y + 30}, 14);
    cv.Shadow(cap, {0, 4}, 4, Rgb(0x000000, 0.35f));
    cv.Fill(cap, Linear({0, left.y - 30}, {0, left.y + 30}, {{0, Rgb(0xfffaf0)}, {1, Rgb(0xd8c8a0)}}));
    cv.Stroke(cap, 2, Rgb(0x8a6a40));
    DrawText(img, label, {left.x + w / 2, left.y}, style);
    return w;
}

// Same page frame as Help, with two sections of key rows in place of rules.
Image HelpKeys(const KeysText& text, bool chinese) {
    Image img(920, 1480);
    DrawPanel(img, {20, 20, 900, 1460}, 60, Rgb(0xfaf3e0), kGoldDeep, 8);
    Canvas cv(img);
    cv.Fill(Outline(RoundRect({44, 44, 876, 1436}, 42), 2.5f), WithAlpha(kGold, 0.7f));
    const Font body = chinese ? Font::Cjk : Font::Sans;
    TextStyle title;
    title.font = chinese ? Font::Cjk : Font::Serif;
    title.size = 88;
    title.maxWidth = 760;
    title.fill = Linear({0, 0}, {0, 110}, {{0, Rgb(0x1a7a66)}, {1, Rgb(0x0a3a34)}});
    title.shadow = Rgb(0x000000, 0.2f);
    DrawText(img, text.title, {460, 110}, title);
    TextStyle heading;
    heading.font = chinese ? Font::Cjk : Font::Display;
    heading.size = 44;
    heading.fill = Solid(Rgb(0x0f5a4f));
    float y = 230;
    // Advances the shared y, so the second section begins where the first ended. If no row needs
    // extra height, the board's heading is at 230 and its seven rows start at 330; the menu
    // heading follows at 948 and its last row at 1216, clear of the closing line at 1390.
    auto section = [&](const std::string& name, const std::vector<KeyRow>& rows) {
        DrawText(img, name, {460, y}, heading);
        cv.Fill(RoundRect({120, y + 34, 800, y + 38}, 2), WithAlpha(kGold, 0.6f));
        y += 100;
        for (const KeyRow& row : rows) {
            float x = 90;
            // Caps are laid left to right, each 12 pixels after the previous one. Four arrows of
            // the minimum width take x from 90 to 394.
            for (const std::string& cap : row.caps) x += KeyCap(img, cap, {x, y}) + 12;
            // The description starts in one column when the caps leave room.
            const float left = std::max(x + 16, 420.0f);
            // The width shrinks as the start moves right, so the text ends by x 830. The small
            // lift brings the first line level with the caps, which are centred on y.
            const float bottom = DrawParagraph(img, row.what, {left, y - (chinese ? 24 : 22)}, 830 - left, body,
                                               chinese ? 34 : 30, Rgb(0x3a2a18), chinese, 1.25f);
            // Rows are 84 apart unless a wrapped description needs more; then the next row starts
            // 40 below its end.
            y = std::max(y + 84, bottom + 40);
        }
        y += 30;
    };
    section(text.boardHeading, text.board);
    section(text.menuHeading, text.menus);
    TextStyle foot;
    foot.font = body;
    foot.size = 32;
    foot.fill = Solid(Rgb(0x8a6a40));
    DrawText(img, text.close, {460, 1390}, foot);
    return img;
}

// Falls back to English under the same condition as HelpZh, but prints no message of its own.
Image HelpKeysZh() {
    if (FontFile(Font::Cjk).empty()) return HelpKeys(kKeysEn, false);
    return HelpKeys(kKeysZh, true);
}

// The keyboard focus: a light ring with a cool glow, apart from the gold
// of the choice markers, stretched over the focused button.
Image FocusRing() {
    Image img(240, 240);
    Canvas cv(img);
    const Shape ring = Outline(RoundRect({12, 12, 228, 228}, 44), 9);
    cv.Shadow(ring, {0, 0}, 10, Rgb(0x3aa8ff));
    cv.Fill(ring, Rgb(0xf2fbff));
    // A thinner blue line on the same rectangle as the pale ring, drawn last so that it shows
    // within it.
    cv.Fill(Outline(RoundRect({12, 12, 228, 228}, 44), 3), Rgb(0x2a8ae8));
    return img;
}

Image RecordsPanel() {
    Image img(900, 1500);
    DrawPanel(img, {20, 20, 880, 1480}, 60, WithAlpha(kJadeDeep, 0.97f), WithAlpha(kGold, 0.9f), 8);
    Canvas cv(img);
    cv.Fill(Outline(RoundRect({46, 46, 854, 1454}, 40), 2.5f), WithAlpha(kGold, 0.35f));
    // Faint bands behind the ten rows.
    for (int r = 0; r < 10; r += 2) {
        // Rows are placed from the panel's middle at 750: the first is at 405 and they are 88
        // apart, the tenth at 1197. Only the even ones get a band, 84 high. Text laid over the
        // panel has to use the same start and step.
        const float y = 1500 / 2.0f - 345 + 88.0f * r;
        cv.Fill(RoundRect({70, y - 42, 830, y + 42}, 20), Rgb(0xffffff, 0.06f));
    }
    return img;
}

// ---- level picker -----------------------------------------------------------------

Image LevelCell() {
    // An ivory tile: the picker's level numbers are printed on it in brown.
    Image img(170, 200);
    Canvas cv(img);
    const Shape block = RoundRect({6, 6, 164, 194}, 20);
    cv.Shadow(block, {2, 6}, 5, Rgb(0x000000, 0.45f));
    cv.Fill(block, Linear({0, 150}, {0, 194}, {{0, Rgb(0xd8c8a0)}, {1, Rgb(0xa08660)}}));
    // The face is 12 pixels shorter than the block, 176 against 188, which leaves the brown strip
    // from y 182 to 194 as the tile's thickness.
    Image face = FaceGround().Scaled(158, 176);
    Image mask(158, 176);
    Canvas mc(mask);
    mc.Fill(RoundRect({0, 0, 158, 176}, 20), Rgb(0xffffff));
    face.MaskBy(mask);
    img.Composite(face, 6, 6);
    return img;
}

// The scale of 1.1 makes the 110-pixel picture 100 units wide, and it must be set before the icon
// shape is drawn.
Image LockPicture() {
    Image img(110, 110);
    Canvas cv(img);
    cv.Scale(1.1f);
    const Shape s = IconShape(Icon::Lock);
    cv.Shadow(s, {1, 3}, 3, Rgb(0x000000, 0.45f));
    cv.Fill(s, Linear({0, 20}, {0, 92}, {{0, Rgb(0xf6d77a)}, {0.5f, Rgb(0xd8a032)}, {1, Rgb(0x9a6410)}}));
    cv.Stroke(s, 2, Rgb(0x5a3a08));
    return img;
}

}  // namespace

// Registers functions, not finished images. The paths are the names under which the pictures are
// looked up, so renaming one affects its users. Small lambdas supply the arguments where a drawing
// function takes some.
void AddMenuArt(Catalog& c) {
    c.Picture("Start/splash", Splash);
    c.Picture("Menu/menu_back", [] { return Ground(kJade, kJadeDeep); });
    c.Picture("Menu/title", Logo);
    c.Picture("Menu/pb_relax", [] { return MenuButton("Relax", Icon::Relax, Rgb(0x5cbf5a), Rgb(0x2a7a2e)); });
    c.Picture("Menu/pb_challenge", [] { return MenuButton("Challenge", Icon::Challenge, Rgb(0xff8c3a), Rgb(0xb8441a)); });
    c.Picture("Menu/pb_classic", [] { return MenuButton("Classic", Icon::Classic, Rgb(0x3f92e4), Rgb(0x1d4c98)); });
    c.Picture("Menu/pb_modern", [] { return MenuButton("Modern", Icon::Modern, Rgb(0xa070e6), Rgb(0x58309e)); });
    c.Picture("Menu/pb_sound_on", [] { return RoundButton(Icon::SoundOn, kGold, kGoldDeep); });
    c.Picture("Menu/pb_sound_off", [] { return RoundButton(Icon::SoundOff, Rgb(0x9aa0a8), Rgb(0x50565e)); });
    c.Picture("Menu/pb_help", [] { return RoundButton(Icon::Help, kGold, kGoldDeep); });
    // s is captured by value: the loop variable is gone by the time a stored function runs. The
    // bound of 5 matches the tables in StyleCard.
    for (int s = 0; s < 5; ++s) c.Picture("Menu/style_" + std::to_string(s), [s] { return StyleCard(s); });
    c.Picture("Menu/style_sel", StyleMarker);
    c.Picture("Menu/sub_panel", SubPanel);
    c.Picture("Menu/pb_records", [] { return RoundButton(Icon::Star, kGold, kGoldDeep); });
    c.Picture("Menu/records_panel", RecordsPanel);
    c.Picture("Menu/title_records", [] { return Heading("Best Times", Rgb(0x2a9a80)); });
    c.Picture("Menu/title_difficulty", [] { return Heading("Difficulty", Rgb(0x2a9a80)); });
    c.Picture("Menu/title_challenge", [] { return Heading("Challenge", Rgb(0xe07a2a)); });
    c.Picture("Menu/pb_easy", [] { return ChoiceButton("Easy", 1, Rgb(0x5cbf5a), Rgb(0x2a7a2e)); });
    c.Picture("Menu/pb_medium", [] { return ChoiceButton("Medium", 2, Rgb(0x3f92e4), Rgb(0x1d4c98)); });
    c.Picture("Menu/pb_hard", [] { return ChoiceButton("Hard", 3, Rgb(0xff8c3a), Rgb(0xb8441a)); });
    c.Picture("Menu/pb_expert", [] { return ChoiceButton("Expert", 4, Rgb(0xe0404a), Rgb(0x8a1a22)); });
    // The path counts from 0 while the label counts from 1. These modes have no stars, so the
    // label is centred.
    c.Picture("Menu/pb_chall0", [] { return ChoiceButton("Challenge 1", 0, Rgb(0x22b0b8), Rgb(0x0c6a72)); });
    c.Picture("Menu/pb_chall1", [] { return ChoiceButton("Challenge 2", 0, Rgb(0xa070e6), Rgb(0x58309e)); });
    c.Picture("Menu/pb_sel", ChoiceMarker);
    c.Picture("Menu/help", [] { return Help(kHelpEn, false); });
    c.Picture("Menu/help_zh", HelpZh);
    c.Picture("Menu/help_keys", [] { return HelpKeys(kKeysEn, false); });
    c.Picture("Menu/help_keys_zh", HelpKeysZh);
    c.Picture("Menu/focus_ring", FocusRing);
    c.Picture("Level/level_back", [] { return Ground(Rgb(0x1d5a7a), Rgb(0x081c30)); });
    // The same heading as Menu/title_challenge under a second path; change both calls to keep them
    // alike.
    c.Picture("Level/title_challenge", [] { return Heading("Challenge", Rgb(0xe07a2a)); });
    c.Picture("Level/title_relax", [] { return Heading("Relax", Rgb(0x4aa84a)); });
    c.Picture("Level/cell", LevelCell);
    c.Picture("Level/lock", LockPicture);
    c.Picture("Level/pb_left", [] { return RoundButton(Icon::Back, kGold, kGoldDeep); });
    c.Picture("Level/pb_right", [] { return RoundButton(Icon::Next, kGold, kGoldDeep); });
    c.Picture("Level/pb_home", [] { return RoundButton(Icon::Home, Rgb(0x3f92e4), Rgb(0x1d4c98)); });
}

}  // namespace twinpath::artgen
