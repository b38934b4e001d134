/*
 * Runs the level picker scene, from reading which set was chosen to loading the game scene for the
 * picked level. Start works out the set's size, restores the last pick and best scores, looks up
 * the cell objects and then requests a page fill. The handlers mostly just set RunStep, the shared
 * step variable, and Update acts on it in a later pass, so paging and going home take effect
 * there; picking a cell loads its scene directly. Levels are counted from 0 inside and shown from
 * 1.
 */
#include "menus/LevelScript.h"

#include "engine/Engine.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "state/StoreKeys.h"

namespace twinpath {

namespace {

const Color LockedColor(0.8569f, 0.8569f, 0.8569f, 1.0f);
const Color OpenColor(0.4716f, 0.3593f, 0.2781f, 0.817f);
const Color NewestColor(0.7641f, 0.2505f, 0.0684f, 1.0f);
const Color ScoreColor(0.4716f, 0.3593f, 0.2781f, 0.817f);
// Locked cells are drawn greyed.
const Color LockedCellTint(0.55f, 0.55f, 0.58f, 1.0f);
const Color OpenCellTint(1, 1, 1, 1);

// Challenge difficulty 0 is open from the start: no level index reaches it.
constexpr int AllOpen = 500;

void SetText(Text* t, const std::string& s, const Color& c) {
    if (!t) return;
    t->text = s;
    t->color = c;
}

}  // namespace

void LevelScript::Start() {
    SelChallenge = SelectionState::SelChallenge;
    SelChallDiff = SelectionState::SelChallDiff;
    // The index is checked before MaxLevels is read; a challenge difficulty outside the table
    // drops to the branch below and becomes 0.
    if (SelChallenge == 1 && SelChallDiff >= 0 && SelChallDiff < static_cast<int>(SelectionState::MaxLevels.size())) {
        MaxLevel = SelectionState::MaxLevels[SelChallDiff];
    } else {
        if (SelChallenge == 1) {
            engine().log.Warn("Level picker: challenge difficulty " + std::to_string(SelChallDiff) + " unknown; using 0");
            SelChallDiff = 0;
            MaxLevel = SelectionState::MaxLevels[0];
        } else {
            MaxLevel = SelectionState::MaxLevelRelex[0];
        }
    }
    // Rounds up so a part-filled last page counts: 45 levels give (45 + 19) / 20 = 3 pages.
    MaxPage = (MaxLevel + DefMax - 1) / DefMax;
    // Has to follow the choice of set, because the store key is built from SelChallenge and
    // SelChallDiff and the check below needs MaxLevel.
    ReadSetting();
    // The stored choice only sets the page; one outside the set (a damaged
    // or hand-edited store) would page past the table.
    if (SelLevel < 0 || SelLevel >= MaxLevel) {
        engine().log.Warn("Stored level " + std::to_string(SelLevel) + " is outside the set; opening page 1");
        SelLevel = 0;
    }
    SelPage = SelLevel / DefMax;
    AdStatus::BannerViewReloadFlag = true;
    ReadRecord();
    InitCellsPanel();
    LevelPickerStatics::RunStep = StepFillPage;
}

double LevelScript::IdleSeconds() const {
    // Fill, wait and home steps return 0 because Update still has work to do for them; the resting
    // steps wait for input.
    const int step = LevelPickerStatics::RunStep;
    return step == StepIdle || step == StepPageShown || step == StepLeaving ? kIdleForever : 0.0;
}

void LevelScript::Update() {
    StepCount.TickFromZero(engine().time.deltaTime);
    int& step = LevelPickerStatics::RunStep;
    switch (step) {
        case StepNone: step = StepIdle; break;
        case StepFillPage:
            SetCellNameValue(SelPage);
            StepCount = 0.1f;
            step = StepPageWait;
            break;
        case StepPageWait:
            if (StepCount <= 0.0f) {
                StepCount = -1.0f;
                step = StepPageShown;
            }
            break;
        case StepHome:
            engine().LoadScene(SceneName::Menu);
            // Moving on from StepHome keeps the next Update from requesting the scene load again.
            step = StepLeaving;
            break;
        default: break;
    }
}

void LevelScript::OnGUI() {
    if (engine().input.GetKeyDown("Escape")) LevelPickerStatics::RunStep = StepHome;
}

void LevelScript::OnButtonCell(int rei) {
    if (rei < 0 || rei >= DefMax) return;
    // Cell 3 on page index 2 is level 43, shown to the player as 44.
    const int level = SelPage * DefMax + rei;
    // RunMaxLevel is itself an open level, so only those above it are refused.
    if (level > LevelPickerStatics::RunMaxLevel) {
        engine().log.Write("sel locked!");
        return;
    }
    // Needed besides the lock check, since RunMaxLevel can lie past the end of the set, as it does
    // with AllOpen.
    if (level >= MaxLevel) {
        engine().log.Write("Level " + std::to_string(level + 1) + " does not exist");
        return;
    }
    SelLevel = level;
    SelectionState::SelLevel = level;
    WriteSetting();
    engine().LoadScene(SelChallenge == 1 ? SceneName::MainGame : SceneName::MainGameR);
}

void LevelScript::OnButtonRight() {
    // Wraps from the last page to the first; the left button wraps the other way.
    SelPage = SelPage < MaxPage - 1 ? SelPage + 1 : 0;
    LevelPickerStatics::RunStep = StepFillPage;
}

void LevelScript::OnButtonLeft() {
    SelPage = SelPage > 0 ? SelPage - 1 : MaxPage - 1;
    LevelPickerStatics::RunStep = StepFillPage;
}

void LevelScript::OnButtonHome() { LevelPickerStatics::RunStep = StepHome; }

void LevelScript::ReadSetting() {
    SelLevel = engine().store.GetInt(StoreKeys::SelLevelPicked(SelChallenge, SelChallDiff));
}

void LevelScript::WriteSetting() {
    engine().store.SetInt(StoreKeys::SelLevelPicked(SelChallenge, SelChallDiff), SelLevel);
}

void LevelScript::ReadRecord() {
    KeyValueStore& store = engine().store;
    const std::string suffix = StoreKeys::RecordSuffix(SelChallenge == 1 ? 1 : 2, SelChallDiff, false);
    int& runMax = LevelPickerStatics::RunMaxLevel;
    runMax = store.GetInt(StoreKeys::RunMaxLevel(SelChallenge == 1 ? 1 : 2, SelChallDiff));
    // Sized to the whole set, so SetCellNameValue can index it by level number after its own
    // MaxLevel check.
    RecordScore.assign(MaxLevel, 0);
    for (int i = 0; i < MaxLevel; ++i) RecordScore[i] = store.GetInt(StoreKeys::RecordScore(suffix, i));
    // A negative stored value would lock even level 0.
    if (runMax < 0) runMax = 0;
    if (SelChallenge == 1 && SelChallDiff == 0) runMax = AllOpen;
}

void LevelScript::InitCellsPanel() {
    Scene& scene = engine().scene();
    // Only the first DefMax of the 26 array slots are filled. A cell that isn't found leaves null
    // pointers, which SetCellNameValue and SetText skip.
    for (int i = 0; i < DefMax; ++i) {
        const std::string cell = std::string(LevelPath::Cells) + "/Cell" + std::to_string(i);
        CellObject[i] = scene.Find(cell);
        if (!CellObject[i]) {
            engine().log.Warn("Level picker: no " + cell);
            continue;
        }
        CellLock[i] = CellObject[i]->Find("LockImage");
        auto text = [&](const char* name) {
            GameObject* o = CellObject[i]->Find(name);
            return o ? o->GetComponent<Text>() : nullptr;
        };
        CellName0[i] = text("NameText0");
        CellName1[i] = text("NameText1");
        CellValue[i] = text("Valtext");
        for (Text* t : {CellName0[i], CellName1[i], CellValue[i]})
            if (t) t->text.clear();
        if (CellLock[i]) CellLock[i]->SetActive(false);
    }
    if (GameObject* page = scene.Find(LevelPath::PageText)) PageText = page->GetComponent<Text>();
}

void LevelScript::SetCellNameValue(int rep) {
    const int runMax = LevelPickerStatics::RunMaxLevel;
    if (PageText) PageText->text = std::to_string(rep + 1) + " / " + std::to_string(MaxPage);
    for (int i = 0; i < DefMax; ++i) {
        const int level = rep * DefMax + i;
        // A cell past the end of the set is not offered at all.
        if (CellObject[i]) CellObject[i]->SetActive(level < MaxLevel);
        // Also keeps the RecordScore lookup below within its size.
        if (level >= MaxLevel) continue;
        const bool locked = level > runMax;
        const std::string number = std::to_string(level + 1);
        if (CellObject[i])
            if (auto* image = CellObject[i]->GetComponent<Image>()) image->color = locked ? LockedCellTint : OpenCellTint;
        if (CellLock[i]) CellLock[i]->SetActive(locked);
        // Both name texts are written in either case, because the same cell may have shown an open
        // level on the previous page and a locked one now.
        if (locked) {
            SetText(CellValue[i], "", ScoreColor);
            SetText(CellName0[i], "", OpenColor);
            SetText(CellName1[i], number, LockedColor);
            continue;
        }
        SetText(CellName0[i], number, level == runMax ? NewestColor : OpenColor);
        SetText(CellName1[i], "", LockedColor);
        const int score = RecordScore[level];
        // Scores of 4 or less leave the text blank; 5 is the lowest one shown.
        SetText(CellValue[i], score > 4 ? std::to_string(score) : "", ScoreColor);
    }
}

}  // namespace twinpath
