#include "board/MakeCube.h"

#include <algorithm>
#include <optional>

#include "board/BoardObjects.h"
#include "board/GameSelection.h"
#include "board/LevelValues.h"
#include "board/PathFollower.h"
#include "engine/Engine.h"
#include "engine/InputFile.h"
#include "state/CrossSceneState.h"
#include "state/GameNames.h"
#include "state/StoreKeys.h"

namespace twinpath {

namespace {
// How long the word of a reshuffle the player did not ask for stays, when
// no pick ends it first.
constexpr float kNoPairsMessTime = 3.0f;
}  // namespace

MakeCube::MakeCube() = default;
MakeCube::~MakeCube() = default;

void MakeCube::Awake() {
    Rand = &engine().random;
    BoardLog = &engine().log;
    OnMessage(Msg::SeledObject, [this](const MessageArg& a) { SeledObject(ArgString(a)); });
    OnMessage(Msg::SetHint, [this](const MessageArg& a) { SetHint(ArgInt(a)); });
    OnMessage(Msg::SetReshuffle, [this](const MessageArg& a) { SetReshuffle(ArgInt(a)); });
    OnMessage(Msg::SetGameOver, [this](const MessageArg& a) { SetGameOver(ArgInt(a)); });
    OnMessage(Msg::SkipFlyIn, [this](const MessageArg& a) { SkipFlyIn(ArgInt(a)); });
    OnMessage(Msg::SetUndo, [this](const MessageArg& a) { SetUndo(ArgInt(a)); });
}

// ---------------------------------------------------------------- start

void MakeCube::Start() {
    BoardStatics::DefLocTab = BoardStatics::Grid{};
    const Vec2 screen = engine().screenSize;
    RateWH = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f;
    Scene& scene = engine().scene();
    ScriptsManager = scene.Find(ObjectPath::Scripts);
    MastObjects = scene.Find(ObjectPath::MastObjects);
    FrameObjects = scene.Find(ObjectPath::FrameObjects);
    PathMastObj = scene.Find(ObjectPath::PathMastObj);
    Cells = CellGrid{};
    ExtraObj = {};
    const GameSelection selection = GameSelection::Take(*BoardLog);
    SelLevel = selection.SelLevel;
    SelStyle = selection.SelStyle;
    SelModern = selection.SelModern;
    SelChallenge = selection.SelChallenge;
    SelChallDiff = selection.SelChallDiff;
    PlayStatus::MessTextString = "";
    // The pick count outlives the scene; a first pick left from the last
    // game would pair with cell (0, 0) of this one.
    DropPick(false);
    Undo.Clear();
    PublishUndoSteps();

    if (SelChallenge < 1) {
        SetLevelNormalVal(0);
    } else {
        SetLevelChallengeVal();
        CardDefAmount = CopyLevelBuffer0(SelChallDiff, SelLevel);
        // A layout may name more tiles than the board builds cells for (or
        // than the deal buffer holds); such tiles could never be cleared.
        const int buildable = std::min(BuildableTileCells(), TabDefBufSize);
        if (CardDefAmount > buildable) {
            BoardLog->Warn("Layout of level " + std::to_string(SelLevel) + " holds " + std::to_string(CardDefAmount) +
                            " tiles; the board builds " + std::to_string(buildable));
            CardDefAmount = buildable;
        }
        // The tiles built decide, not the tiles read: dropping those beyond
        // the board can leave one without a partner (a UTF-16 file spreads
        // every row over twice the columns).
        if (CardDefAmount % 2 != 0) {
            PlayStatus::MessTextString = "Error: Odd number";
            BoardLog->Warn("Count0 ToTal = " + std::to_string(SelLevel) + " " + std::to_string(CardDefAmount));
        }
    }
    RandomInitval();
    InitPathVal();
    if (SelChallenge == 1) PlayStatus::DefMaxRunTime = CaleRunMaxTime(SelLevel);
    CreateCube(0);
    CreateMaskCube();
    SolvableDeals = StoreKeys::ReadSelSolvable(engine().store);
    for (int draw = 0;; ++draw) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            RandomStartup(true);
            PlayStatus::enPairAmounmt = CheckEnPairAmount();
            if (PlayStatus::enPairAmounmt >= 1) break;
        }
        if (!SolvableDeals || KeepDeal(draw, "deal")) break;
    }
    SetStartPathToObj();
    PlayStatus::enPairAmounmt = CheckEnPairAmount();
}

int MakeCube::BuildableTileCells() const {
    int n = 0;
    for (int y = 1; y < ExtDefMaxY && y < GridSize; ++y)
        for (int x = 1; x < BoardStatics::DefMaxX && x < GridSize; ++x)
            if (BoardStatics::DefLocTab[x][y] == '.') ++n;
    return n;
}

float MakeCube::CaleLocPointX(int rex) const {
    return MastStep.x * (static_cast<float>(rex) - static_cast<float>(BoardStatics::DefMaxX) / 2.0f);
}

float MakeCube::CaleLocPointY(int rey) const {
    return ScrOffsetY + MastStep.y * (static_cast<float>(rey) - static_cast<float>(BoardStatics::DefMaxY / 2) - 0.05f);
}

BoardExtents MakeCube::Extents() const { return {BoardStatics::DefMaxX, BoardStatics::DefMaxY, ExtDefMaxY}; }

BoardGrid& MakeCube::Grid() {
    // The extents live in the board statics and ExtDefMaxY, where the level
    // values, the dump and the play screen find them.
    boardGrid->extents = Extents();
    return *boardGrid;
}

// ---------------------------------------------------------------- level values

void MakeCube::SetLevelNormalVal(int) {
    const int b = std::clamp(SelLevel, 0, 3) + AspectGroup(RateWH);
    const NormalLevelRow& row = NormalLevelTable()[b];
    const int c = SelModern ? row.modernColumns : row.columns;
    const int r = SelModern ? row.modernRows : row.rows;
    MastStep = row.MastStep;
    MastScale = SelModern ? row.modernMastScale : row.MastScale;
    const float f = SelModern ? row.modernOffsetFactor : row.offsetFactor;
    BoardStatics::DefMaxX = c + 1;
    BoardStatics::DefMaxY = r + 1;
    ExtDefMaxY = r + 3;
    CardDefAmount = c * r;
    ScrOffsetY = MastStep.y * f;
    HintScale = Vec3(MastScale.x, MastScale.y, MastScale.z * 1.1f);
    MaxCardStyle = MaxStyleTabs[std::clamp(SelStyle, 0, 4)];
}

void MakeCube::SetLevelChallengeVal() {
    BoardStatics::DefMaxX = LayoutColumns + 1;
    BoardStatics::DefMaxY = LayoutRows + 1;
    ExtDefMaxY = LayoutRows + 3;
    MastStep = LayoutMastStep;
    MastScale = LayoutMastScale;
    ScrOffsetY = MastStep.y * -0.75f + 0.3f;
    HintScale = Vec3(MastScale.x, MastScale.y, MastScale.z * 1.1f);
    MaxCardStyle = MaxStyleTabs[std::clamp(SelStyle, 0, 4)];
}

int MakeCube::CopyLevelBuffer0(int ret, int rel) {
    std::string text;
    if (rel == -1) {
        LoadData();
        text = FileTabDef0;
    } else if (const char* entry = LayoutTableEntry(SelChallenge, ret, rel)) {
        text = entry;
    } else {
        BoardLog->Warn("No layout for level " + std::to_string(rel));
    }
    return ReadLayout(text, BoardStatics::DefLocTab, *BoardLog);
}

void MakeCube::LoadData() {
    FileTabDef0.clear();
    const InputFile file = ReadInputFile(LayoutFilePath, MaxLayoutFileBytes);
    if (!file.ok()) {
        BoardLog->Warn("Layout file \"" + LayoutFilePath + "\" " + file.reason + "; the layout is empty");
        return;
    }
    FileTabDef0 = JoinLayoutLines(file.text);
}

float MakeCube::CaleRunMaxTime(int rel) const {
    const int limit = SelectionState::MaxLevels[SelChallDiff == 0 ? 0 : 1];
    // The layout file (level -1) has no entry of its own: it gets the factor
    // of the levels beyond the table.
    const float factor = rel >= 0 && rel < limit && rel < 380 ? LimitTimeTable()[rel] * 1.2f : 1.44f;
    return factor * static_cast<float>(CardDefAmount) + 10.0f;
}

// ---------------------------------------------------------------- dealing

void MakeCube::RandomInitval() {
    for (int i = 0; i < std::clamp(MaxCardStyle, 0, BoardGrid::MaxFaces); ++i) TabDefInit[i] = i;
    BoardGrid::FillDealBuffer(TabDefBuf, CardDefAmount, MaxCardStyle, *Rand);
    PlayStatus::CardAmount = CardDefAmount;
}

void MakeCube::RandomStartup(bool flag) {
    ++DealsRun;
    Grid().Deal(*Rand);
    PlaceDealtCubes(flag);
}

void MakeCube::PlaceDealtCubes(bool flag) {
    for (int y = 0; y < ExtDefMaxY; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
            cCells& cell = Cells[x][y];
            if (cell.Idx < 1) continue;
            cell.NewPos = Vec3(CaleLocPointX(x), CaleLocPointY(y), 0);
            GameObject* cube = cell.Cobj;
            if (!cube) continue;
            cell.OrgPos = cube->position();
            cell.Dist = glm::distance(cell.OrgPos, cell.NewPos);
            const bool tileName = IsTileCubeName(cube->name());
            if (tileName) cube->SetName(CubeName(CubePrefix::Tile, cell.Idx, x, y));
            cube->SetEulerAngles(y < BoardStatics::DefMaxY && tileName ? Vec3(0, 180, 0) : Vec3(180, 180, 0));
            if (!flag) RetargetFlight(*cube, cell.NewPos);
        }
    if (!flag) {
        MoveSpeed = 3.5f;
        MoveTime = 1.25f;
        BusyTime = 1.0f;
    }
}

// A reshuffle while the cubes still fly in: a cube on its way lands on the
// cell this deal gave it; one already sliding home along its row is left to
// the glide, which starts from where it is.
void MakeCube::RetargetFlight(GameObject& cube, const Vec3& cellPos) {
    PathFollower* flight = cube.GetComponent<PathFollower>();
    if (!flight || !flight->FlyingIn()) return;
    if (flight->StartFlag == PathFollower::Homing) {
        flight->Stop();
        return;
    }
    // The flight homes in the parent's space.
    flight->OrgPos = cube.parent() ? Vec3(glm::inverse(cube.parent()->WorldMatrix()) * Vec4(cellPos, 1)) : cellPos;
}

void MakeCube::SkipFlyIn(int) {
    for (int y = 0; y < ExtDefMaxY && y < GridSize; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX && x < GridSize; ++x)
            if (GameObject* cube = Cells[x][y].Cobj)
                for (PathFollower* flight : cube->GetComponents<PathFollower>()) flight->Land();
    RunPathTime = 0.0f;
    PlayStatus::ReadyRunFlag = true;
}

bool MakeCube::FlyingIn(const GameObject& cube) {
    const PathFollower* flight = cube.GetComponent<PathFollower>();
    return flight && flight->FlyingIn();
}

void MakeCube::MoveRandom(float dtime) {
    if (!MoveTime.Running()) return;
    MoveTime.Tick(dtime);
    for (int y = 0; y < ExtDefMaxY; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
            cCells& cell = Cells[x][y];
            if (!IsTileIdx(cell.Idx) || !cell.Cobj) continue;
            GameObject* cube = cell.Cobj;
            // Its flight carries it to the cell; the glide would fight it.
            const bool flying = FlyingIn(*cube);
            if (!flying) {
                const float step = cell.Dist * MoveSpeed * dtime;
                const Vec3 at = cube->position();
                const float remaining = glm::distance(at, cell.NewPos);
                if (remaining <= step || remaining == 0.0f)
                    cube->SetPosition(cell.NewPos);
                else
                    cube->SetPosition(at + (cell.NewPos - at) * (step / remaining));
            }
            cell.OrgPos = cell.NewPos;
            if (MoveTime <= 0) {
                if (!flying) cube->SetPosition(cell.NewPos);
                cube->SetName(CubeName(CubePrefix::Settled, cell.Idx, x, y));
            }
        }
}

int MakeCube::CheckEnPairAmount() {
    ++PairCountsRun;
    const PairCount r = Grid().CountPairs();
    BoardStatics::enPairAmounmt = r.count;
    enPairHitX1 = r.x1, enPairHitY1 = r.y1, enPairHitX2 = r.x2, enPairHitY2 = r.y2;
    if (r.count > 0) enPairSel1 = r.sel1, enPairSel2 = r.sel2;
    return r.count;
}

void MakeCube::SetReshuffle(int) {
    if (!ReshuffleAccepted({PlayStatus::enPairAmounmt, FunctionKeyBusyTime, BusyTime, ShowHintTime})) return;
    HideMasks();
    FunctionKeyBusyTime = 2.3f;
    RepTime = 0.5f;
    BusyTime = 1.9f;
    DestroyHintMarkers();
    DropPick(true);
    if (PlayStatus::ReshuffleCount > 0) --PlayStatus::ReshuffleCount;
    // A new deal the player paid for: undo starts again from here.
    Undo.Clear();
    PublishUndoSteps();
    NoPairReshuffle = false;
    ClearNoPairsMessage();
}

const char* MakeCube::NoPairsText(bool chinese) {
    return chinese ? "无牌可消：已重新洗牌" : "No pairs left: tiles reshuffled";
}

void MakeCube::ClearNoPairsMessage() {
    NoPairsMessTime = 0;
    ClearNoPairsWord();
}

void MakeCube::ClearNoPairsWord() {
    // Only the board's own word: a layout fault stays on the line.
    if (PlayStatus::MessTextString == NoPairsText(false) || PlayStatus::MessTextString == NoPairsText(true))
        PlayStatus::MessTextString = "";
}

void MakeCube::RunReshuffleStep() {
    PlayStatus::PlaySoundIdx = Sound::SD_Reshuffle;
    // Tiles that move by themselves need a word, or the count jumps from
    // no pairs to several for no reason the player sees.
    if (NoPairReshuffle && PlayStatus::MessTextString.empty()) {
        PlayStatus::MessTextString = NoPairsText(AdStatus::LangZhFlag);
        NoPairsMessTime = kNoPairsMessTime;
    }
    // Undoing the removal that left no pair puts the tiles back as well.
    if (NoPairReshuffle) Undo.NoteReshuffle(Grid());
    NoPairReshuffle = false;
    for (int draw = 0;; ++draw) {
        bool paired = false;
        for (int attempt = 0; attempt < 10 && !paired; ++attempt) {
            RandomStartup(false);
            FunctionKeyBusyTime = 1.5f;
            PlayStatus::enPairAmounmt = CheckEnPairAmount();
            paired = PlayStatus::enPairAmounmt > 0;
        }
        if (!paired) break;
        if (!SolvableDeals || KeepDeal(draw, "reshuffle")) return;
    }
    // Walls can hold the last tiles where no deal of their faces joins
    // them, and the game would never end: the tiles move to other cells of
    // the layout instead.
    for (int attempt = 0; attempt < 10 && PlayStatus::CardAmount > 0; ++attempt) {
        ++DealsRun;
        Grid().DealOverBoard(*Rand);
        PlaceDealtCubes(false);
        PlayStatus::enPairAmounmt = CheckEnPairAmount();
        if (PlayStatus::enPairAmounmt > 0) {
            BoardLog->Write("Reshuffle moved the tiles to other cells: no deal of the faces joined any pair");
            return;
        }
    }
}

bool MakeCube::KeepDeal(int draw, const char* what) {
    if (draw == 0) SolverNodesSpent = 0, SolverGaveUpDraws = 0;
    LastSolve = DealSolver::Solve(Grid(), SolvableBudget.Next(SolverNodesSpent));
    LastSolveDraws = draw + 1;
    SolverNodesSpent += LastSolve.nodes;
    if (LastSolve.outcome == SolveOutcome::Cleared) return true;
    // A deal the solver could not decide in its bound is drawn again too:
    // another is mostly proved at once.
    if (LastSolve.outcome == SolveOutcome::GaveUp) ++SolverGaveUpDraws;
    if (draw + 1 < SolvableBudget.maxDraws && SolvableBudget.Next(SolverNodesSpent).maxNodes > 0) return false;
    BoardLog->Write(std::string("Solvable deals: no ") + what + " of " + std::to_string(draw + 1) +
                    " draws was proved clearable (the solver gave up on " + std::to_string(SolverGaveUpDraws) +
                    " after " + std::to_string(SolverNodesSpent) + " positions in all); the last stands");
    return true;
}

// ---------------------------------------------------------------- connection rule

int MakeCube::CaleMatch(int sel2Y, int sel2X, int sel1Y, int sel1X) {
    const Connection c = Grid().Connect(sel1X, sel1Y, sel2X, sel2Y);
    ApplyConnection(c);
    return c.result;
}

void MakeCube::ApplyConnection(const Connection& c) {
    TrackPosCount = 0;
    if (c.result == 1) CaleTrackPoint(c.cornerY1, c.cornerX1, c.cornerY0, c.cornerX0);
}

void MakeCube::CaleTrackPoint(int y2, int x2, int y1, int x1) {
    TrackPosCount = 2;
    TrackPos0 = Vec3(CaleLocPointX(x1), CaleLocPointY(y1), 0);
    TrackPos1 = Vec3(CaleLocPointX(x2), CaleLocPointY(y2), 0);
}

void MakeCube::SetHint(int) {
    if (!HintAccepted({PlayStatus::enPairAmounmt, FunctionKeyBusyTime, BusyTime, ShowHintTime})) return;
    FunctionKeyBusyTime = 1.0f;
    PlayStatus::PlaySoundIdx = Sound::SD_Hint;
    HideMasks();
    DestroyHintMarkers();
    childCubeHint0 = CreateMarker(engine(), ResourcePath::MjBoxHint,
                                  Vec3(CaleLocPointX(enPairHitX1), CaleLocPointY(enPairHitY1), MarkerDepth), HintScale);
    childCubeHint1 = CreateMarker(engine(), ResourcePath::MjBoxHint,
                                  Vec3(CaleLocPointX(enPairHitX2), CaleLocPointY(enPairHitY2), MarkerDepth), HintScale);
    ShowHintTime = 5.5f;
    BusyTime = 0.35f;
    ClearNoPairsMessage();
    DropPick(true);
    if (PlayStatus::HintCount > 0) --PlayStatus::HintCount;
}

void MakeCube::DestroyHintMarkers() {
    DestroyMarker(engine(), childCubeHint0);
    DestroyMarker(engine(), childCubeHint1);
}

void MakeCube::HideMasks() {
    HideMarker(childCubeMask0);
    HideMarker(childCubeMask1);
}

// ---------------------------------------------------------------- selection cycle

double MakeCube::IdleSeconds() const {
    // Cubes gliding to new cells or turning over move every frame.
    if (MoveTime.Running()) return 0.0;
    double idle = std::min({StartCheckEnPairAmountTime.Until(), NoPairsMessTime.Until(), RepTime.Until()});
    for (int y = 0; y < ExtDefMaxY; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX; ++x)
            if (Cells[x][y].RotTime.Running()) return 0.0;
    if (SelChallenge >= 1)
        for (const eXtraObj& extra : ExtraObj)
            if (extra.Exist) idle = std::min(idle, extra.LifeTime.Until());
    if (!PlayStatus::ReadyRunFlag) idle = std::min(idle, RunPathTime.Until());
    // The hint's markers go once its time is below 0.
    if (ShowHintTime > 0) idle = std::min(idle, static_cast<double>(ShowHintTime));
    // The lock-outs (BusyTime, FunctionKeyBusyTime) and the pick's age are
    // read only when input comes.
    return idle;
}

void MakeCube::Update() { StepFrame(engine().time.deltaTime); }

void MakeCube::StepFrame(float dt) {
    MoveRandom(dt);
    UpdateRotateCube(dt);
    UpdateExtInc(dt);
    UpdatePath(dt);
    FunctionKeyBusyTime.Tick(dt);
    SelCycle.KeepSelectTime += dt;
    // Not a Countdown: the markers go at below 0, not at 0 itself.
    if (ShowHintTime > 0) {
        ShowHintTime -= dt;
        if (ShowHintTime < 0) DestroyHintMarkers();
    }
    if (StartCheckEnPairAmountTime.Tick(dt)) {
        const int n = CheckEnPairAmount();
        PlayStatus::enPairAmounmt = n;
        if (n == 0) {
            HideMasks();
            DropPick(false);
            RepTime = 1.0f;
            BusyTime = 1.5f;
            NoPairReshuffle = true;
            BoardLog->Write("No removable pair left: the board reshuffles");
        }
    }
    if (NoPairsMessTime.Tick(dt)) ClearNoPairsMessage();
    BusyTime.Tick(dt);
    if (RepTime.Tick(dt)) RunReshuffleStep();
}

bool MakeCube::GetTouchedIndexXY(const std::string& str) {
    const std::optional<CubeCell> cell = ReadCubeCell(str);
    if (!cell) return false;
    SelCycle.TouchLocXR = cell->x;
    SelCycle.TouchLocYR = cell->y;
    return true;
}

// The tap's cube name becomes one pick value: decided and applied on the
// grid alone, then shown on the objects and published to the play status.
void MakeCube::SeledObject(const std::string& str) {
    const Pick pick = ReadPick(str);
    const PickContext context{BusyTime, RepTime, SelChallenge, KeepSelectTimeMax, PlayStatus::CardAmount};
    const PickResult r = DecidePick(Grid(), SelCycle, pick, context);
    const AppliedPick applied = Apply(SelCycle, pick, r, context);
    if (applied.events.pairRemoved) KeepForUndo(applied.events);
    SelCycle = applied.state;
    ShowPick(applied.events);
    PublishPick(applied.events);
}

void MakeCube::ShowPick(const PickEvents& e) {
    if (!e.taken) return;
    // Play goes on: the word of the last reshuffle has been seen.
    NoPairsMessTime = 0;
    // Any pick the board takes ends a hint that is showing.
    if (ShowHintTime > 0.1f) ShowHintTime = -0.05f;
    DestroyHintMarkers();
    if (e.outcome == PickOutcome::Ignored) return;

    // The cell's place rather than the cube's: a cube picked while it still
    // flies in would leave the marker and the path line off the board.
    const Vec3 p(CaleLocPointX(SelCycle.TouchLocXR), CaleLocPointY(SelCycle.TouchLocYR), 0);
    if (e.secondPick) {
        SeledPos1 = p;
        ApplyConnection(e.path);
        if (e.pairRemoved) {
            RemovePickedPair(e);
            return;
        }
    }
    if (e.firstPickSet) {
        SeledPos0 = p;
        ShowMaskCube0(p);
        HideMarker(childCubeMask1);
    }
}

void MakeCube::RemovePickedPair(const PickEvents& e) {
    DrawLine();
    GameObject* first = Cells[e.first.x][e.first.y].Cobj;
    GameObject* second = Cells[e.second.x][e.second.y].Cobj;
    InitPathObject(first, 0, 9);
    InitPathObject(second, 1, 9);
    // Renamed so that touches on the flying cubes are no picks, and out of
    // the ray's way so that a tap on a tile they pass in front of reaches it.
    auto flyOff = [&](GameObject* cube, const char* name) {
        if (!cube) return;
        cube->SetName(name);
        if (auto* box = cube->GetComponent<BoxCollider>()) box->enabled = false;
        engine().Destroy(cube, 2.0f);
    };
    flyOff(first, "Removed0");
    flyOff(second, "Removed1");
    Grid().RemovePair(e.first.x, e.first.y, e.second.x, e.second.y);
    HideMasks();
    if (e.popup) {
        const int slot = ShowChainPopup(e.popupX, e.popupY, e.popupValue);
        if (slot >= 0 && !Undo.empty()) {
            Undo.Top().popupSlot = slot;
            Undo.Top().popup = ExtraObj[static_cast<std::size_t>(slot)].Cobj;
        }
    }
    BusyTime = 0.2f;
    FunctionKeyBusyTime = 0.6f;
    if (!e.cleared) StartCheckEnPairAmountTime = 0.01f;
}

void MakeCube::PublishPick(const PickEvents& e) {
    if (!e.taken) return;
    BoardStatics::SeledCount = SelCycle.SeledCount;
    ClearNoPairsWord();
    if (e.chainBroken) PlayStatus::CurrentErrorTime += e.penalty;
    if (!e.pairRemoved) return;
    PlayStatus::CardAmount -= 2;
    PlayStatus::CurrentScore += e.score;
    PlayStatus::PlaySoundIdx = e.sound;
    if (e.cleared) {
        BoardStatics::enPairAmounmt = 0;
        PlayStatus::enPairAmounmt = 0;
        PlayStatus::FinalFlag = true;
    }
}

void MakeCube::DropPick(bool endChain) {
    SelCycle.SeledCount = 0;
    if (endChain) {
        SelCycle.KeepSelectTime = 0;
        SelCycle.KeepSelectCount = 0;
    }
    BoardStatics::SeledCount = 0;
}

// ---------------------------------------------------------------- undo

void MakeCube::KeepForUndo(const PickEvents& e) {
    if (SelChallenge == 1) return;  // the timed mode has no undo
    RemovalSnapshot s = UndoHistory::TakeRemoval(Grid(), e.first.x, e.first.y, e.second.x, e.second.y);
    SavedCounts& c = s.counts;
    c.CardAmount = PlayStatus::CardAmount;
    c.CurrentScore = PlayStatus::CurrentScore;
    c.enPairAmounmt = PlayStatus::enPairAmounmt;
    c.enPairHitX1 = enPairHitX1, c.enPairHitY1 = enPairHitY1;
    c.enPairHitX2 = enPairHitX2, c.enPairHitY2 = enPairHitY2;
    c.enPairSel1 = enPairSel1, c.enPairSel2 = enPairSel2;
    c.KeepSelectCount = SelCycle.KeepSelectCount;
    c.KeepSelectTime = SelCycle.KeepSelectTime;
    Undo.Push(std::move(s));
    PublishUndoSteps();
}

void MakeCube::PublishUndoSteps() { PlayStatus::UndoSteps = static_cast<int>(Undo.size()); }

void MakeCube::SetUndo(int) {
    if (SelChallenge == 1 || Undo.empty() || PlayStatus::FinalFlag) return;
    // A removal settling, a reshuffle on its way or its cubes still
    // gliding: the board is between two states, and the snapshot fits
    // neither.
    if (BusyTime > 0 || RepTime > 0) return;
    const RemovalSnapshot s = Undo.Pop();
    HideMasks();
    DestroyHintMarkers();
    if (ShowHintTime > 0) ShowHintTime = 0;
    DropPick(false);
    ClearNoPairsMessage();
    StartCheckEnPairAmountTime = 0;
    NoPairReshuffle = false;
    if (s.reshuffled) {
        UndoHistory::RestoreArrangement(Grid(), s.beforeReshuffle);
        MoveTime = 0;
        for (const SavedCell& c : s.beforeReshuffle)
            if (IsTileIdx(c.Idx)) PlaceBack(c, Cells[c.x][c.y].Cobj);
    }
    // The leaving cubes may still be on their way off; new ones take the
    // cells, as the deal built them.
    for (const SavedCell* c : {&s.first, &s.second}) {
        if (c->Cobj && !c->Cobj->destroyed()) engine().Destroy(c->Cobj);
        const Vec3 at(CaleLocPointX(c->x), CaleLocPointY(c->y), 0);
        GameObject* cube = CreateBoardCube(engine(), true, c->Idx - 1, c->x, c->y, at, MastObjects, MastScale);
        ChangeCubeMaterial(cube, c->Type);
        UndoHistory::RestoreCell(Grid(), *c, cube);
        PlaceBack(*c, cube);
    }
    if (s.popupSlot >= 0 && s.popupSlot < static_cast<int>(ExtraObj.size())) {
        eXtraObj& extra = ExtraObj[static_cast<std::size_t>(s.popupSlot)];
        if (extra.Exist && extra.Cobj == s.popup) {
            if (extra.Cobj && !extra.Cobj->destroyed()) engine().Destroy(extra.Cobj);
            extra = eXtraObj{};
        }
    }
    const SavedCounts& c = s.counts;
    PlayStatus::CardAmount = c.CardAmount;
    PlayStatus::CurrentScore = c.CurrentScore;
    PlayStatus::enPairAmounmt = c.enPairAmounmt;
    BoardStatics::enPairAmounmt = c.enPairAmounmt;
    enPairHitX1 = c.enPairHitX1, enPairHitY1 = c.enPairHitY1;
    enPairHitX2 = c.enPairHitX2, enPairHitY2 = c.enPairHitY2;
    enPairSel1 = c.enPairSel1, enPairSel2 = c.enPairSel2;
    SelCycle.KeepSelectCount = c.KeepSelectCount;
    SelCycle.KeepSelectTime = c.KeepSelectTime;
    PlayStatus::UndoUsed = true;
    PlayStatus::PlaySoundIdx = Sound::SD_Clicked;
    PublishUndoSteps();
    BoardLog->Write("Undo: the pair at " + std::to_string(s.first.x) + "," + std::to_string(s.first.y) + " and " +
                    std::to_string(s.second.x) + "," + std::to_string(s.second.y) + " is back" +
                    (s.reshuffled ? ", the tiles as before the reshuffle" : ""));
}

void MakeCube::PlaceBack(const SavedCell& saved, GameObject* cube) {
    cCells& cell = Cells[saved.x][saved.y];
    const Vec3 at(CaleLocPointX(saved.x), CaleLocPointY(saved.y), 0);
    cell.NewPos = at;
    cell.OrgPos = at;
    cell.Dist = 0;
    if (!cube) return;
    for (PathFollower* flight : cube->GetComponents<PathFollower>()) flight->Stop();
    cube->SetPosition(at);
    cube->SetEulerAngles(Vec3(0, 180, 0));
    cube->SetName(saved.name.empty() ? CubeName(CubePrefix::Tile, saved.Idx, saved.x, saved.y) : saved.name);
}

void MakeCube::DrawLine() {
    std::array<Vec3, 4> points;
    if (TrackPosCount != 0) {
        Vec3* fields[4] = {&SeledPos0, &TrackPos0, &TrackPos1, &SeledPos1};
        const float a = MastStep.x * 0.25f;
        for (Vec3* f : fields)
            if (f->x < -1.2f) f->x += a;
        for (Vec3* f : fields)
            if (f->x > 1.2f) f->x -= a;
        for (int i = 0; i < 4; ++i) points[i] = *fields[i];
    } else {
        points[0] = points[1] = SeledPos0;
        points[2] = points[3] = SeledPos1;
    }
    SendPathLine(ScriptsManager, points, 0.45f);
}

void MakeCube::UpdateRotateCube(float dtime) {
    for (int y = 0; y < ExtDefMaxY; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
            cCells& cell = Cells[x][y];
            if (!cell.RotTime.Running()) continue;
            const bool flipped = cell.RotTime.Tick(dtime);
            if (!cell.Cobj) continue;
            if (flipped)
                cell.Cobj->SetEulerAngles(Vec3(180, 0, -180));
            else
                cell.Cobj->localRotation =
                    cell.Cobj->localRotation * glm::angleAxis(glm::radians(300.5f * dtime), Vec3(-1, 0, 0));
        }
}

void MakeCube::SetGameOver(int) {
    HideMasks();
    DestroyHintMarkers();
    DropPick(false);
}

// ---------------------------------------------------------------- scene objects

void MakeCube::CreateCube(int) {
    const BoardStatics::Grid* layout = SelChallenge < 1 ? nullptr : &BoardStatics::DefLocTab;
    for (const BuiltCube& b : Grid().Build(layout, CardDefAmount, TabDefBuf)) {
        const Vec3 p(CaleLocPointX(b.x), CaleLocPointY(b.y), 0);
        cCells& cell = Cells[b.x][b.y];
        cell.Cobj = CreateBoardCube(engine(), b.tile, b.number, b.x, b.y, p, MastObjects, MastScale);
        if (b.tile) {
            CreateFrame(b.x, b.y, p);
            ChangeCubeMaterial(cell.Cobj, cell.Type);
        } else {
            cell.OrgPos = p;
        }
    }
}

void MakeCube::CreateFrame(int rex, int rey, const Vec3& pos) {
    Cells[rex][rey].Fobj = CreateCellFrame(engine(), SelChallenge < 1, pos, FrameObjects, MastScale);
}

std::string MakeCube::MaterialPath(int face) const {
    int index = -1;
    for (int i = 0; i < MaxCardStyle && i < 60; ++i)
        if (TabDefInit[i] == face) {
            index = i;
            break;
        }
    if (index < 0) return "";
    return FaceMaterialPath(SelStyle, index);
}

void MakeCube::ChangeCubeMaterial(GameObject* gobj, int rei) { SetFaceMaterial(engine(), gobj, MaterialPath(rei)); }

void MakeCube::CreateMaskCube() {
    childCubeMask0 = CreateMarker(engine(), ResourcePath::MjBoxMask, Vec3(0), HintScale);
    childCubeMask1 = CreateMarker(engine(), ResourcePath::MjBoxMask, Vec3(0), HintScale);
    int i = 0;
    for (GameObject* mask : {childCubeMask0, childCubeMask1}) {
        if (mask) {
            mask->SetName(i == 0 ? "MJMask0" : "MJMask1");
            mask->SetActive(false);
        }
        ++i;
    }
}

void MakeCube::ShowMaskCube0(const Vec3& pos) { ShowMarker(childCubeMask0, pos); }

}  // namespace twinpath
