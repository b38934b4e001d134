// Pause and Back on the play screen: the pause panel, which hides the board
// and holds the clock and the sounds; Back in every state of a game; the
// app's trip to the background; and the tap that cuts the opening flight
// short.

#include "play/BoardCursor.h"
#include "play/PlayScript.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"

namespace twinpath {

namespace {
// The engine's reason while the app is in the background.
constexpr const char* kBackground = "background";
constexpr float kPanelLockOut = 0.3f;
}  // namespace

bool PlayScript::CanPause() const {
    const Engine& e = engine();
    return !PauseFlag && GameOverType == OverNone && RunStep < StepWin && e.pendingSceneName().empty() &&
           !e.pausedBesides(PauseReason);
}

void PlayScript::Pause() {
    if (CanPause()) EnterPause();
}

void PlayScript::EnterPause() {
    Engine& e = engine();
    PauseFlag = true;
    pauseFrame_ = e.time.frameCount;
    e.SetPaused(PauseReason, true);
    e.audio().SetPaused(true);
    soundHeld_ = true;
    HideWorld(true);
    if (PausePanelObject) PausePanelObject->SetActive(true);
    PauseBusyTime = kPanelLockOut;
    e.log.Write("Pause");
}

void PlayScript::Resume() {
    if (!PauseFlag) return;
    Engine& e = engine();
    PauseFlag = false;
    pauseFrame_ = e.time.frameCount;
    if (PausePanelObject) PausePanelObject->SetActive(false);
    HideWorld(false);
    e.SetPaused(PauseReason, false);
    // Still in the background: the platform lets them go as the app returns.
    if (soundHeld_ && !e.pausedFor(kBackground)) e.audio().SetPaused(false);
    soundHeld_ = false;
    e.log.Write("Resume");
}

void PlayScript::TogglePause() {
    // Two controls may map one key press to this (P here and on the
    // keyboard cursor): the first one of a frame counts.
    if (pauseFrame_ == engine().time.frameCount) return;
    if (PauseFlag)
        Resume();
    else
        Pause();
}

void PlayScript::OnBack() {
    if (PauseFlag) {
        Resume();
        return;
    }
    if (GameOverType == OverNone && RunStep < StepWin) {
        Pause();
        return;
    }
    // An ended game (or one on its way to its panel): a win is stored the
    // moment the board is cleared, so nothing is lost by leaving now.
    if (engine().pendingSceneName().empty()) engine().LoadScene(SceneName::Menu);
}

void PlayScript::OnButtonPause() {
    if (!CanPause() || !AcceptButton()) return;
    Pause();
}

void PlayScript::OnButtonResume() {
    if (!PauseFlag || PauseBusyTime > 0) return;
    Resume();
}

void PlayScript::OnButtonRestart() {
    if (!PauseFlag || PauseBusyTime > 0) return;
    PauseBusyTime = 0.5f;
    engine().log.Write("GUI Run to menu");
    engine().LoadScene(engine().activeSceneName());
}

void PlayScript::OnButtonMenu() {
    if (!PauseFlag || PauseBusyTime > 0) return;
    PauseBusyTime = 0.5f;
    engine().LoadScene(SceneName::Menu);
}

void PlayScript::HandlePauseKeys() {
    Engine& e = engine();
    // Real frame time: the game's timers stand still while paused.
    PauseBusyTime.TickFromZero(e.time.deltaTime);
    const InputState& in = e.input;
    // Space picks under the board's cursor while it shows, and presses the
    // focused button of a panel; else it pauses and resumes.
    bool spaceFree = SpacePauses && !e.uiFocus.focused();
    if (const auto* cursor = gameObject()->GetComponent<BoardCursor>(); cursor && cursor->shown()) spaceFree = false;
    if (in.GetKeyDown("Escape"))
        OnBack();
    else if (in.GetKeyDown("P") || (spaceFree && in.GetKeyDown("Space")))
        TogglePause();
}

void PlayScript::OnAppBackground(bool background) {
    Engine& e = engine();
    if (background) {
        // The background itself holds the game; the panel is what the
        // player finds on the way back.
        if (!PauseFlag && GameOverType == OverNone && RunStep < StepWin && e.pendingSceneName().empty())
            EnterPause();
        return;
    }
    // The platform let the sounds go on as it returned; the panel holds them.
    if (PauseFlag && soundHeld_) e.audio().SetPaused(true);
}

void PlayScript::HideWorld(bool hide) {
    Engine& e = engine();
    if (!hide) {
        for (GameObject* o : hiddenWorld_)
            if (!o->destroyed()) o->SetActive(true);
        hiddenWorld_.clear();
        return;
    }
    // Everything outside the canvases is the board or belongs to it (cubes,
    // frames, markers, paths, popups, effects) but the camera and the
    // backdrop. The controller's own object and what outlives the scene
    // (the start-up controller) keep running.
    for (GameObject* root : e.scene().roots()) {
        if (root->destroyed() || !root->activeSelf() || root->persistent() || root == gameObject()) continue;
        if (root->GetComponent<Canvas>() || root->GetComponent<Camera>() || root->name() == "Background") continue;
        root->SetActive(false);
        hiddenWorld_.push_back(root);
    }
}

void PlayScript::OnDestroy() {
    Engine& e = engine();
    if (backgroundListener_) e.RemoveBackgroundListener(backgroundListener_);
    backgroundListener_ = 0;
    // The scene goes with the panel up (Restart, Menu): the next one runs.
    if (PauseFlag) {
        PauseFlag = false;
        e.SetPaused(PauseReason, false);
        if (soundHeld_ && !e.pausedFor(kBackground)) e.audio().SetPaused(false);
        soundHeld_ = false;
    }
    hiddenWorld_.clear();
}

// ---------------------------------------------------------------- fly-in

// Before the clock starts, a tap has nothing else to do; after, it is a
// pick, even where a cube of a long opening is still on its way.
bool PlayScript::FlyingIn() const { return !PauseFlag && !StartRunFlag && RunStep <= StepReady; }

void PlayScript::SkipFlyIn() {
    if (!FlyingIn()) return;
    engine().log.Write("Fly-in cut short");
    SendToBoard(Msg::SkipFlyIn, 0);
}

// ---------------------------------------------------------------- keys

void PauseKeys::Update() {
    GameObject* o = gameObject();
    auto* play = o ? o->GetComponent<PlayScript>() : nullptr;
    if (!play) return;
    if (blocked_ || engine().pausedBesides(PlayScript::PauseReason)) return;
    play->HandlePauseKeys();
}

void PauseKeys::OnGUI() { blocked_ = engine().pausedBesides(PlayScript::PauseReason); }

}  // namespace twinpath
