// The level picker: the set's heading and page number, twenty level cells
// in five rows of four, and the paging and home buttons under them.

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "menus/CanvasFit.h"
#include "menus/LevelScript.h"
#include "scenes/MenuScenes.h"
#include "scenes/SceneParts.h"
#include "scenes/UiNodes.h"
#include "state/CrossSceneState.h"

namespace twinpath {

// Creates the picker before the widgets, because the button handlers capture its raw pointer; it
// has to outlive them. Labels are created empty here, and the cell and page texts are filled in
// elsewhere.
void BuildLevelScene(Engine& e) {
    AddMainCamera(e);
    GameObject* script = e.CreateObject("LevelScript");
    auto* picker = script->AddComponent<LevelScript>();

    GameObject* panel = AddFittedCanvas(e, "GuiPanel", "CellsPanel", "Level/level_back");
    // The fit component sits on the panel's parent, not on the panel. If it is absent, the canvas
    // keeps its default fitting.
    if (auto* fit = panel->parent()->GetComponent<CanvasFit>()) {
        // From the title's top to the paging buttons' lower edge.
        fit->contentArea = Vec2(960, 1800);
        // Matches the 160-unit paging buttons below, which are narrower than the 200-unit cells.
        fit->narrowestButton = 160;
    }

    GameObject* canvas = UiNode(e, panel, "Canvas", Vec2(0), Vec2(1080, 1920));
    // Read once while building, so a later change of mode does not swap the title.
    const bool challenge = SelectionState::SelChallenge == 1;
    AddPicture(e, UiNode(e, canvas, "Title", Vec2(0, 800), Vec2(820, 200)),
               challenge ? "Level/title_challenge" : "Level/title_relax");
    AddLabel(UiNode(e, canvas, "PageText", Vec2(0, 655), Vec2(800, 90)), "", 66, Color{0.98f, 0.95f, 0.86f, 1}, true);

    GameObject* cells = UiNode(e, canvas, "Cells", Vec2(0, -20), Vec2(900, 1250));
    for (int i = 0; i < LevelScript::DefMax; ++i) {
        // Column is i % 4 and row is i / 4 in whole numbers. Cell 0 lands at (-337.5, 500), cell 5
        // at (-112.5, 250) and cell 19 at (337.5, -500).
        const Vec2 at(-337.5f + 225.0f * (i % 4), 500.0f - 250.0f * (i / 4));
        GameObject* cell = UiNode(e, cells, "Cell" + std::to_string(i), at, Vec2(200, 236));
        AddPicture(e, cell, "Level/cell");
        // The index is captured by value; by reference each handler would refer to a loop variable
        // that is gone.
        AddButton(cell, [picker, i] { picker->OnButtonCell(i); });
        // Both name labels share one rectangle, so text in both at once would overlap.
        AddLabel(UiNode(e, cell, "NameText0", Vec2(0, 40), Vec2(190, 100)), "", 80, Color{}, true);
        AddLabel(UiNode(e, cell, "NameText1", Vec2(0, 40), Vec2(190, 100)), "", 80, Color{}, true);
        AddLabel(UiNode(e, cell, "Valtext", Vec2(0, -60), Vec2(196, 80)), "", 66, Color{});
        AddPicture(e, UiNode(e, cell, "LockImage", Vec2(0, -55), Vec2(96, 96)), "Level/lock");
    }

    struct Control {
        const char* name;
        const char* picture;
        float x;
        std::function<void()> press;
    };
    const Control controls[] = {
        {"PbLeft", "Level/pb_left", -330, [picker] { picker->OnButtonLeft(); }},
        {"PbHome", "Level/pb_home", 0, [picker] { picker->OnButtonHome(); }},
        {"PbRight", "Level/pb_right", 330, [picker] { picker->OnButtonRight(); }},
    };
    for (const Control& c : controls) {
        GameObject* b = UiNode(e, canvas, c.name, Vec2(c.x, -770), Vec2(160, 160));
        AddPicture(e, b, c.picture);
        AddButton(b, c.press);
    }
}

}  // namespace twinpath
