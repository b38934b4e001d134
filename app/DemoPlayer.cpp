#include "app/DemoPlayer.h"

#include "ads/AdOverlay.h"
#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "play/PlayScript.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {
// Levels the demo wins in one mode before it goes back to the menu for
// the next mode (only when it started in the menus).
constexpr int kLevelsPerMode = 2;
}  // namespace

DemoPlayer::DemoPlayer(Engine& engine, InputFeeder& feeder, bool humanPace)
    : engine_(engine), feeder_(feeder), humanPace_(humanPace) {}

void DemoPlayer::Feed(double now) {
    if (releasePending_) {
        feeder_.PointerUp(releaseAt_);
        releasePending_ = false;
        return;
    }
    const std::string& scene = engine_.activeSceneName();
    if (engine_.sceneLoads() != sceneLoads_) {
        if (sceneLoads_ == 0) startedInMenus_ = scene == SceneName::Start || scene == SceneName::Menu;
        sceneLoads_ = engine_.sceneLoads();
        movesThisBoard_ = 0;
        endHandled_ = false;
        // Give a new scene a moment, as a player would look first.
        nextActionAt_ = now + (humanPace_ ? 0.8 : 0.3);
    }
    if (now < nextActionAt_) return;
    bool acted = false;
    // A full-screen ad covers the game: close it, as a player would.
    if (Active(ads::AdOverlay::FullScreenClosePath))
        acted = TapObject(ads::AdOverlay::FullScreenClosePath);
    else if (engine_.paused())
        return;
    else if (scene == SceneName::MainGame || scene == SceneName::MainGameR)
        acted = PlayEndPanel() || PlayBoard(now);
    else if (scene == SceneName::Menu)
        acted = PlayMenu();
    else if (scene == SceneName::Level)
        acted = PlayLevelPicker();
    if (acted) nextActionAt_ = now + (humanPace_ ? 0.5 : 0.1);
}

bool DemoPlayer::Active(const std::string& path) const {
    const GameObject* obj = engine_.scene().Find(path);
    return obj && obj->activeInHierarchy();
}

void DemoPlayer::TapAt(Vec2 point) {
    feeder_.PointerMove(point);
    feeder_.PointerDown(point);
    releasePending_ = true;
    releaseAt_ = point;
}

bool DemoPlayer::TapObject(const std::string& path) {
    GameObject* obj = engine_.scene().Find(path);
    if (!obj || !obj->activeInHierarchy()) return false;
    auto* rt = obj->GetComponent<RectTransform>();
    if (!rt) return false;
    if (auto* button = obj->GetComponent<Button>(); button && !button->interactable) return false;
    TapAt(rt->ScreenRect().center());
    return true;
}

bool DemoPlayer::TapCell(MakeCube& board, int x, int y) {
    if (x < 0 || y < 0 || x >= GridSize || y >= GridSize) return false;
    GameObject* cube = board.view().Cells[x][y].Cobj;
    Camera* cam = engine_.mainCamera();
    if (!cube || cube->destroyed() || !cam) return false;
    const Vec3 p = cam->WorldToScreenPoint(cube->position());
    const Vec2 screen = engine_.screenSize;
    // The HUD bars cover the top and the bottom of the screen.
    const bool clear = p.z > 0 && p.x > 0.02f * screen.x && p.x < 0.98f * screen.x && p.y > 0.11f * screen.y &&
                       p.y < 0.9f * screen.y;
    if (!clear && cam->fieldOfView < 129.0f) {
        // Out of sight on a large board: step back with the wheel and look
        // again in the next frame.
        feeder_.Wheel(-1.0f);
        return true;
    }
    TapAt(Vec2(p.x, p.y));
    return true;
}

bool DemoPlayer::PlayBoard(double) {
    GameObject* scripts = engine_.scene().Find(ObjectPath::Scripts);
    MakeCube* board = scripts ? scripts->GetComponent<MakeCube>() : nullptr;
    GameObject* controller = engine_.scene().Find(ObjectPath::PlayScript);
    PlayScript* play = controller ? controller->GetComponent<PlayScript>() : nullptr;
    // Taps count only while the clock runs.
    if (!board || !board->started() || !play || !play->view().StartRunFlag || play->view().GameOverType != 0) return false;
    if (PlayStatus::FinalFlag) return false;
    if (board->view().BusyTime > 0 || board->view().RepTime > 0 || PlayStatus::enPairAmounmt < 1) return false;
    ++movesThisBoard_;
    // Now and then the help buttons, so their paths run too.
    if (movesThisBoard_ % 11 == 5 && PlayStatus::HintCount > 0 && TapObject(HudPath::PbHint)) return true;
    if (movesThisBoard_ % 17 == 9 && PlayStatus::ReshuffleCount > 0 && TapObject(HudPath::PbReshuffle)) return true;
    const int x1 = board->view().enPairHitX1, y1 = board->view().enPairHitY1;
    const int x2 = board->view().enPairHitX2, y2 = board->view().enPairHitY2;
    const PickState& pick = board->view().SelCycle;
    const bool firstHeld = pick.SeledCount == 1 && pick.TouchLocX0 == x1 && pick.TouchLocY0 == y1;
    return firstHeld ? TapCell(*board, x2, y2) : TapCell(*board, x1, y1);
}

bool DemoPlayer::PlayEndPanel() {
    const bool won9 = Active(HudPath::Final9Panel), won = Active(HudPath::FinalPanel), lost = Active(HudPath::OverPanel);
    if (!won9 && !won && !lost) return false;
    if (!endHandled_) {
        endHandled_ = true;
        if (won9 || won) {
            ++levelsWon_;
            ++levelsThisMode_;
        }
        return true;  // look at the panel for a moment
    }
    const std::string panel = won9 ? HudPath::Final9Panel : won ? HudPath::FinalPanel : HudPath::OverPanel;
    if (startedInMenus_ && levelsThisMode_ >= kLevelsPerMode) {
        levelsThisMode_ = 0;
        ++modeTurn_;
        return TapObject(panel + "/PbExit");
    }
    return TapObject(panel + (won9 ? "/PbNext" : "/PbAgain"));
}

bool DemoPlayer::PlayMenu() {
    using namespace MenuPath;
    const std::string sub4 = SubMenu4, chall = SubChallMenu, sub3 = SubMenu3;
    // Difficulty (classic), challenge, relax, difficulty with the modern
    // option, and round again; the choice within a mode changes each round.
    const int round = modeTurn_ / 4;
    switch (modeTurn_ % 4) {
        case 0:
            if (Active(sub4)) return TapObject(sub4 + (round % 2 ? "/PbMedium" : "/PbEasy"));
            return TapObject(PbClassic);
        case 1:
            if (Active(chall)) return TapObject(chall + "/PbLevel" + std::to_string(round % 2));
            return TapObject(PbChallenge);
        case 2: return TapObject(PbRelex);
        default:
            if (Active(sub3)) return TapObject(sub3 + "/PbEasy");
            return TapObject(PbModern);
    }
}

bool DemoPlayer::PlayLevelPicker() {
    // The newest open level of the page: the last cell without its lock.
    const std::string cells = std::string(LevelPath::Cells) + "/Cell";
    for (int i = 19; i >= 0; --i) {
        const std::string cell = cells + std::to_string(i);
        if (Active(cell) && !Active(cell + "/LockImage")) return TapObject(cell);
    }
    return false;
}

}  // namespace twinpath
