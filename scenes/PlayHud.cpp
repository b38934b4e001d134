#include "scenes/PlayHud.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "engine/Engine.h"
#include "menus/CanvasFit.h"
#include "play/PlayScript.h"
#include "play/ProgressShowBar.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {

// The HUD follows the screen height: 1920 reference units are the full
// height, so a label of 58 units is 3 % of the screen, and the width in
// units varies with the screen's shape. A dense screen raises the scale
// until the buttons are wide enough for a finger; the height in units is
// then less.
constexpr float kRefHeight = 1920.0f;
constexpr int kLabelSize = 62;     // the HUD text, above 3 % of the height
constexpr float kButton = 124.0f;  // bottom-bar buttons; 62 px at 540 x 960
constexpr float kTopBar = 170.0f;
constexpr float kBottomBar = 130.0f;
constexpr int kLowestLabel = kLabelSize - 4;
// The bars' name plate and both side labels need this much across.
constexpr float kBarMinWidth = 660.0f;
// A side label's longest count, "156(30)", takes about this many units of
// width per unit of type (bold digits are wide).
constexpr float kSideLabelWidthPerUnit = 4.4f;
// The name plate, and the least of its size a narrow bar may shrink it to.
constexpr Vec2 kNamePlate{380, 100};
constexpr float kLeastPlate = 0.6f;
// The clock's plate holds "00:00" or a five-digit score at its type.
constexpr float kLeastTimePlate = 260.0f;
// The captions' type, and the width "tiles (pairs)" takes per unit of it.
constexpr int kCaptionLabel = 34;
constexpr float kCaptionWidthPerUnit = 5.7f;

const Color kWhite{1, 1, 1, 1};
const Color kShade{0, 0, 0, 0.55f};
const Color kBadge{0.08f, 0.07f, 0.09f, 0.9f};
const Color kNotice{0.08f, 0.07f, 0.09f, 0.8f};
const Color kCaption{1, 1, 1, 0.72f};
const Color kGold{1.0f, 0.84f, 0.36f, 1};

class UiBuilder {
public:
    explicit UiBuilder(Engine& e) : e_(e) {}

    GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
        GameObject* o = e_.CreateObject(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->anchor = anchor;
        rect->offset = offset;
        rect->size = size;
        return o;
    }
    GameObject* Picture(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                        Color color = kWhite) {
        GameObject* o = Node(name, parent, anchor, offset, size);
        o->AddComponent<Image>()->color = color;
        return o;
    }
    GameObject* Label(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size, int fontSize,
                      TextAnchor align = TextAnchor::MiddleCenter) {
        GameObject* o = Node(name, parent, anchor, offset, size);
        auto* text = o->AddComponent<Text>();
        text->fontSize = fontSize;
        text->alignment = align;
        text->bold = true;
        return o;
    }
    GameObject* PushButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset, Vec2 size,
                           std::function<void()> onClick) {
        GameObject* o = Picture(name, parent, anchor, offset, size);
        o->AddComponent<Button>()->onClick = std::move(onClick);
        return o;
    }

private:
    Engine& e_;
};

// A button calls the scene's game controller (which the scene creates
// after the HUD, so that its time bar write comes last in a frame).
std::function<void()> Bind(Engine& e, void (PlayScript::*handler)()) {
    return [&e, handler] {
        GameObject* o = e.scene().Find(ObjectPath::PlayScript);
        if (PlayScript* play = o ? o->GetComponent<PlayScript>() : nullptr) (play->*handler)();
    };
}

// The canvas's size in reference units on this screen.
struct CanvasUnits {
    float width = 1080, height = kRefHeight;
};

GameObject* CanvasRoot(Engine& e, const std::string& name, int sortingOrder, const CanvasDesign& design,
                       CanvasUnits& units) {
    GameObject* root = e.CreateObject(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = Vec2(1080, kRefHeight);
    canvas->matchWidthOrHeight = 1.0f;
    canvas->sortingOrder = sortingOrder;
    const Vec2 screen = e.screenSize;
    const float scale = CanvasFit::ScaleFor(screen, e.screenDpi, design);
    if (scale <= 0) return root;
    const float bySize = screen.y / kRefHeight;
    units.width = screen.x / scale;
    // Exactly the reference height where the density asks for nothing more.
    units.height = scale == bySize ? kRefHeight : screen.y / scale;
    canvas->referenceResolution = Vec2(units.width, units.height);
    return root;
}

void BuildMenuPanel(Engine& e) {
    UiBuilder ui(e);
    CanvasDesign design;
    design.fitArea = Vec2(0, kRefHeight);
    design.narrowestButton = kButton;
    design.lowestText = kLowestLabel;
    design.keepArea = Vec2(kBarMinWidth, 0);
    CanvasUnits units;
    GameObject* root = CanvasRoot(e, ObjectPath::MenuPanel, 0, design, units);
    const float w = units.width;
    GameObject* canvas = ui.Node("Canvas", root, {0.5f, 0.5f}, {0, 0}, {w, units.height});
    // The boards leave about 180 units above and 130 below them on a 16:9
    // screen (more on taller ones), so the bars keep to that.
    const Vec2 top{0.5f, 1.0f};
    const float row1 = -56, row2 = -128;
    // A bar made narrow by a dense small screen leaves the side labels less
    // room: their type shrinks with it, never below what the eye needs.
    const float scale = units.height > 0 ? e.screenSize.y / units.height : 0;
    const float readable = scale > 0 ? MmToPixels(MinTextMm, e.screenDpi) / scale : 0;
    const int readableUnits = static_cast<int>(std::ceil(readable));
    const float room = std::min((w - kNamePlate.x) / 2 - 20, 330.0f);
    const int sideLabel =
        std::min(kLabelSize, std::max(readableUnits, static_cast<int>(room / kSideLabelWidthPerUnit)));
    // Where even that type does not fit beside the name plate, the plate
    // (and the name in it) gives way.
    const float side = std::max(room, sideLabel * kSideLabelWidthPerUnit + 8);
    const float plate = std::clamp((w - 2 * (side + 20)) / kNamePlate.x, kLeastPlate, 1.0f);
    const int levelLabel = std::max(readableUnits, static_cast<int>(std::lround(kLabelSize * plate)));
    ui.Picture("TopImage", canvas, top, {0, -kTopBar / 2}, {w, kTopBar});
    ui.Picture("TopNameImage", canvas, top, {0, row1}, kNamePlate * plate);
    // The clock's plate leaves the corners below the side values to their
    // captions.
    const int captionLabel = std::max(readableUnits, kCaptionLabel);
    const float captionRoom = kCaptionWidthPerUnit * captionLabel;
    const float timePlate = std::clamp(w - 2 * (captionRoom + 24), kLeastTimePlate, std::min(w - 60, 440.0f));
    ui.Picture("TopDecImage", canvas, top, {0, row2}, {timePlate, 68});
    ui.Label("TileText", canvas, {0, 1}, {side / 2 + 16, row1}, {side, 80}, sideLabel);
    ui.Label("LevelText", canvas, top, {0, row1}, {kNamePlate.x * plate - 20, 84}, levelLabel);
    ui.Label("BestText", canvas, {1, 1}, {-side / 2 - 16, row1}, {side, 80}, sideLabel);
    ui.Label("TimeText", canvas, top, {0, row2}, {timePlate - 20, 70}, kLabelSize + 4);
    // What the side values count: small captions in the corners right
    // below them, on two lines where the corner is narrow. The controller
    // writes them.
    const float caption = (w - timePlate) / 2 - 24;
    const float captionTop = row1 - sideLabel * 0.45f - 2;
    const float captionHeight = kTopBar - 12 + captionTop;  // down to the bar's rim
    const float captionY = captionTop - captionHeight / 2;
    for (const auto& [name, anchor, x] : {std::tuple{"TileCaption", Vec2(0, 1), 12 + caption / 2},
                                          std::tuple{"BestCaption", Vec2(1, 1), -12 - caption / 2}}) {
        GameObject* o = ui.Label(name, canvas, anchor, {x, captionY}, {caption, captionHeight}, captionLabel,
                                 TextAnchor::UpperCenter);
        auto* text = o->GetComponent<Text>();
        text->bold = false;
        text->wrap = true;
        text->lineSpacing = 0.72f;  // the fonts' line height is generous
        text->color = kCaption;
    }
    // The challenge time bar along the top edge of the bar.
    const Vec2 barSize{std::min(w - 120, 900.0f), 16};
    GameObject* progress = ui.Picture("Progress", canvas, top, {0, -14}, barSize);
    GameObject* bar = ui.Picture("BarImage", progress, {0.5f, 0.5f}, {0, 0}, barSize);
    bar->AddComponent<ProgressShowBar>();

    GameObject* bottom = ui.Node("BottomObjects", canvas, {0.5f, 0.0f}, {0, kBottomBar / 2}, {w, kBottomBar});
    ui.Picture("BackImage", bottom, {0.5f, 0.5f}, {0, 0}, {w, kBottomBar});
    const float edge = kButton / 2 + 24;
    ui.PushButton("PbExit", bottom, {0, 0.5f}, {edge, 0}, {kButton, kButton}, Bind(e, &PlayScript::OnButtonExit));
    GameObject* hint = ui.PushButton("PbHint", bottom, {1, 0.5f}, {-edge - kButton - 24, 0}, {kButton, kButton},
                                     Bind(e, &PlayScript::OnButtonHint));
    GameObject* shuffle = ui.PushButton("PbReshuffle", bottom, {1, 0.5f}, {-edge, 0}, {kButton, kButton},
                                        Bind(e, &PlayScript::OnButtonReshuffle));
    // Undo leads the hint and reshuffle, away from the home button a slip
    // of the finger would leave the game by.
    ui.PushButton("PbUndo", bottom, {1, 0.5f}, {-edge - 2 * (kButton + 24), 0}, {kButton, kButton},
                  Bind(e, &PlayScript::OnButtonUndo));
    // The counts sit on the badge drawn in the buttons' top-right corner.
    const float badge = kButton * 0.26f;
    for (GameObject* b : {hint, shuffle}) {
        GameObject* count = ui.Label("Text", b, {0.5f, 0.5f}, {badge, badge}, {60, 60}, kLowestLabel);
        count->AddComponent<Image>()->color = kBadge;  // a dark chip keeps the light digits readable
    }
    // The board's message line (a damaged layout, a reshuffle the player
    // did not ask for) is longer than the room between the buttons: a notice
    // on a dark chip just above the bottom bar, over the board's lower edge,
    // shown only while it says something. It takes two lines where the
    // canvas is narrow.
    const float noticeWidth = std::min(w - 48, 1000.0f);
    const float noticeHeight = 2 * kLowestLabel * 1.25f;
    const Vec2 notice{0, kBottomBar + 12 + noticeHeight / 2 + 14};
    // A notice, not a panel: the tiles under it still take their taps.
    ui.Picture("MessBack", canvas, {0.5f, 0.0f}, notice, {noticeWidth + 28, noticeHeight + 28}, kNotice)
        ->GetComponent<Image>()
        ->raycastTarget = false;
    GameObject* message = ui.Label("MessText", canvas, {0.5f, 0.0f}, notice, {noticeWidth, noticeHeight}, kLowestLabel);
    message->GetComponent<Text>()->wrap = true;
}

// One end panel: a shade over the game, the panel, a title, the result and
// its buttons (the controller puts the theme's pictures on them).
GameObject* EndPanel(UiBuilder& ui, GameObject* canvas, const std::string& name, const CanvasUnits& units) {
    GameObject* panel = ui.Picture(name, canvas, {0.5f, 0.5f}, {0, 0}, {units.width, units.height}, kShade);
    ui.Picture("Frame", panel, {0.5f, 0.5f}, {0, -40}, {860, 1000});
    return panel;
}

// Under the result of a win that beats the level's best; the controller
// writes and shows it. In its place after an undo (such a win is no best),
// a quieter line that says why no record was kept.
void NewBestLabel(UiBuilder& ui, GameObject* panel, Vec2 at) {
    GameObject* o = ui.Label("NewBestText", panel, {0.5f, 0.5f}, at, {760, 84}, 72);
    o->GetComponent<Text>()->color = kGold;
    o->SetActive(false);
    GameObject* note = ui.Label("UndoText", panel, {0.5f, 0.5f}, at, {800, 84}, 60);
    note->SetActive(false);
}

void BuildFinalPanels(Engine& e) {
    UiBuilder ui(e);
    // The panels' buttons are wide anyway; what matters is that the title
    // and the frame stay on a narrow screen.
    CanvasDesign design;
    design.fitArea = Vec2(0, kRefHeight);
    design.narrowestButton = 400;
    design.lowestText = 120;
    design.keepArea = Vec2(920, 1100);
    design.shrinkToKeep = true;
    CanvasUnits units;
    GameObject* root = CanvasRoot(e, ObjectPath::FinalPanel, 10, design, units);
    GameObject* canvas = ui.Node("Canvas", root, {0.5f, 0.5f}, {0, 0}, {units.width, units.height});
    const Vec2 mid{0.5f, 0.5f};
    const Vec2 wide{400, 160};
    auto again = Bind(e, &PlayScript::OnButtonPlay);
    auto next = Bind(e, &PlayScript::OnButtonNext);
    auto exit = Bind(e, &PlayScript::OnButtonExit);

    GameObject* final = EndPanel(ui, canvas, "FinalPanel", units);
    ui.Picture("Title", final, mid, {0, 380}, {900, 320});
    ui.Label("FinalTimeText", final, mid, {0, 90}, {760, 170}, 130);
    NewBestLabel(ui, final, {0, -70});
    ui.PushButton("PbAgain", final, mid, {-205, -250}, wide, again);
    ui.PushButton("PbExit", final, mid, {205, -250}, wide, exit);

    GameObject* final9 = EndPanel(ui, canvas, "Final9Panel", units);
    ui.Picture("Title", final9, mid, {0, 380}, {900, 320});
    ui.Label("FinalTimeText", final9, mid, {0, 130}, {760, 170}, 130);
    NewBestLabel(ui, final9, {0, -4});
    ui.PushButton("PbNext", final9, mid, {0, -130}, wide, next);
    ui.PushButton("PbAgain", final9, mid, {-205, -340}, wide, again);
    ui.PushButton("PbExit", final9, mid, {205, -340}, wide, exit);

    GameObject* over = EndPanel(ui, canvas, "OverPanel", units);
    GameObject* title = ui.Label("Title", over, mid, {0, 200}, {760, 200}, 120);
    title->GetComponent<Text>()->text = "Time up";
    ui.PushButton("PbAgain", over, mid, {-205, -200}, wide, again);
    ui.PushButton("PbExit", over, mid, {205, -200}, wide, exit);
}

}  // namespace

void BuildPlayHud(Engine& engine) {
    BuildMenuPanel(engine);
    BuildFinalPanels(engine);
}

}  // namespace twinpath
