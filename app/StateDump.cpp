#include "app/StateDump.h"

#include "board/MakeCube.h"
#include "play/PlayScript.h"
#include "state/GameNames.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Engine.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {

// The layout grid as text: one string per row y, character x of it the
// cell [x][y], up to the last row and column that hold anything; an empty
// cell is ' ' and a code that is no printable character '?'. 2500 numbers
// would bury the rest of the dump.
nlohmann::json GridRows(const BoardStatics::Grid& grid) {
    int lastX = -1, lastY = -1;
    for (int x = 0; x < BoardStatics::GridSize; ++x)
        for (int y = 0; y < BoardStatics::GridSize; ++y)
            if (grid[x][y] != 0) {
                lastX = std::max(lastX, x);
                lastY = std::max(lastY, y);
            }
    nlohmann::json rows = nlohmann::json::array();
    for (int y = 0; y <= lastY; ++y) {
        std::string row;
        for (int x = 0; x <= lastX; ++x) {
            const int code = grid[x][y];
            row += code == 0 ? ' ' : (code >= 0x20 && code < 0x7f) ? static_cast<char>(code) : '?';
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

template <typename T>
nlohmann::json FieldJson(const T& value) {
    return value;
}
nlohmann::json FieldJson(const BoardStatics::Grid& grid) { return GridRows(grid); }

// Every field of a cross-scene group under its own name.
template <typename Group>
nlohmann::json GroupJson() {
    nlohmann::json j = nlohmann::json::object();
    Group::ForEachValue([&](const char* name, const auto& value) { j[name] = FieldJson(value); });
    return j;
}

// The board of a game scene: extents and every built cell, in scan order.
nlohmann::json BoardJson(Engine& engine) {
    GameObject* scripts = engine.scene().Find(ObjectPath::Scripts);
    MakeCube* board = scripts ? scripts->GetComponent<MakeCube>() : nullptr;
    if (!board || !board->started()) return nullptr;
    nlohmann::json cells = nlohmann::json::array();
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) {
            const cCells& c = board->view().Cells[x][y];
            if (c.Idx == 0 && !c.Cobj) continue;
            const bool live = c.Cobj && !c.Cobj->destroyed();
            cells.push_back({x, y, c.Idx, c.Type, live ? c.Cobj->name() : std::string()});
        }
    return {{"DefMaxX", BoardStatics::DefMaxX},
            {"DefMaxY", BoardStatics::DefMaxY},
            {"ExtDefMaxY", board->view().ExtDefMaxY},
            {"CardDefAmount", board->view().CardDefAmount},
            {"MaxCardStyle", board->view().MaxCardStyle},
            {"SeledCount", BoardStatics::SeledCount},
            {"enPairHit", {board->view().enPairHitX1, board->view().enPairHitY1, board->view().enPairHitX2, board->view().enPairHitY2}},
            {"cells", std::move(cells)}};
}

// The game controller of a game scene: its step, end state, clock, button
// lock-out and camera.
nlohmann::json PlayScriptJson(Engine& engine) {
    GameObject* obj = engine.scene().Find(ObjectPath::PlayScript);
    PlayScript* play = obj ? obj->GetComponent<PlayScript>() : nullptr;
    if (!play || !play->started()) return nullptr;
    nlohmann::json j = {{"RunStep", play->view().RunStep},
                        {"GameOverType", play->view().GameOverType},
                        {"CurrentRunTime", play->view().CurrentRunTime},
                        {"StartRunFlag", play->view().StartRunFlag},
                        {"PauseFlag", play->view().PauseFlag},
                        {"KeyBusyTime", static_cast<float>(play->view().KeyBusyTime)}};
    if (Camera* cam = engine.mainCamera()) {
        const Vec3 p = cam->gameObject()->position();
        j["camera"] = {{"fieldOfView", cam->fieldOfView}, {"position", {p.x, p.y, p.z}}};
    }
    return j;
}

// Where a player would touch what can be touched: every active button (its
// rect's centre) and every live tile (its projection through the camera), in
// pixels from the bottom left, with the screen's size. A driver that knows
// only the screen (a browser test) taps through the real input path with it.
nlohmann::json ScreenJson(Engine& engine) {
    Camera* cam = engine.mainCamera();
    if (!cam) return nullptr;
    const Vec2 size = cam->screenSize();
    nlohmann::json buttons = nlohmann::json::object();
    nlohmann::json tiles = nlohmann::json::object();
    engine.scene().ForEach([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        if (o.GetComponent<Button>()) {
            if (auto* rt = o.GetComponent<RectTransform>()) {
                const Vec2 c = rt->ScreenRect().center();
                buttons[o.Path()] = {c.x, c.y};
            }
        }
    });
    GameObject* scripts = engine.scene().Find(ObjectPath::Scripts);
    MakeCube* board = scripts ? scripts->GetComponent<MakeCube>() : nullptr;
    if (board && board->started())
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x < GridSize; ++x) {
                GameObject* tile = board->view().Cells[x][y].Cobj;
                if (!tile || tile->destroyed()) continue;
                const Vec3 p = cam->WorldToScreenPoint(tile->position());
                if (p.z > 0) tiles[tile->name()] = {p.x, p.y};
            }
    return {{"size", {size.x, size.y}}, {"buttons", std::move(buttons)}, {"tiles", std::move(tiles)}};
}

}  // namespace

nlohmann::json DumpState(Engine& engine, const std::vector<std::pair<std::string, DumpSection>>& extra) {
    nlohmann::json j;
    j["scene"] = engine.activeSceneName();
    j["frame"] = engine.time.frameCount;
    j["time"] = engine.time.time;
    j["selection"] = GroupJson<SelectionState>();
    j["play"] = GroupJson<PlayStatus>();
    j["ads"] = GroupJson<AdStatus>();
    j["levelPicker"] = GroupJson<LevelPickerStatics>();
    j["boardStatics"] = GroupJson<BoardStatics>();
    j["recordsPanel"] = GroupJson<RecordsPanelRequest>();
    if (nlohmann::json board = BoardJson(engine); !board.is_null()) j["board"] = std::move(board);
    if (nlohmann::json play = PlayScriptJson(engine); !play.is_null()) j["playScript"] = std::move(play);
    if (nlohmann::json screen = ScreenJson(engine); !screen.is_null()) j["screen"] = std::move(screen);
    for (auto& [name, section] : extra) {
        nlohmann::json s = section(engine);
        if (!s.is_null()) j[name] = std::move(s);
    }
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::object();
    engine.scene().ForEach([&](GameObject& o) {
        const std::string path = o.Path();
        objects.push_back({{"path", path}, {"active", o.activeInHierarchy()}});
        if (auto* t = o.GetComponent<Text>()) texts[path] = t->text;
    });
    j["objects"] = std::move(objects);
    j["texts"] = std::move(texts);
    nlohmann::json store = nlohmann::json::object();
    for (auto& entry : engine.store.All()) {
        const std::string& key = entry.first;  // a lambda may not take a structured binding before clang 16
        std::visit([&](const auto& v) { store[key] = v; }, entry.second);
    }
    j["store"] = std::move(store);
    j["log"] = engine.log.Lines();
    // A long run keeps only its latest lines; the log file has them all.
    if (engine.log.droppedLines() > 0) j["logDroppedLines"] = engine.log.droppedLines();
    return j;
}

bool WriteDump(Engine& engine, const std::string& path, const std::vector<std::pair<std::string, DumpSection>>& extra) {
    const nlohmann::json j = DumpState(engine, extra);
    // Replace invalid UTF-8 rather than throw: texts may come from a damaged store.
    const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        engine.log.Error("Cannot write the dump to \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    // A full disk shows at the write or at the close.
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        engine.log.Error("Cannot write the dump to \"" + path + "\": " + std::strerror(written ? errno : writeErrno));
        return false;
    }
    return true;
}

}  // namespace twinpath
