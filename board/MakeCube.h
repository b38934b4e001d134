#pragma once

// The board: its cell grid, level values, deal buffer, selection cycle and
// the cube objects. It lives on the "Scripts" object of the game scenes and
// is reached by the messages "SeledObject", "SetHint", "SetReshuffle" and
// "SetGameOver". The grid questions (is this pair connected, how many pairs
// are left, what does this pick do) are answered by BoardGrid and PickRule
// on the grid alone; the members here apply the answers to objects, sounds
// and the play status.

#include <array>
#include <memory>
#include <string>

#include "board/BoardGrid.h"
#include "board/Cells.h"
#include "board/DealSolver.h"
#include "state/FaceNames.h"
#include "board/PairCounter.h"
#include "board/PickRule.h"
#include "board/UndoHistory.h"
#include "engine/Component.h"
#include "engine/Countdown.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace twinpath {

class PathFollower;

// The board's state, in the order the board declares it: private to the
// board, read through MakeCube::view().
struct MakeCubeFields {
    const std::unique_ptr<BoardGrid> boardGrid = std::make_unique<BoardGrid>();
    // Read-only here; the board writes through its own alias.
    const CellGrid& Cells = boardGrid->cells;
    int ExtraObjMax = 16;
    std::array<eXtraObj, 16> ExtraObj{};
    GameObject* MastObjects = nullptr;
    GameObject* FrameObjects = nullptr;
    GameObject* PathMastObj = nullptr;
    GameObject* childCubeMask0 = nullptr;
    GameObject* childCubeMask1 = nullptr;
    GameObject* childCubeHint0 = nullptr;
    GameObject* childCubeHint1 = nullptr;
    Vec3 MastStep{0};
    Vec3 MastScale{0};
    Vec3 HintScale{0};
    int ExtDefMaxY = 0;
    Countdown MoveTime = 0.0f;
    float RateWH = 0.0f;
    Countdown RepTime = 0.0f;
    Countdown BusyTime = 0.0f;
    GameObject* ScriptsManager = nullptr;
    int enPairHitX1 = -1, enPairHitY1 = -1;
    int enPairHitX2 = -1, enPairHitY2 = -1;
    int enPairSel1 = 0, enPairSel2 = 0;
    float MoveSpeed = 0.0f;
    BoardGrid::DealBuffer TabDefBuf{};
    // The selection cycle: the picks, their names and the quick-match chain.
    PickState SelCycle;
    Countdown FunctionKeyBusyTime = 0.0f;
    Vec3 SeledPos0{0}, SeledPos1{0};
    Countdown StartCheckEnPairAmountTime = 0.0f;
    Vec3 TrackPos0{0}, TrackPos1{0};
    int TrackPosCount = 0;
    float ScrOffsetY = 0.0f;
    float ShowHintTime = 0.0f;
    float KeepSelectTimeMax = 4.0f;
    std::array<int, 5> MaxStyleTabs{34, 42, 34, 34, 34};
    int SelLevel = 0;
    int SelStyle = 0;
    int SelChallenge = 0;
    bool SelModern = false;
    int SelChallDiff = 0;
    int CardDefAmount = 0;
    int MaxCardStyle = 0;
    std::array<int, 60> TabDefInit{};
    std::string FileTabDef0;
    Countdown RunPathTime = 9.0f;
    float PathDivStepTime = 0.1f;
    std::array<PathFollower*, 400> PathScripts{};
    std::array<bool, 400> PathRunFlag{};

    // The reshuffle that RepTime counts down to was started by the no-pair
    // check, not asked for.
    bool NoPairReshuffle = false;
    // Seconds the no-pair message still shows, unless play goes on first.
    Countdown NoPairsMessTime = 0.0f;

    // The removals undo can take back in this game.
    UndoHistory Undo;

    // How many deals and pair counts ran since the scene started (for tests
    // and state dumps).
    int DealsRun = 0;
    int PairCountsRun = 0;

    // The player's "Solvable deals" option: a deal or reshuffle is drawn
    // again until the solver proves it can be cleared, within this budget.
    bool SolvableDeals = false;
    static constexpr RedrawBudget SolvableBudget{};
    // The latest deal's answer, how many draws and solver nodes it took,
    // and on how many draws the solver gave up (for tests).
    SolveResult LastSolve;
    int LastSolveDraws = 0;
    long SolverNodesSpent = 0;
    int SolverGaveUpDraws = 0;

    // Where the layout file is looked for (the working directory by default).
    std::string LayoutFilePath = "mjdef.txt";
    // The random source and log; the engine's once the board is awake.
    Random ownRandom_;
    Log ownLog_;
    Random* Rand = &ownRandom_;
    Log* BoardLog = &ownLog_;

};

class MakeCube : public Behaviour, private MakeCubeFields {
public:
    MakeCube();
    ~MakeCube() override;

    void Awake() override;
    void Start() override;   // the start sequence
    void Update() override;  // the per-frame step
    double IdleSeconds() const override;

    // ---- cell positions ----
    float CaleLocPointX(int rex) const;
    float CaleLocPointY(int rey) const;

    // ---- level values and layouts ----
    void SetLevelNormalVal(int rel);
    void SetLevelChallengeVal();
    int CopyLevelBuffer0(int ret, int rel);
    void LoadData();
    float CaleRunMaxTime(int rel) const;

    // ---- dealing and pair count ----
    void RandomInitval();
    void RandomStartup(bool flag);
    // Gives every dealt cube its cell's position (a glide unless `flag`),
    // name and facing.
    void PlaceDealtCubes(bool flag);
    void MoveRandom(float dtime);
    // Sends a cube that still flies in to the cell a reshuffle gave it.
    void RetargetFlight(GameObject& cube, const Vec3& cellPos);
    // The cube's opening flight is still under way.
    static bool FlyingIn(const GameObject& cube);
    int CheckEnPairAmount();
    void SetReshuffle(int rei);
    void RunReshuffleStep();
    // With the option on: is the deal just drawn the one to keep? True when
    // the solver proves it can be cleared, and on the last draw allowed (the
    // plain deal stands, with a log line).
    bool KeepDeal(int draw, const char* what);
    // The message line's word that the board reshuffled itself, in the
    // game's language.
    static const char* NoPairsText(bool chinese);

    // ---- connection rule and hint ----
    // The connection test (BoardGrid::Connect); a path's corners go to
    // TrackPos0/1.
    int CaleMatch(int sel2Y, int sel2X, int sel1Y, int sel1X);
    void CaleTrackPoint(int y2, int x2, int y1, int x1);
    void SetHint(int rei);

    // ---- selection cycle ----
    void StepFrame(float dt);
    void SeledObject(const std::string& str);
    // False when the name does not hold the cell fields.
    bool GetTouchedIndexXY(const std::string& str);
    void DrawLine();
    void UpdateRotateCube(float dtime);
    void SetGameOver(int rei);
    // Every cube still flying in lands on its cell now, and the board is
    // ready.
    void SkipFlyIn(int rei);
    // Takes the latest removal back: the pair on its cells, the counts,
    // score and chain as they were, and the tiles where they stood when
    // the board reshuffled itself after it. Refused in the challenge mode
    // and while the board is busy.
    void SetUndo(int rei);

    // ---- scene objects ----
    void CreateCube(int rel);
    void CreateFrame(int rex, int rey, const Vec3& pos);
    void ChangeCubeMaterial(GameObject* gobj, int rei);
    void CreateMaskCube();
    void ShowMaskCube0(const Vec3& pos);
    std::string MaterialPath(int face) const;

    // ---- hooks the bonus popups and path animations fill in (bodies in
    // BonusPopups.cpp and PathAnimation.cpp) ----
    void InitPathVal();
    void SetStartPathToObj();
    void InitPathObject(GameObject* gobj, int rei, int type);
    void UpdatePath(float dtime);
    // The chain bonus: its points and its popup.
    void CreateExtInc(int x, int y, int value);
    // The popup alone; a pick's points go out with the pick's other results.
    // The slot it took, -1 for none.
    int ShowChainPopup(int x, int y, int value);
    void UpdateExtInc(float dtime);

    // The board's state, read-only, for the state dump, the demo player and
    // the tests.
    const MakeCubeFields& view() const { return *this; }
    // For tests that arrange a situation; the game never writes through it.
    MakeCubeFields& TestFields() { return *this; }
    CellGrid& TestCells() { return Cells; }

    BoardExtents Extents() const;
    // The grid with the current extents.
    BoardGrid& Grid();

    // A layout fills at most the 50 x 50 grid, some kilobytes even as pasted
    // table lines; a larger file is not a layout.
    static constexpr std::size_t MaxLayoutFileBytes = 1024 * 1024;
    static constexpr int TabDefBufSize = BoardGrid::DealBufferSize;
    static constexpr const auto& TabMahjongMats = twinpath::TabMahjongMats;
    static constexpr const auto& TabMahjong1Mats = twinpath::TabMahjong1Mats;
    static constexpr const auto& TabSymbolMats = twinpath::TabSymbolMats;
    static constexpr const auto& TabPlantMats = twinpath::TabPlantMats;
    static constexpr const auto& TabGemMats = twinpath::TabGemMats;

private:
    int BuildableTileCells() const;
    void DestroyHintMarkers();
    void HideMasks();
    void ApplyConnection(const Connection& c);
    // A pick's effect on the objects: markers, the line, the leaving cubes.
    void ShowPick(const PickEvents& e);
    void RemovePickedPair(const PickEvents& e);
    // The only writer of the shared play status and board statics for a pick.
    void PublishPick(const PickEvents& e);
    // Drops a first pick (hint, reshuffle, end of game, no pairs left); the
    // chain ends too when `endChain`.
    void DropPick(bool endChain);
    // What the removal of a pick is about to change, for undo.
    void KeepForUndo(const PickEvents& e);
    // A tile cube back on its cell, still and facing the camera.
    void PlaceBack(const SavedCell& cell, GameObject* cube);
    void PublishUndoSteps();
    void ClearNoPairsMessage();
    static void ClearNoPairsWord();

    // The board writes its cells through this; the view reads them.
    CellGrid& Cells = boardGrid->cells;
};

}  // namespace twinpath
