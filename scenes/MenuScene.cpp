// The main menu: title, the four mode buttons, tile styles, sound, help and
// records on the main page; the difficulty and challenge sub-menus, the help
// picture and the records panel over it. Laid out on the portrait reference
// canvas (1080 x 1920) inside a 960 x 1800 safe area.

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "menus/MenuScript.h"
#include "menus/RankRecord.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneParts.h"
#include "scenes/UiNodes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {

const Color White{1, 1, 1, 1};
const Color Gold{0.957f, 0.761f, 0.306f, 1};
const Color Ivory{0.98f, 0.95f, 0.86f, 1};
// Zero alpha keeps a picture invisible while it still occupies its rectangle.
const Color Clear{1, 1, 1, 0};

// Indexed by SelectionState::SelStyle. The caption's range checks and the card loops repeat the
// count of five, so a new style means changing them together.
constexpr const char* StyleNames[5] = {"Mahjong", "Flowers", "Gems", "Symbols", "Plants"};

// Catches presses on the main page under an overlay; the overlay itself
// closes from the menu's step.
void AddPressBlocker(Engine& e, GameObject* overlay) {
    // Far larger than the 1080 x 1920 reference canvas, so presses in the margins beside the
    // overlay are caught too.
    GameObject* blocker = UiNode(e, overlay, "Blocker", Vec2(0), Vec2(6000, 6000));
    AddPicture(e, blocker, "", Clear);
    // The button has no action of its own; it is there to take the press.
    AddButton(blocker, nullptr);
}

// Shows the chosen style's name in readable type (the cards' own labels are
// small); follows the selection each frame.
class StyleCaption : public Behaviour {
public:
    // A selection outside 0 to 4 leaves the previous text standing and does not index the name
    // table.
    void Update() override {
        auto* text = gameObject()->GetComponent<Text>();
        const int s = SelectionState::SelStyle;
        if (text && s >= 0 && s < 5) text->text = std::string("Tiles: ") + StyleNames[s];
    }
    // Reports no need to run while Update would change nothing: no text component, a selection out
    // of range, or a caption already up to date. Going from style 0 to 2 makes "Tiles: Mahjong"
    // differ from "Tiles: Gems", so it returns 0 until Update has rewritten the text. The
    // conditions must stay in step with Update, or the caption could go stale.
    double IdleSeconds() const override {
        const auto* text = gameObject()->GetComponent<Text>();
        const int s = SelectionState::SelStyle;
        return !text || s < 0 || s >= 5 || text->text == std::string("Tiles: ") + StyleNames[s] ? kIdleForever : 0.0;
    }
};

// The handlers hold the raw menu pointer, so the menu script must outlive these buttons.
void BuildMainPage(Engine& e, GameObject* canvas, MenuScript* menu) {
    GameObject* page = UiNode(e, canvas, "MainMenu", Vec2(0), Vec2(1080, 1920));
    AddPicture(e, UiNode(e, page, "Title", Vec2(0, 620), Vec2(880, 422)), "Menu/title");

    struct Mode {
        const char* name;
        const char* picture;
        std::function<void()> press;
    };
    // Classic and modern share one handler and differ only in the flag they pass.
    const Mode modes[] = {
        {"PbRelex", "Menu/pb_relax", [menu] { menu->OnButtonRelex(); }},
        {"PbChallenge", "Menu/pb_challenge", [menu] { menu->OnButtonChallenge(); }},
        {"PbClassic", "Menu/pb_classic", [menu] { menu->OnButtonModern(false); }},
        {"PbModern", "Menu/pb_modern", [menu] { menu->OnButtonModern(true); }},
    };
    // The four buttons land at 300, 110, -80 and -270. The step of 190 leaves 20 units between
    // pictures 170 units high.
    float y = 300;
    for (const Mode& m : modes) {
        GameObject* b = UiNode(e, page, m.name, Vec2(0, y), Vec2(640, 170));
        AddPicture(e, b, m.picture);
        AddButton(b, m.press);
        y -= 190;
    }

    GameObject* caption = UiNode(e, page, "StyleCaption", Vec2(0, -392), Vec2(900, 90));
    AddLabel(caption, "", 66, Ivory, true);
    // StyleCaption looks for the Text on its own object, so it goes on the node that AddLabel has
    // just been given.
    caption->AddComponent<StyleCaption>();
    for (int s = 0; s < 5; ++s) {
        // Centres run -364, -182, 0, 182 and 364, which leaves 12 units between cards 170 units
        // wide.
        const Vec2 at(-364.0f + 182.0f * s, -560);
        GameObject* card = UiNode(e, page, "PbFruitStyle" + std::to_string(s), at, Vec2(170, 212));
        AddPicture(e, card, "Menu/style_" + std::to_string(s));
        AddButton(card, [menu, s] { menu->OnButtonFruitStyle(s); });
    }
    // Markers after the cards so they draw on top; they take no presses.
    for (int s = 0; s < 5; ++s) {
        // Must repeat the card's position above. The marker is 17 units larger each way, so it
        // shows a rim of 8.5 units around the card.
        const Vec2 at(-364.0f + 182.0f * s, -560);
        AddPicture(e, UiNode(e, page, "PbStyle" + std::to_string(s), at, Vec2(187, 229)), "Menu/style_sel")
            ->raycastTarget = false;
    }

    // The sound marker shown is the button: on turns it off, off turns it on.
    GameObject* on = UiNode(e, page, "PbSoundOn", Vec2(-360, -775), Vec2(150, 150));
    AddPicture(e, on, "Menu/pb_sound_on");
    AddButton(on, [menu] { menu->OnButtonSound(false); });
    GameObject* off = UiNode(e, page, "PbSoundOff", Vec2(-360, -775), Vec2(150, 150));
    AddPicture(e, off, "Menu/pb_sound_off");
    AddButton(off, [menu] { menu->OnButtonSound(true); });
    // The solvable-deals toggle works the same way.
    GameObject* solvableOn = UiNode(e, page, "PbSolvableOn", Vec2(-120, -775), Vec2(150, 150));
    AddPicture(e, solvableOn, "Menu/pb_solvable_on");
    AddButton(solvableOn, [menu] { menu->OnButtonSolvable(false); });
    GameObject* solvableOff = UiNode(e, page, "PbSolvableOff", Vec2(-120, -775), Vec2(150, 150));
    AddPicture(e, solvableOff, "Menu/pb_solvable_off");
    AddButton(solvableOff, [menu] { menu->OnButtonSolvable(true); });
    GameObject* help = UiNode(e, page, "PbHelp", Vec2(120, -775), Vec2(150, 150));
    AddPicture(e, help, "Menu/pb_help");
    AddButton(help, [menu] { menu->OnButtonHelp(); });
    GameObject* records = UiNode(e, page, "PbRecords", Vec2(360, -775), Vec2(150, 150));
    AddPicture(e, records, "Menu/pb_records");
    AddButton(records, [menu] { menu->OnButtonRecords(); });
}

// The names and pictures are plain pointers, not copies, so their strings must last until
// BuildSubMenu returns; the callers pass literals.
struct Choice {
    const char* name;
    const char* picture;
    std::function<void()> press;
};

// Builds one page with a heading, a column of choices and a selection frame. The page itself is
// not hidden here.
void BuildSubMenu(Engine& e, GameObject* canvas, const char* name, const char* heading,
                  const std::vector<Choice>& choices) {
    GameObject* page = UiNode(e, canvas, name, Vec2(0), Vec2(900, 1040));
    AddPicture(e, page, "Menu/sub_panel");
    AddPicture(e, UiNode(e, page, "Heading", Vec2(0, 410), Vec2(820, 200)), heading);
    const float step = 180;
    // The start and step depend on the number of choices. Two give 110 and -110, three give 150,
    // -30 and -210, and four give 200, 20, -160 and -340. A fifth would land at -520, on the lower
    // edge of the 1040-unit panel.
    float y = choices.size() > 3 ? 200 : choices.size() > 2 ? 150 : 110;
    GameObject* first = nullptr;
    for (const Choice& c : choices) {
        GameObject* b = UiNode(e, page, c.name, Vec2(0, y), Vec2(600, 160));
        AddPicture(e, b, c.picture);
        AddButton(b, c.press);
        if (!first) first = b;
        y -= choices.size() > 2 ? step : 220;
    }
    // The frame starts on the first choice, or at 0 when the list is empty. At 640 x 200 it leaves
    // a rim of 20 units around a 600 x 160 button.
    GameObject* sel = UiNode(e, page, "PbSel", Vec2(0, first ? first->GetComponent<RectTransform>()->offset.y : 0), Vec2(640, 200));
    // Drawn over the choice it marks, which keeps the press.
    AddPicture(e, sel, "Menu/pb_sel")->raycastTarget = false;
    // Hidden until the menu has a choice to mark.
    sel->SetActive(false);
}

void BuildHelp(Engine& e, GameObject* canvas) {
    GameObject* help = UiNode(e, canvas, "HelpObject", Vec2(0), Vec2(940, 1512));
    AddPicture(e, help, "Menu/help");
    AddPressBlocker(e, help);
}

void BuildRecordPanel(Engine& e, GameObject* canvas) {
    // The panel is itself the shade and the press catcher, so it needs no separate blocker as the
    // help does. Its children are placed from the centre, which the large size does not shift.
    GameObject* panel = UiNode(e, canvas, "RecordPanel", Vec2(0), Vec2(6000, 6000));
    AddPicture(e, panel, "", Color{0, 0, 0, 0.6f});
    AddButton(panel, nullptr);  // presses stop here; the menu closes the panel
    AddPicture(e, UiNode(e, panel, "Board", Vec2(0), Vec2(900, 1500)), "Menu/records_panel");
    AddPicture(e, UiNode(e, panel, "Heading", Vec2(0, 630), Vec2(820, 200)), "Menu/title_records");
    AddLabel(UiNode(e, panel, "LevelText", Vec2(0, 465), Vec2(780, 100)), "", 76, Gold, true);
    for (int r = 0; r < RankRecord::DefMaxRow; ++r) {
        // Rows go down by 88 units from 345 and are 84 high, leaving a gap of 4. The row count
        // comes from RankRecord, so raising it pushes rows towards the footer at -610.
        GameObject* row = UiNode(e, panel, "RecRow" + std::to_string(r), Vec2(0, 345.0f - 88.0f * r), Vec2(780, 84));
        AddLabel(UiNode(e, row, "No", Vec2(-335, 0), Vec2(100, 84)), "", 66, Gold, true)->alignment = TextAnchor::MiddleRight;
        AddLabel(UiNode(e, row, "Value", Vec2(-150, 0), Vec2(210, 84)), "", 66, White, true);
        AddLabel(UiNode(e, row, "Date", Vec2(185, 0), Vec2(380, 84)), "", 66, Ivory);
    }
    // Over the rows of a page that has no times.
    AddLabel(UiNode(e, panel, "EmptyText", Vec2(0, 257), Vec2(780, 84)), "", 66, Ivory);
    AddLabel(UiNode(e, panel, "Footer", Vec2(0, -610), Vec2(800, 90)), "Tap to close", 66, Color{0.85f, 0.8f, 0.65f, 1});
    panel->AddComponent<RankRecord>();
}

}  // namespace

// The main page is built first and the overlays after it, so that they draw over it. The menu
// script comes before them because the handlers capture it.
void BuildMenuScene(Engine& e) {
    AddMainCamera(e);
    GameObject* script = e.CreateObject("MenuScript");
    auto* menu = script->AddComponent<MenuScript>();

    GameObject* canvas = AddFittedCanvas(e, "MenuPanel", "Canvas", "Menu/menu_back");

    BuildMainPage(e, canvas, menu);
    // The two difficulty pages reuse the names PbEasy, PbMedium and PbHard, so a button has to be
    // looked up under its own page. Both send the same level numbers, and the second adds 3 for
    // expert.
    BuildSubMenu(e, canvas, "SubMenu3", "Menu/title_difficulty",
                 {{"PbEasy", "Menu/pb_easy", [menu] { menu->OnButtonLevel(0); }},
                  {"PbMedium", "Menu/pb_medium", [menu] { menu->OnButtonLevel(1); }},
                  {"PbHard", "Menu/pb_hard", [menu] { menu->OnButtonLevel(2); }}});
    BuildSubMenu(e, canvas, "SubMenu4", "Menu/title_difficulty",
                 {{"PbEasy", "Menu/pb_easy", [menu] { menu->OnButtonLevel(0); }},
                  {"PbMedium", "Menu/pb_medium", [menu] { menu->OnButtonLevel(1); }},
                  {"PbHard", "Menu/pb_hard", [menu] { menu->OnButtonLevel(2); }},
                  {"PbExpert", "Menu/pb_expert", [menu] { menu->OnButtonLevel(3); }}});
    BuildSubMenu(e, canvas, "SubChallMenu", "Menu/title_challenge",
                 {{"PbLevel0", "Menu/pb_chall0", [menu] { menu->OnButtonChallengeDiff(0); }},
                  {"PbLevel1", "Menu/pb_chall1", [menu] { menu->OnButtonChallengeDiff(1); }}});
    BuildHelp(e, canvas);
    BuildRecordPanel(e, canvas);
}

}  // namespace twinpath
