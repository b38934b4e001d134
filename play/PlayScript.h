#pragma once

// The controller of one game in "MainGame" and "MainGameR": the start
// sequence, the clock and the challenge time limit, the end of the game,
// records and unlocks, sounds, touch input and camera, and the heads-up
// display with its end panels. It talks to the board on "Scripts" by named
// messages and through the play status.
//
// The operations live in three files: PlayScript.cpp (life of a game),
// PlayInput.cpp (touch input and camera), PlayDisplay.cpp (HUD and panels).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Countdown.h"
#include "engine/Engine.h"
#include "state/GameNames.h"

namespace twinpath {

class ProgressShowBar;

// The controller's state: private to it, read through PlayScript::view().
struct PlayScriptFields {
    // ---- game fields ----
    GameObject* CubeManager = nullptr;
    int SelStyle = 0;
    int SelLevel = 0;
    bool SelModern = false;
    int SelChallenge = 0;
    int SelChallDiff = 0;
    bool SelSound = false;
    int RunStep = 1000;  // PlayScript::StepStart
    Countdown StepCount = -1.0f;
    int GameOverType = 0;  // PlayScript::OverNone
    bool StartRunFlag = false;
    double StartRunTime = 0.0;  // game time (not wall time) at which the clock started
    float CurrentRunTime = 0.0f;
    Countdown KeyBusyTime = 0.5f;
    int RecordScore = 0;
    float RecordTime = 0.0f;
    int RecordCount = 0;
    std::string BestFormatted;
    std::string FinalTimeFormatted;
    // The result of a win is stored when the win is seen, so that leaving
    // during the closing sequence keeps it.
    bool WinRecorded = false;
    // The win beat the best the level had when the game started.
    bool NewBestFlag = false;

    // ---- input and camera fields ----
    float RateWH = 1.0f;
    float ViewPointWidth2 = 0.0f, ViewPointHeight2 = 0.0f;
    Ray _ray;
    RaycastHit _rayhit;
    float _fDistance = 120.0f;
    Countdown CheckRayTime = 0.0f;
    int TouchCountO = 0;
    Countdown TouchCountChangeTime = 0.0f;
    Countdown Touch2Time = 0.0f;
    int ScrMoveFlag = 0;
    Vec3 touchStart{0};

    // ---- display fields ----
    std::string LevelName;
    Text *LevelText = nullptr, *TileText = nullptr, *TimeText = nullptr, *BestText = nullptr, *MessText = nullptr;
    GameObject* MessBack = nullptr;
    Text *TileCaption = nullptr, *BestCaption = nullptr;
    Button *HintButton = nullptr, *ReshuffleButton = nullptr;
    Button* UndoButton = nullptr;  // none in the challenge mode
    Text *HintText = nullptr, *ReshuffleText = nullptr;
    GameObject* FinalPanelObject = nullptr;
    Text* FinalTimeText = nullptr;
    Text* NewBestText = nullptr;  // on the win panel, shown for a new best
    Text* UndoNoteText = nullptr;  // on the win panel, shown after an undo
    GameObject* OverPanelObject = nullptr;
    GameObject* ProgressShowBarObj = nullptr;
    ProgressShowBar* ShowBarObj = nullptr;
    GameObject* SeledExpFinal = nullptr;

    // ---- pause fields ----
    // The pause panel is up: the engine holds the game (reason
    // PlayScript::PauseReason), the board is hidden, sounds hold.
    bool PauseFlag = false;
    GameObject* PausePanelObject = nullptr;
    // The pause panel's own button lock-out: the controller's KeyBusyTime
    // stands still with the rest of the game while it is up.
    Countdown PauseBusyTime = 0.0f;
};

class PlayScript : public Behaviour, private PlayScriptFields {
public:
    // The controller's state, read-only, for the state dump, the demo player
    // and the tests.
    const PlayScriptFields& view() const { return *this; }
    // For tests that arrange a situation; the game never writes through it.
    PlayScriptFields& TestFields() { return *this; }

    // Sound ids of PlayStatus::PlaySoundIdx.
    static constexpr int SD_Start = Sound::SD_Start;
    static constexpr int SD_Paired = Sound::SD_Paired;
    static constexpr int SD_Final = Sound::SD_Final;
    static constexpr int SD_Hint = Sound::SD_Hint;
    static constexpr int SD_Reshuffle = Sound::SD_Reshuffle;
    static constexpr int SD_Clicked = Sound::SD_Clicked;
    static constexpr int SD_Error = Sound::SD_Error;
    static constexpr int SD_OhOh = Sound::SD_OhOh;

    // Steps of RunStep, by the blocks the game's controllers use (1000s
    // for the start, 10000s for a win, 20000s for a time-up); the dump and
    // the logs show the numbers.
    enum Step : int {
        StepStart = 1000,
        StepStartSound = 1001,
        StepFlyIn = 1006,
        StepReady = 1007,
        StepPlaying = 1008,
        StepWin = 10000,
        StepWinPause = 10100,
        StepWinCountUp = 10101,
        StepWinPanel = 10200,
        StepWon = 10201,
        StepTimeUp = 20000,
        StepTimeUpPanel = 20001,
        StepLost = 20002,
    };
    // Values of GameOverType. The clock sets TimeUpSeen (and logs
    // "GameOverType 99 "); the next frame turns it into TimeUp.
    enum OverType : int {
        OverNone = 0,
        OverTimeUp = 1,
        OverEnded = 2,
        OverTimeUpSeen = 99,
    };

    void Start() override;   // the scene start
    void Update() override;  // the per-frame step
    void OnGUI() override;   // the clock, then ShowUI
    void OnDestroy() override;
    double IdleSeconds() const override;  // until the clock's next second

    // ---- life of a game ----
    void PlaySound(int id);
    void ReadRecord(int rel);
    void WriteRecord(int rel, float val);
    void OnButtonPlay();
    void OnButtonNext();
    void OnButtonExit();

    // Levels of the current set: the relax table in relax mode, the
    // challenge difficulty's table in challenge mode, 0 in the difficulty
    // mode (it has no level table to move on in).
    int LevelCount() const;
    std::string RecordSuffix() const;

    // Whether a win stores a better best than the level had when the game
    // started: the score in challenge and relax mode, the time in the
    // difficulty mode (any first win under a record kept). A tie is none,
    // and a win too short to be stored is none.
    static bool IsNewBest(int selChallenge, int recordScore, float recordTime, int score, float clock);
    // A duration as total minutes and seconds, "62:05"; whole days dropped.
    // Below zero reads 00:00; beyond any game (a damaged record) "".
    static std::string FormatClock(double seconds);
    static std::string LevelCaption(int selChallenge, int selChallDiff, int selLevel);
    struct Allowance {
        int hints, reshuffles;
    };
    static Allowance AllowanceFor(int selChallenge, int selLevel);
    // Points the challenge count-up adds for the time left, chunk by chunk
    // as it adds them (37.5 s left gives 370).
    static int TimeBonus(float runTime, float maxRunTime);
    // One chunk of that count-up: 10 s as 100 points while more than 10 s
    // are left, then the rest as 10 points a whole second. Moves runTime on
    // and gives the chunk's points; false once nothing is left.
    static bool CountUpChunk(float& runTime, float maxRunTime, int& points);

    // ---- touch input and camera ----
    struct CameraPlacement {
        float y, fieldOfView;
    };
    static CameraPlacement CameraFor(float rateWH, int selChallenge);
    // The narrowest view that shows the whole width of the challenge and
    // relax layout frame; 0 in the difficulty mode.
    static float LayoutFitFieldOfView(float rateWH, int selChallenge);
    void SetupCamera();
    // The screen rows the HUD bars leave to the board: from the bottom bar's
    // upper edge to the top bar's lower edge, in screen pixels.
    struct ScreenBand {
        float bottom, top;
    };
    ScreenBand BoardBand() const;
    // Where the camera (at `camera`, looking along +z with the view
    // `fieldOfView`) must stand so that every point projects across the
    // screen and between the band's edges (-1 to 1 up the screen): moved up
    // or down first, the view widened (up to maxFieldOfView) only where that
    // is not enough; unchanged where everything already fits.
    static CameraPlacement FitBetweenBars(const std::vector<Vec3>& points, Vec3 camera, float fieldOfView,
                                          float aspect, float bandBottom, float bandTop, float maxFieldOfView);
    // Keeps every tile of a board without the modern option clear of the bars.
    void FitBoardBetweenBars();
    void CheckTouch();
    void zoom(float increment);
    void MoveCam(const Vec3& red);
    // The world point that the main camera maps to the pointer at depth d.
    Vec3 WorldPointUnderPointer(float depth) const;

    // ---- HUD and panels ----
    int ThemeNumber() const;
    // The "Main/N" picture folder of a game of that mode: the platform
    // fetches it before the board is drawn where files come late (the web).
    static int ThemeNumberOf(int selChallenge, bool selModern);
    void InitBackGround();
    void InitMenuPanel();
    void InitFinalPanel();
    void InitGameOverPanel();
    void InitPausePanel();
    void ShowUI();
    void UpdateShowBar(float dtime);
    void ChallengeShowBarInit();
    void CreateExpFinal();
    void ShowFinalPanel();
    void ShowGameOverPanel();
    void OnButtonHint();
    void OnButtonReshuffle();
    // Takes the latest removal back (bottom bar, "Z" and "Ctrl+Z"); the
    // challenge mode has none.
    void OnButtonUndo();

    // ---- pause and Back ----
    static constexpr const char* PauseReason = "pause";
    // A game can pause from the scene start until it ends, while nothing
    // else (an ad) holds the game and no other scene is on its way.
    bool CanPause() const;
    void Pause();
    void Resume();
    void TogglePause();
    // Back (Escape): pauses a game that runs, resumes a paused one, and
    // leaves a game that has ended for the menu.
    void OnBack();
    void OnButtonPause();
    void OnButtonResume();
    void OnButtonRestart();
    void OnButtonMenu();
    // The keys of the play screen that work while paused too (P, Space,
    // Escape); called once a frame by the PauseKeys behaviour.
    void HandlePauseKeys();
    // Space pauses, except while the board's cursor shows or a button has
    // the keyboard focus (theirs then), or while another control of the
    // play screen sets this false.
    bool SpacePauses = true;
    // A tap before the clock starts: the cubes land at once and the board
    // is ready; the clock then starts after the usual wait (unless that
    // wait already runs).
    void SkipFlyIn();
    bool FlyingIn() const;

    // ---- fields set in the scene ----
    std::shared_ptr<AudioClip> audio_Start, audio_Paired, audio_Final, audio_Hint, audio_Reshuffle, audio_Clicked,
        audio_Error, audio_OhOh;
    Camera* _camPlayer = nullptr;

    static constexpr float Touch2DefTime = 0.2f;
    static constexpr float zoomOutMin = 60.0f;
    static constexpr float zoomOutMax = 130.0f;

private:
    void StepMachine();
    void OnWinSeen();
    void StoreResult(float clock, int score);
    // A win after an undo keeps no record; a relax level still opens the next.
    void StoreUndoneWin(float clock);
    void EndOfGameAds();
    bool AcceptButton();
    void SendToBoard(const std::string& message, const MessageArg& arg);
    void SendToEffects(const std::string& message);

    // Hides (or shows again) every object of the world but the camera and
    // the background: nothing of the board shows while paused.
    void HideWorld(bool hide);
    void EnterPause();
    void OnAppBackground(bool background);

    AudioSource* audioSource_ = nullptr;
    std::vector<GameObject*> hiddenWorld_;
    int backgroundListener_ = 0;
    // The controller's pause holds the sounds (the background holds them too).
    bool soundHeld_ = false;
    long pauseFrame_ = -1;  // the frame the pause last began or ended
};

// Runs while the game is paused, where the controller does not: the keys
// that pause and resume.
class PauseKeys : public Behaviour {
public:
    PauseKeys() { runsWhilePaused = true; }
    void Update() override;
    void OnGUI() override;
    // Keys wake the frames; an ad's coming and going brings its own.
    double IdleSeconds() const override { return kIdleForever; }

private:
    // Another pause reason (an ad) held at the end of the last frame: its
    // Escape closes the ad and nothing else.
    bool blocked_ = false;
};

// Sets a label only when its text changes (the renderer caches text meshes
// by content).
void SetLabel(Text* label, const std::string& text);

}  // namespace twinpath
