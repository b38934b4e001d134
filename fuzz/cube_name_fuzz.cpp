// Cube names from anywhere reaching the board: each line of the input is
// read as a cube name and sent to a live challenge board as a pick, the way
// the touch input sends the name of the cube a ray hit.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "board/MakeCube.h"
#include "board/PickRule.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace {

using namespace twinpath;

// One engine for the whole run; the board is dealt afresh now and then so
// that picks keep landing on a board with tiles on it.
struct Rig {
    Log log;
    MemoryStore store;
    Engine engine{log, store, 11};
    int picksOnThisBoard = 0;
    // The picks since the board was dealt: a fault may need several inputs
    // to show, and these replay it on a fresh board.
    int level = 0;
    std::vector<std::string> picks;

    [[noreturn]] void Fail(const char* what) {
        std::fprintf(stderr, "cube_name_fuzz: %s; level byte %d, picks since the deal:\n", what, level);
        for (const auto& p : picks) std::fprintf(stderr, "  \"%s\"\n", p.c_str());
        std::abort();
    }

    Rig() {
        log.SetQuiet(true);
        RegisterScenes(engine);
    }

    MakeCube& Board(int level) {
        MakeCube* board = nullptr;
        if (GameObject* scripts = engine.scene().Find(ObjectPath::Scripts)) board = scripts->GetComponent<MakeCube>();
        if (board && picksOnThisBoard < 500 && PlayStatus::CardAmount > 0) return *board;
        ResetCrossSceneState();
        SelectionState::SelChallenge = 1;
        SelectionState::SelChallDiff = level & 1;
        SelectionState::SelLevel = level % 40;
        engine.LoadSceneNow(SceneName::MainGame);
        engine.Frame(1.0f / 60);
        // Past the start flight, so picks are taken.
        for (int i = 0; i < 40; ++i) engine.Frame(0.1f);
        picksOnThisBoard = 0;
        this->level = level;
        picks.clear();
        log.Clear();
        return *engine.scene().Find(ObjectPath::Scripts)->GetComponent<MakeCube>();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    if (size == 0) return 0;
    MakeCube& board = rig.Board(data[0]);
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string name(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

        rig.picks.push_back(name);
        const auto cell = ReadCubeCell(name);
        if (board.GetTouchedIndexXY(name) != cell.has_value()) rig.Fail("GetTouchedIndexXY disagrees with the name");
        if (cell && (board.view().SelCycle.TouchLocXR != cell->x || board.view().SelCycle.TouchLocYR != cell->y)) rig.Fail("touched cell not the named one");

        rig.engine.scene().Find(ObjectPath::Scripts)->SendMessage(Msg::SeledObject, name);
        rig.engine.Frame(0.2f);
        ++rig.picksOnThisBoard;
    }
    if (PlayStatus::CardAmount < 0) rig.Fail("tiles left below zero");
    rig.log.Clear();
    return 0;
}
