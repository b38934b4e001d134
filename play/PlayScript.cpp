#include "play/PlayScript.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "board/GameSelection.h"
#include "state/CrossSceneState.h"
#include "state/StoreKeys.h"
#include "state/TopTenTable.h"

namespace twinpath {

// ---------------------------------------------------------------- scene start

void PlayScript::Start() {
    Engine& e = engine();
    const Vec2 screen = e.screenSize;
    RateWH = screen.y > 0 ? screen.x / screen.y : 1.0f;
    AdStatus::BannerViewCloseFlag = true;
    AdStatus::InterstitialShowFlag = true;
    CubeManager = e.scene().Find(ObjectPath::Scripts);
    audioSource_ = gameObject()->GetComponent<AudioSource>();
    SelSound = SelectionState::SelSound;
    // The board plays level 0 of the first set for a selection it cannot
    // use; the records and unlocks go to that same level, never to keys
    // such as "RecordScoreC-1_5" or an unlock past the end of the set.
    const GameSelection selection = GameSelection::Take(e.log);
    SelLevel = selection.SelLevel;
    SelStyle = selection.SelStyle;
    SelModern = selection.SelModern;
    SelChallenge = selection.SelChallenge;
    SelChallDiff = selection.SelChallDiff;
    SetupCamera();
    LevelName = LevelCaption(SelChallenge, SelChallDiff, SelLevel);
    InitBackGround();
    InitMenuPanel();
    FitBoardBetweenBars();
    InitFinalPanel();
    InitGameOverPanel();
    InitPausePanel();
    backgroundListener_ = e.AddBackgroundListener([this](bool background) { OnAppBackground(background); });
    ReadRecord(SelLevel);
    const Allowance a = AllowanceFor(SelChallenge, SelLevel);
    PlayStatus::HintCount = a.hints;
    PlayStatus::ReshuffleCount = a.reshuffles;
    PlayStatus::CurrentScore = 0;
    PlayStatus::CurrentErrorTime = 0;
    PlayStatus::FinalFlag = false;
    PlayStatus::ReadyRunFlag = false;
    PlayStatus::UndoUsed = false;
    GameOverType = OverNone;
    CurrentRunTime = 0;
    RunStep = StepStart;
}

int PlayScript::LevelCount() const {
    if (SelChallenge == 2) return SelectionState::MaxLevelRelex[0];
    if (SelChallenge == 1 && SelChallDiff >= 0 && SelChallDiff < static_cast<int>(SelectionState::MaxLevels.size()))
        return SelectionState::MaxLevels[static_cast<std::size_t>(SelChallDiff)];
    return 0;
}

std::string PlayScript::RecordSuffix() const { return StoreKeys::RecordSuffix(SelChallenge, SelChallDiff, SelModern); }

// ---------------------------------------------------------------- per frame

void PlayScript::Update() {
    const float dt = engine().time.deltaTime;
    if (GameOverType == OverNone && StartRunFlag && PlayStatus::FinalFlag) {
        GameOverType = OverEnded;
        RunStep = StepWin;
        OnWinSeen();
        return;
    }
    if (SelChallenge == 1) {
        UpdateShowBar(dt);
        if (GameOverType == OverTimeUpSeen) {
            GameOverType = OverTimeUp;
            RunStep = StepTimeUp;
        }
    }
    CheckRayTime.TickFromZero(dt);
    KeyBusyTime.TickFromZero(dt);
    if (PlayStatus::PlaySoundIdx >= 1) {
        PlaySound(PlayStatus::PlaySoundIdx);
        PlayStatus::PlaySoundIdx = 0;
    }
    Touch2Time.Tick(dt);
    TouchCountChangeTime.Tick(dt);
    StepCount.Tick(dt);
    StepMachine();
    if (StartRunFlag && GameOverType == OverNone && !PauseFlag) {
        CheckTouch();
        const InputState& input = engine().input;
        if (input.GetKeyDown("Z") || input.GetKeyDown("Ctrl+Z")) OnButtonUndo();
    } else if (FlyingIn()) {
        // A tap on the board, not on a bar or a button, cuts the opening short.
        const InputState& in = engine().input;
        if (in.GetMouseButtonUp(0) && !engine().UiObjectAt(in.mousePosition)) SkipFlyIn();
    }
}

void PlayScript::StepMachine() {
    const bool waiting = StepCount > 0;
    switch (RunStep) {
        case StepStart:
            GameOverType = OverNone;
            StepCount = 0.75f;
            RunStep = StepStartSound;
            break;
        case StepStartSound:
            if (waiting) break;
            PlaySound(SD_Start);
            GameOverType = OverNone;
            StepCount = 3.4f;
            RunStep = StepFlyIn;
            break;
        case StepFlyIn:
            if (!PlayStatus::ReadyRunFlag && waiting) break;
            StepCount = 0.7f;
            RunStep = StepReady;
            break;
        case StepReady:
            if (waiting) break;
            engine().log.Write("Start");
            GameOverType = OverNone;
            StartRunFlag = true;
            StepCount = -1;
            PlayStatus::CurrentScore = 0;
            if (SelChallenge == 1) ChallengeShowBarInit();
            RunStep = StepPlaying;
            break;
        case StepWin:
            StepCount = 1;
            RunStep = SelChallenge == 1 ? StepWinPause : StepWinPanel;
            break;
        case StepWinPause:
            if (waiting) break;
            RunStep = StepWinCountUp;
            break;
        case StepWinCountUp: {
            if (waiting) break;
            int points = 0;
            if (CountUpChunk(CurrentRunTime, PlayStatus::DefMaxRunTime, points)) {
                PlayStatus::CurrentScore += points;
                StepCount = 0.05f;
            } else {
                RunStep = StepWinPanel;
            }
            break;
        }
        case StepWinPanel:
            if (waiting) break;
            GameOverType = OverEnded;
            EndOfGameAds();
            if (WinRecorded) {
                ReadRecord(SelLevel);
            } else {
                NewBestFlag = IsNewBest(SelChallenge, RecordScore, RecordTime, PlayStatus::CurrentScore, CurrentRunTime);
                WriteRecord(SelLevel, CurrentRunTime);
            }
            CreateExpFinal();
            ShowFinalPanel();
            PlaySound(SD_Final);
            StartRunFlag = true;
            StepCount = -1;
            RunStep = StepWon;
            break;
        case StepTimeUp:
            StepCount = 1;
            RunStep = StepTimeUpPanel;
            break;
        case StepTimeUpPanel:
            if (waiting) break;
            SendToBoard(Msg::SetGameOver, 0);
            GameOverType = OverEnded;
            EndOfGameAds();
            ShowGameOverPanel();
            PlaySound(SD_OhOh);
            StartRunFlag = true;
            StepCount = -1;
            RunStep = StepLost;
            break;
        default: break;  // StepPlaying, StepWon, StepLost
    }
}

void PlayScript::EndOfGameAds() {
    AdStatus::InterstitialReloadFlag = true;
    AdStatus::BannerViewReloadFlag = true;
}

// The result is final the moment the board is cleared: the clock has
// stopped (GameOverType is no longer 0) and the count-up only turns the time
// left into points. Storing it now means a player who leaves during the
// closing second still keeps the win.
void PlayScript::OnWinSeen() {
    float clock = CurrentRunTime;
    int score = PlayStatus::CurrentScore;
    if (SelChallenge == 1) {
        score += TimeBonus(CurrentRunTime, PlayStatus::DefMaxRunTime);
        clock = PlayStatus::DefMaxRunTime;  // where the count-up leaves the clock
    }
    if (PlayStatus::UndoUsed) {
        NewBestFlag = false;
        StoreUndoneWin(clock);
        WinRecorded = true;
        return;
    }
    // The records read when the game started say whether this is a new
    // best, whatever another instance stores meanwhile.
    NewBestFlag = IsNewBest(SelChallenge, RecordScore, RecordTime, score, clock);
    StoreResult(clock, score);
    WinRecorded = true;
}

bool PlayScript::IsNewBest(int selChallenge, int recordScore, float recordTime, int score, float clock) {
    if (!(clock >= 5.0f)) return false;  // stored as no record at all
    if (selChallenge >= 1) return score > recordScore;
    return !(recordTime >= 5.0f) || clock < recordTime;
}

bool PlayScript::CountUpChunk(float& runTime, float maxRunTime, int& points) {
    if (runTime + 10 < maxRunTime) {
        runTime += 10;
        points = 100;
        return true;
    }
    const float rest = maxRunTime - runTime;
    runTime = maxRunTime;
    points = rest > 0 ? 10 * static_cast<int>(rest) : 0;
    return rest > 0;
}

int PlayScript::TimeBonus(float runTime, float maxRunTime) {
    int bonus = 0;
    int points = 0;
    while (CountUpChunk(runTime, maxRunTime, points)) bonus += points;
    return bonus;
}

// ---------------------------------------------------------------- clock

void PlayScript::OnGUI() {
    // Game time stands still while the app is in the background or an ad
    // covers the game, so neither costs the player clock time.
    const double now = engine().time.gameTime;
    if (!StartRunFlag) StartRunTime = now;
    if (GameOverType == OverNone) {
        const double elapsed = now - StartRunTime;
        if (elapsed < 6000.0) CurrentRunTime = static_cast<float>(elapsed) + PlayStatus::CurrentErrorTime;
        if (SelChallenge == 1 && CurrentRunTime >= PlayStatus::DefMaxRunTime) {
            engine().log.Write("GameOverType 99 ");
            GameOverType = OverTimeUpSeen;
        }
    }
    ShowUI();
}

double PlayScript::IdleSeconds() const {
    // Between steps, under the challenge's time bar, with a sound or an end
    // to take up: every frame. The touch lock-outs are read only with input.
    if (RunStep != StepPlaying && RunStep != StepWon && RunStep != StepLost) return 0.0;
    if (SelChallenge == 1 || PlayStatus::PlaySoundIdx >= 1 || GameOverType == OverTimeUpSeen) return 0.0;
    if (GameOverType == OverNone && StartRunFlag && PlayStatus::FinalFlag) return 0.0;
    if (GameOverType != OverNone || !StartRunFlag) return kIdleForever;
    // The clock shows whole seconds of its time rounded to the millisecond.
    const double shown = CurrentRunTime;
    return std::max(0.0, std::floor(std::round(shown * 1000.0) / 1000.0) + 1.0 - 0.0005 - shown);
}

std::string PlayScript::FormatClock(double seconds) {
    // Only a damaged record is this long (or infinite); it shows as no time,
    // as a missing record does, rather than as a clock nobody played.
    if (seconds > StoreKeys::MaxRecordSeconds) return "";
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // To the nearest millisecond first, as a duration would be.
    const long long ms = std::llround(seconds * 1000.0);
    const long long totalSeconds = ms / 1000;
    const long long minutes = (totalSeconds / 60) % (24 * 60);
    const long long secs = totalSeconds % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, secs);
    return text;
}

// ---------------------------------------------------------------- sound

void PlayScript::PlaySound(int id) {
    if (id < 0 || !SelSound || !audioSource_) return;
    if (id == SD_Paired) {
        audioSource_->PlayOneShot(audio_Paired, 0.25f);
        return;
    }
    const std::array<std::shared_ptr<AudioClip>*, 8> clips = {&audio_Start, &audio_Paired, &audio_Final,
                                                               &audio_Hint,  &audio_Reshuffle, &audio_Clicked,
                                                               &audio_Error, &audio_OhOh};
    if (id < 1 || id > 8) return;
    audioSource_->clip = *clips[static_cast<std::size_t>(id - 1)];
    audioSource_->Play();
}

// ---------------------------------------------------------------- records

void PlayScript::ReadRecord(int) {
    KeyValueStore& store = engine().store;
    const std::string suffix = RecordSuffix();
    RecordScore = store.GetInt(StoreKeys::RecordScore(suffix, SelLevel));
    RecordTime = store.GetFloat(StoreKeys::RecordTime(suffix, SelLevel));
    if (!(RecordTime >= 5.0f)) RecordTime = 0;  // a damaged NaN counts as no record too
    RecordCount = store.GetInt(StoreKeys::RecordCount(suffix, SelLevel));
    if (SelChallenge >= 1)
        BestFormatted = RecordScore >= 5 ? std::to_string(RecordScore) : "";
    else
        BestFormatted = RecordTime < 5.0f ? "" : FormatClock(RecordTime);
}

void PlayScript::WriteRecord(int, float val) {
    StoreResult(val, PlayStatus::CurrentScore);
    ReadRecord(SelLevel);
}

void PlayScript::StoreResult(float val, int score) {
    if (!(val >= 5.0f)) return;
    KeyValueStore& store = engine().store;
    // One change for the whole win, its rules applied to what the store
    // holds when it commits: a kill leaves all of it or none, and a second
    // instance's records meanwhile are merged, not overwritten.
    StoreChange win("the win of level " + std::to_string(SelLevel));
    const int level = SelLevel;
    if (SelChallenge >= 1) {
        const std::string unlockKey = StoreKeys::RunMaxLevel(SelChallenge, SelChallDiff);
        if (level >= store.GetInt(unlockKey)) LevelPickerStatics::RunMaxLevel = level + 1;
        win.Then([unlockKey, level](StoreView& v) {
            if (level >= v.GetInt(unlockKey)) v.SetInt(unlockKey, level + 1);
        });
    }
    const std::string suffix = RecordSuffix();
    const std::string scoreKey = StoreKeys::RecordScore(suffix, level);
    const std::string timeKey = StoreKeys::RecordTime(suffix, level);
    const std::string countKey = StoreKeys::RecordCount(suffix, level);
    win.Then([scoreKey, score](StoreView& v) {
        if (score >= v.GetInt(scoreKey)) v.SetInt(scoreKey, score);
    });
    win.Then([timeKey, countKey, val](StoreView& v) {
        const float best = v.GetFloat(timeKey);
        if (best >= 5.0f && !(val < best)) return;  // a NaN stored counts as no record
        v.SetFloat(timeKey, val);
        const int count = v.GetInt(countKey);
        v.SetInt(countKey, count < INT_MAX ? count + 1 : count);
    });
    win.Add(StoreKeys::RecordAllCount, 1);
    // The records panel lists the ten best times of each difficulty, the
    // modern option's larger boards in a table of their own.
    if (SelChallenge == 0) {
        const std::string date = TopTenTable::DateText(engine().Now());
        const bool modern = SelModern;
        win.Then([level, val, date, modern](StoreView& v) { TopTenTable::Insert(v, level, val, date, modern); });
    }
    std::ostringstream line;
    line << "RecordScore " << score << " " << RecordScore << " " << SelLevel << " " << SelChallDiff;
    // Said once the win is on disk, not before.
    Log& log = engine().log;
    win.onStored = [&log, text = line.str()] { log.Write(text); };
    store.Commit(std::move(win));
}

// A best made with moves taken back would not compare with the others,
// so nothing of the result is kept; the relax set's next level still
// opens, as that is the way on and not a record.
void PlayScript::StoreUndoneWin(float clock) {
    engine().log.Write("Undo used: the win keeps no record");
    // As short a game as stores nothing without undo stores nothing here.
    if (SelChallenge != 2 || !(clock >= 5.0f)) return;
    KeyValueStore& store = engine().store;
    const std::string unlockKey = StoreKeys::RunMaxLevel(SelChallenge, SelChallDiff);
    const int level = SelLevel;
    if (level >= store.GetInt(unlockKey)) LevelPickerStatics::RunMaxLevel = level + 1;
    StoreChange win("the unlock after level " + std::to_string(level));
    win.Then([unlockKey, level](StoreView& v) {
        if (level >= v.GetInt(unlockKey)) v.SetInt(unlockKey, level + 1);
    });
    store.Commit(std::move(win));
}

// ---------------------------------------------------------------- buttons

bool PlayScript::AcceptButton() {
    if (KeyBusyTime > 0) return false;
    KeyBusyTime = 0.5f;
    return true;
}

void PlayScript::OnButtonPlay() {
    if (!AcceptButton()) return;
    engine().log.Write("GUI Run to menu");
    engine().LoadScene(engine().activeSceneName());
}

void PlayScript::OnButtonExit() {
    if (!AcceptButton()) return;
    engine().LoadScene(SceneName::Menu);
}

void PlayScript::OnButtonNext() {
    if (!AcceptButton()) return;
    engine().log.Write("OnButtonNext");
    if (SelLevel < LevelCount() - 1) {
        SelLevel += 1;
        SelectionState::SelLevel = SelLevel;
        engine().LoadScene(engine().activeSceneName());
        return;
    }
    AdStatus::InterstitialShowFlag = true;
    engine().LoadScene(SceneName::Menu);
}

// ---------------------------------------------------------------- messages

void PlayScript::SendToBoard(const std::string& message, const MessageArg& arg) {
    if (CubeManager && !CubeManager->destroyed()) CubeManager->SendMessage(message, arg);
}

void PlayScript::SendToEffects(const std::string& message) {
    // Another part of the game owns the effects object; without it the end
    // of a game just shows no effect.
    GameObject* effects = engine().scene().Find(ObjectPath::Effects);
    if (effects) effects->SendMessage(message, 0);
}

void SetLabel(Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

}  // namespace twinpath
