#include "board/MakeCube.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "board/LevelValues.h"
#include "engine/Engine.h"
#include "state/CrossSceneState.h"

namespace twinpath {

namespace {
constexpr int kSoundPaired = 2;
constexpr int kSoundHint = 4;
constexpr int kSoundReshuffle = 5;

std::string CubeName(const char* prefix, int number, int x, int y) {
    return std::string(prefix) + std::to_string(number) + ":" + std::to_string(x) + ":" + std::to_string(y);
}
}  // namespace

const char* const MakeCube::TabMahjongMats[34] = {
    "mjpng_w1", "mjpng_w2", "mjpng_w3", "mjpng_w4", "mjpng_w5", "mjpng_w6", "mjpng_w7", "mjpng_w8", "mjpng_w9",
    "mjpng_c1", "mjpng_c2", "mjpng_c3", "mjpng_c4", "mjpng_c5", "mjpng_c6", "mjpng_c7", "mjpng_c8", "mjpng_c9",
    "mjpng_t1", "mjpng_t2", "mjpng_t3", "mjpng_t4", "mjpng_t5", "mjpng_t6", "mjpng_t7", "mjpng_t8", "mjpng_t9",
    "mjpng_ee", "mjpng_ss", "mjpng_ww", "mjpng_nn", "mjpng_cc", "mjpng_ff", "mjpng_bb"};

const char* const MakeCube::TabMahjong1Mats[42] = {
    "mjpng_w1", "mjpng_w2", "mjpng_w3", "mjpng_w4", "mjpng_w5", "mjpng_w6", "mjpng_w7", "mjpng_w8", "mjpng_w9",
    "mjpng_c1", "mjpng_c2", "mjpng_c3", "mjpng_c4", "mjpng_c5", "mjpng_c6", "mjpng_c7", "mjpng_c8", "mjpng_c9",
    "mjpng_t1", "mjpng_t2", "mjpng_t3", "mjpng_t4", "mjpng_t5", "mjpng_t6", "mjpng_t7", "mjpng_t8", "mjpng_t9",
    "mjpng_ee", "mjpng_ss", "mjpng_ww", "mjpng_nn", "mjpng_cc", "mjpng_ff", "mjpng_bb", "mjpng_f1", "mjpng_f2",
    "mjpng_f3", "mjpng_f4", "mjpng_s1", "mjpng_s2", "mjpng_s3", "mjpng_s4"};

const char* const MakeCube::TabSymbolMats[36] = {
    "symbol_1",  "symbol_2",  "symbol_3",  "symbol_4",  "symbol_5",  "symbol_6",  "symbol_7",  "symbol_8",
    "symbol_9",  "symbol_10", "symbol_11", "symbol_12", "symbol_13", "symbol_14", "symbol_15", "symbol_16",
    "symbol_17", "symbol_18", "symbol_19", "symbol_20", "symbol_21", "symbol_22", "symbol_23", "symbol_24",
    "symbol_25", "symbol_26", "symbol_27", "symbol_28", "symbol_29", "symbol_30", "symbol_31", "symbol_32",
    "symbol_33", "symbol_34", "symbol_35", "symbol_36"};

const char* const MakeCube::TabPlantMats[36] = {
    "plant_mat_01", "plant_mat_02", "plant_mat_03", "plant_mat_04", "plant_mat_05", "plant_mat_06",
    "plant_mat_07", "plant_mat_08", "plant_mat_09", "plant_mat_10", "plant_mat_11", "plant_mat_12",
    "plant_mat_13", "plant_mat_14", "plant_mat_15", "plant_mat_16", "plant_mat_17", "plant_mat_18",
    "plant_mat_19", "plant_mat_20", "plant_mat_21", "plant_mat_22", "plant_mat_23", "plant_mat_24",
    "plant_mat_25", "plant_mat_26", "plant_mat_27", "plant_mat_28", "plant_mat_29", "plant_mat_30",
    "plant_mat_31", "plant_mat_32", "plant_mat_33", "plant_mat_34", "plant_mat_35", "plant_mat_36"};

const char* const MakeCube::TabGemMats[35] = {
    "gm_01_00", "gm_01_02", "gm_02_01", "gm_02_03", "gm_03_01", "gm_03_03", "gm_04_00", "gm_04_02", "gm_05_00",
    "gm_05_02", "gm_06_03", "gm_07_01", "gm_07_03", "gm_08_00", "gm_08_01", "gm_08_02", "gm_09_00", "gm_09_02",
    "gm_10_03", "gm_11_01", "gm_11_03", "gm_12_00", "gm_12_01", "gm_12_02", "gm_13_00", "gm_13_02", "gm_14_03",
    "gm_15_01", "gm_15_03", "gm_16_00", "gm_16_01", "gm_16_02", "gm_17_00", "gm_17_02", "gm_17_03"};

MakeCube::MakeCube() = default;
MakeCube::~MakeCube() = default;

void MakeCube::Awake() {
    Rand = &engine().random;
    BoardLog = &engine().log;
    OnMessage("SeledObject", [this](const MessageArg& a) { SeledObject(ArgString(a)); });
    OnMessage("SetHint", [this](const MessageArg& a) { SetHint(ArgInt(a)); });
    OnMessage("SetReshuffle", [this](const MessageArg& a) { SetReshuffle(ArgInt(a)); });
    OnMessage("SetGameOver", [this](const MessageArg& a) { SetGameOver(ArgInt(a)); });
}

// ---------------------------------------------------------------- start

void MakeCube::Start() {
    *LocChkTab = MarkGrid{};
    BoardStatics::DefLocTab = BoardStatics::Grid{};
    AllObjRotateCount = 0;
    const Vec2 screen = engine().screenSize;
    RateWH = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f;
    Scene& scene = engine().scene();
    ScriptsManager = scene.Find("Scripts");
    MastObjects = scene.Find("MastObjects");
    FrameObjects = scene.Find("FrameObjects");
    PathMastObj = scene.Find("PathMastObj");
    Cells = CellGrid{};
    ExtraObj = {};
    SelLevel = SelectionState::SelLevel;
    SelStyle = SelectionState::SelStyle;
    SelModern = SelectionState::SelModern;
    SelChallenge = SelectionState::SelChallenge;
    SelChallDiff = SelectionState::SelChallDiff;
    SanitizeSelection();
    StartRunTime = 0.2f;
    PlayStatus::MessTextString = "";

    if (SelChallenge < 1) {
        SetLevelNormalVal(0);
    } else {
        SetLevelChallengeVal();
        CardDefAmount = CopyLevelBuffer0(SelChallDiff, SelLevel);
        // A layout may name more tiles than the board builds cells for (or
        // than the deal buffer holds); such tiles could never be cleared.
        const int buildable = std::min(BuildableTileCells(), TabDefBufSize);
        if (CardDefAmount > buildable) {
            BoardLog->Write("Layout of level " + std::to_string(SelLevel) + " holds " + std::to_string(CardDefAmount) +
                            " tiles; the board builds " + std::to_string(buildable));
            CardDefAmount = buildable;
        }
    }
    RandomInitval();
    InitPathVal();
    if (SelChallenge == 1) PlayStatus::DefMaxRunTime = CaleRunMaxTime(SelLevel);
    CreateCube(0);
    CreateMaskCube();
    for (int attempt = 0; attempt < 10; ++attempt) {
        RandomStartup(true);
        PlayStatus::enPairAmounmt = CheckEnPairAmount();
        if (PlayStatus::enPairAmounmt >= 1) break;
    }
    SetStartPathToObj();
    PlayStatus::enPairAmounmt = CheckEnPairAmount();
}

void MakeCube::SanitizeSelection() {
    if (SelStyle < 0 || SelStyle > 4) {
        BoardLog->Write("Tile style " + std::to_string(SelStyle) + " is not one of 0..4; using style 0");
        SelStyle = 0;
    }
    if (SelChallenge < 1) {
        if (SelLevel < 0 || SelLevel > 3) {
            BoardLog->Write("Difficulty " + std::to_string(SelLevel) + " is not one of 0..3; using 0");
            SelLevel = 0;
        }
    } else {
        if (SelChallDiff != 0 && SelChallDiff != 1) {
            BoardLog->Write("Challenge difficulty " + std::to_string(SelChallDiff) + " is not 0 or 1; using 0");
            SelChallDiff = 0;
        }
        const int size = LayoutTableSize(SelChallenge, SelChallDiff);
        if (SelLevel != -1 && (SelLevel < 0 || SelLevel >= size)) {
            BoardLog->Write("Level " + std::to_string(SelLevel) + " is outside its table of " +
                            std::to_string(size) + "; using level 0");
            SelLevel = 0;
        }
    }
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
        BoardLog->Write("No layout for level " + std::to_string(rel));
    }
    const int count = ReadLayout(text, BoardStatics::DefLocTab, *BoardLog);
    if (count % 2 != 0) {
        PlayStatus::MessTextString = "Error: Odd number";
        BoardLog->Write("Count0 ToTal = " + std::to_string(rel) + " " + std::to_string(count));
    }
    return count;
}

void MakeCube::LoadData() {
    FileTabDef0.clear();
    std::ifstream in(LayoutFilePath, std::ios::binary);
    if (!in) {
        BoardLog->Write("Layout file \"" + LayoutFilePath + "\" cannot be read; the layout is empty");
        return;
    }
    std::ostringstream all;
    all << in.rdbuf();
    FileTabDef0 = JoinLayoutLines(all.str());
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
    const int faces = std::clamp(MaxCardStyle, 0, 50);
    std::array<int, 50> order{};
    for (int i = 0; i < faces; ++i) order[i] = TabDefInit[i] = i;
    for (int i = 0; i < 200; ++i) {
        const int a = Rand->Range(faces);
        const int b = Rand->Range(faces);
        std::swap(order[a], order[b]);
    }
    const int amount = std::clamp(CardDefAmount, 0, TabDefBufSize);
    int k = 0;
    for (int pass = 0; pass < 20 && k < amount && faces > 0; ++pass) {
        for (int i = 0; i < faces && k < amount; ++i) {
            TabDefBuf[k] = order[i];
            if (k + 1 < TabDefBufSize) TabDefBuf[k + 1] = order[i];
            k += 2;
        }
    }
    for (int i = 0; i < 1000; ++i) {
        const int a = Rand->Range(amount);
        const int b = Rand->Range(amount);
        std::swap(TabDefBuf[a], TabDefBuf[b]);
    }
    PlayStatus::CardAmount = CardDefAmount;
}

void MakeCube::RandomStartup(bool flag) {
    ++DealsRun;
    const int maxX = BoardStatics::DefMaxX;
    struct Entry {
        int Idx, Type;
        GameObject* Cobj;
    };
    std::vector<Entry> lists;
    lists.reserve(1000);
    for (int y = 0; y < ExtDefMaxY; ++y)
        for (int x = 0; x < maxX; ++x)
            if (IsTileIdx(Cells[x][y].Idx)) lists.push_back({Cells[x][y].Idx, Cells[x][y].Type, Cells[x][y].Cobj});
    const int n = static_cast<int>(lists.size());
    for (int i = 0; i < 500; ++i) {
        const int a = Rand->Range(n);
        const int b = Rand->Range(n);
        if (n > 0) std::swap(lists[a], lists[b]);
    }
    int k = 0;
    for (int y = 0; y < ExtDefMaxY; ++y)
        for (int x = 0; x < maxX; ++x)
            if (IsTileIdx(Cells[x][y].Idx)) {
                Cells[x][y].Idx = lists[k].Idx;
                Cells[x][y].Type = lists[k].Type;
                Cells[x][y].Cobj = lists[k].Cobj;
                ++k;
            }
    for (int y = 0; y < ExtDefMaxY; ++y)
        for (int x = 0; x < maxX; ++x) {
            cCells& cell = Cells[x][y];
            if (cell.Idx < 1) continue;
            cell.NewPos = Vec3(CaleLocPointX(x), CaleLocPointY(y), 0);
            GameObject* cube = cell.Cobj;
            if (!cube) continue;
            cell.OrgPos = cube->position();
            cell.Dist = glm::distance(cell.OrgPos, cell.NewPos);
            const bool tileName = !cube->name().empty() && cube->name()[0] == 'M';
            if (tileName) cube->SetName(CubeName("MJ:", cell.Idx, x, y));
            cube->SetEulerAngles(y < BoardStatics::DefMaxY && tileName ? Vec3(0, 180, 0) : Vec3(180, 180, 0));
        }
    if (!flag) {
        MoveSpeed = 3.5f;
        MoveTime = 1.25f;
        BusyTime = 1.0f;
    }
}

void MakeCube::MoveRandom(float dtime) {
    if (MoveTime <= 0) return;
    MoveTime -= dtime;
    for (int y = 0; y < ExtDefMaxY; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
            cCells& cell = Cells[x][y];
            if (!IsTileIdx(cell.Idx) || !cell.Cobj) continue;
            GameObject* cube = cell.Cobj;
            const float step = cell.Dist * MoveSpeed * dtime;
            const Vec3 at = cube->position();
            const float remaining = glm::distance(at, cell.NewPos);
            if (remaining <= step || remaining == 0.0f)
                cube->SetPosition(cell.NewPos);
            else
                cube->SetPosition(at + (cell.NewPos - at) * (step / remaining));
            cell.OrgPos = cell.NewPos;
            if (MoveTime <= 0) {
                cube->SetPosition(cell.NewPos);
                cube->SetName(CubeName("MI:", cell.Idx, x, y));
            }
        }
}

int MakeCube::CheckEnPairAmount() {
    ++PairCountsRun;
    const PairCount r = pairCounter_.Count(Cells, Extents());
    BoardStatics::enPairAmounmt = r.count;
    enPairHitX1 = r.x1, enPairHitY1 = r.y1, enPairHitX2 = r.x2, enPairHitY2 = r.y2;
    if (r.count > 0) enPairSel1 = r.sel1, enPairSel2 = r.sel2;
    return r.count;
}

int MakeCube::CheckEnPairAmountReference() {
    BoardStatics::enPairAmounmt = 0;
    enPairHitX1 = enPairHitY1 = enPairHitX2 = enPairHitY2 = -1;
    std::array<std::array<bool, GridSize>, GridSize> marked{};
    const int maxX = BoardStatics::DefMaxX, maxY = BoardStatics::DefMaxY;
    for (int ay = 0; ay < maxY; ++ay)
        for (int ax = 0; ax < maxX; ++ax) {
            if (!IsTileIdx(Cells[ax][ay].Idx)) continue;
            // Every cell after A in the same scan order and range.
            for (int by = ay; by < maxY; ++by)
                for (int bx = by == ay ? ax + 1 : 0; bx < maxX; ++bx) {
                    if (Cells[bx][by].Idx < 1 || marked[ax][ay] || marked[bx][by]) continue;
                    if (Cells[bx][by].Type != Cells[ax][ay].Type) continue;
                    if (CaleMatchReference(by, bx, ay, ax) < 1) continue;
                    marked[ax][ay] = marked[bx][by] = true;
                    if (++BoardStatics::enPairAmounmt == 1) {
                        enPairSel1 = Cells[ax][ay].Type;
                        enPairHitX1 = ax, enPairHitY1 = ay, enPairHitX2 = bx, enPairHitY2 = by;
                        enPairSel2 = Cells[bx][by].Type;
                    }
                }
        }
    return BoardStatics::enPairAmounmt;
}

void MakeCube::SetReshuffle(int) {
    if (BusyTime > 0 || FunctionKeyBusyTime > 0) return;
    HideMasks();
    FunctionKeyBusyTime = 2.3f;
    RepTime = 0.5f;
    BusyTime = 1.9f;
    DestroyHintMarkers();
    BoardStatics::SeledCount = 0;
    KeepSelectTime = 0;
    KeepSelectCount = 0;
    if (PlayStatus::ReshuffleCount > 0) --PlayStatus::ReshuffleCount;
}

void MakeCube::RunReshuffleStep() {
    PlayStatus::PlaySoundIdx = kSoundReshuffle;
    for (int attempt = 0; attempt < 10; ++attempt) {
        RandomStartup(false);
        FunctionKeyBusyTime = 1.5f;
        PlayStatus::enPairAmounmt = CheckEnPairAmount();
        if (PlayStatus::enPairAmounmt > 0) break;
    }
}

// ---------------------------------------------------------------- connection rule

void MakeCube::ClearLocChkTab(int flag) {
    if (!markSearch_) return;
    int keep;
    switch (flag) {
        case 1: keep = 0; break;
        case 2: keep = 0xF; break;
        case 3: keep = 0xFF; break;
        default: return;
    }
    MarkGrid& marks = *LocChkTab;
    for (int x = 0; x < 49; ++x)
        for (int y = 0; y < 49; ++y) marks[x][y] &= keep;
}

namespace {
struct Direction {
    int dx, dy, firstMark, secondMark;
};
// Right, left, up, down: the order every walk tries.
constexpr Direction kDirections[4] = {{1, 0, 1, 16}, {-1, 0, 2, 32}, {0, 1, 3, 48}, {0, -1, 4, 64}};
}  // namespace

int MakeCube::CaleMatch(int sel2Y, int sel2X, int sel1Y, int sel1X) {
    markSearch_ = false;
    return Match(sel2Y, sel2X, sel1Y, sel1X);
}

int MakeCube::CaleMatchReference(int sel2Y, int sel2X, int sel1Y, int sel1X) {
    markSearch_ = true;
    const int result = Match(sel2Y, sel2X, sel1Y, sel1X);
    markSearch_ = false;
    return result;
}

int MakeCube::Match(int sel2Y, int sel2X, int sel1Y, int sel1X) {
    TrackPosCount = 0;
    if (std::abs(sel2Y - sel1Y) + std::abs(sel2X - sel1X) == 1) return 2;
    MarkGrid& marks = *LocChkTab;
    for (const Direction& d : kDirections) {
        ClearLocChkTab(1);
        for (int x = sel1X + d.dx, y = sel1Y + d.dy;
             x >= 0 && x <= BoardStatics::DefMaxX && y >= 0 && y < ExtDefMaxY && IsFreeIdx(Cells[x][y].Idx);
             x += d.dx, y += d.dy) {
            if (markSearch_) marks[x][y] = d.firstMark;
            if (CheckCard2Line(sel2Y, sel2X, y, x)) return 1;
        }
    }
    return 0;
}

bool MakeCube::CheckCard2Line(int sel2Y, int sel2X, int y1, int x1) {
    MarkGrid& marks = *LocChkTab;
    for (const Direction& d : kDirections) {
        ClearLocChkTab(2);
        for (int x = sel2X + d.dx, y = sel2Y + d.dy;
             x >= 0 && x <= BoardStatics::DefMaxX && y >= 0 && y < ExtDefMaxY && IsFreeIdx(Cells[x][y].Idx);
             x += d.dx, y += d.dy) {
            if (markSearch_) marks[x][y] |= d.secondMark;
            if (d.dx != 0) {
                if (x == x1 && CheckSamedLineX(sel2Y, x1, y1, x1)) return true;
            } else {
                if (y == y1 && CheckSamedLineY(y1, sel2X, y1, x1)) return true;
            }
        }
    }
    return false;
}

bool MakeCube::CheckSamedLineX(int y2, int x2, int y1, int x1) {
    ClearLocChkTab(3);
    MarkGrid& marks = *LocChkTab;
    const int mark = y1 >= y2 ? 512 : 256;
    const int step = y2 >= y1 ? 1 : -1;
    for (int y = y1;; y += step) {
        if (!IsFreeIdx(Cells[x1][y].Idx)) return false;
        if (markSearch_) marks[x1][y] |= mark;
        if (y == y2) break;
    }
    CaleTrackPoint(y2, x2, y1, x1);
    return true;
}

bool MakeCube::CheckSamedLineY(int y2, int x2, int y1, int x1) {
    ClearLocChkTab(3);
    MarkGrid& marks = *LocChkTab;
    const int mark = x1 >= x2 ? 1024 : 768;
    const int step = x2 >= x1 ? 1 : -1;
    for (int x = x1;; x += step) {
        if (!IsFreeIdx(Cells[x][y1].Idx)) return false;
        if (markSearch_) marks[x][y1] |= mark;
        if (x == x2) break;
    }
    CaleTrackPoint(y2, x2, y1, x1);
    return true;
}

void MakeCube::CaleTrackPoint(int y2, int x2, int y1, int x1) {
    TrackPosCount = 2;
    TrackPos0 = Vec3(CaleLocPointX(x1), CaleLocPointY(y1), 0);
    TrackPos1 = Vec3(CaleLocPointX(x2), CaleLocPointY(y2), 0);
}

void MakeCube::SetHint(int) {
    if (PlayStatus::enPairAmounmt == 0 || FunctionKeyBusyTime > 0 || BusyTime > 0 || ShowHintTime > 0) return;
    FunctionKeyBusyTime = 1.0f;
    PlayStatus::PlaySoundIdx = kSoundHint;
    HideMasks();
    DestroyHintMarkers();
    const Quat facing = EulerToQuat(Vec3(0, 180, 0));
    childCubeHint0 = engine().Instantiate(
        "Genal/MjBoxHint", Vec3(CaleLocPointX(enPairHitX1), CaleLocPointY(enPairHitY1), -0.001f), facing);
    childCubeHint1 = engine().Instantiate(
        "Genal/MjBoxHint", Vec3(CaleLocPointX(enPairHitX2), CaleLocPointY(enPairHitY2), -0.001f), facing);
    if (childCubeHint0) childCubeHint0->localScale = HintScale;
    if (childCubeHint1) childCubeHint1->localScale = HintScale;
    ShowHintTime = 5.5f;
    BusyTime = 0.35f;
    BoardStatics::SeledCount = 0;
    KeepSelectTime = 0;
    KeepSelectCount = 0;
    if (PlayStatus::HintCount > 0) --PlayStatus::HintCount;
}

void MakeCube::DestroyHintMarkers() {
    if (childCubeHint0) engine().Destroy(childCubeHint0);
    if (childCubeHint1) engine().Destroy(childCubeHint1);
    childCubeHint0 = childCubeHint1 = nullptr;
}

void MakeCube::HideMasks() {
    if (childCubeMask0) childCubeMask0->SetActive(false);
    if (childCubeMask1) childCubeMask1->SetActive(false);
}

// ---------------------------------------------------------------- selection cycle

void MakeCube::Update() { StepFrame(engine().time.deltaTime); }

void MakeCube::StepFrame(float dt) {
    MoveRandom(dt);
    UpdateRotateCube(dt);
    UpdateExtInc(dt);
    UpdatePath(dt);
    if (FunctionKeyBusyTime > 0) FunctionKeyBusyTime -= dt;
    KeepSelectTime += dt;
    if (ShowHintTime > 0) {
        ShowHintTime -= dt;
        if (ShowHintTime < 0) DestroyHintMarkers();
    }
    if (StartCheckEnPairAmountTime > 0) {
        StartCheckEnPairAmountTime -= dt;
        if (StartCheckEnPairAmountTime <= 0) {
            const int n = CheckEnPairAmount();
            PlayStatus::enPairAmounmt = n;
            if (n == 0) {
                HideMasks();
                BoardStatics::SeledCount = 0;
                RepTime = 1.0f;
                BusyTime = 1.5f;
            }
        }
    }
    if (BusyTime > 0) BusyTime -= dt;
    if (RepTime > 0) {
        RepTime -= dt;
        if (RepTime <= 0) RunReshuffleStep();
    }
}

bool MakeCube::GetTouchedIndexXY(const std::string& str) {
    const auto c1 = str.find(':');
    const auto c2 = c1 == std::string::npos ? c1 : str.find(':', c1 + 1);
    const auto c3 = c2 == std::string::npos ? c2 : str.find(':', c2 + 1);
    auto digit = [&](std::size_t i) { return i < str.size() && str[i] >= '0' && str[i] <= '9'; };
    // Both fields need at least one character; a name that ends right after
    // a colon holds no cell.
    if (c3 == std::string::npos || c2 + 1 >= str.size() || c3 + 1 >= str.size()) return false;
    int x = str[c2 + 1] - 48;
    if (digit(c2 + 2)) x = 10 * x + (str[c2 + 2] - 48);
    int y = str[c3 + 1] - 48;
    if (digit(c3 + 2)) y = 10 * y + (str[c3 + 2] - 48);
    TouchLocXR = x;
    TouchLocYR = y;
    return true;
}

void MakeCube::SeledObject(const std::string& str) {
    if (BusyTime > 0 || RepTime > 0) return;
    if (ShowHintTime > 0.1f) ShowHintTime = -0.05f;
    DestroyHintMarkers();
    GameObject* touched = engine().scene().FindByName(str);
    const Vec3 p = touched ? touched->position() : Vec3(0);
    if (!GetTouchedIndexXY(str)) return;
    const int x = TouchLocXR, y = TouchLocYR;
    // A name may come from anywhere; a cell outside the board holds nothing.
    if (x < 0 || y < 0 || x >= GridSize) return;
    if (y >= BoardStatics::DefMaxY) return;
    bool firstPick = BoardStatics::SeledCount == 0;
    if (BoardStatics::SeledCount == 1) {
        if (str == SeledName0) return;
        TouchLocX1 = x;
        TouchLocY1 = y;
        if (Cells[TouchLocX0][TouchLocY0].Type != Cells[x][y].Type) {
            KeepSelectTime = 0;
            KeepSelectCount = 0;
            if (SelChallenge == 1) PlayStatus::CurrentErrorTime += 3.0f;
        } else {
            SeledPos1 = p;
            SeledName1 = str;
            ++BoardStatics::SeledCount;
            if (CaleMatch(TouchLocY1, TouchLocX1, TouchLocY0, TouchLocX0) >= 1) {
                // Removal.
                DrawLine();
                PlayStatus::CardAmount -= 2;
                GameObject* first = Cells[TouchLocX0][TouchLocY0].Cobj;
                GameObject* second = Cells[TouchLocX1][TouchLocY1].Cobj;
                InitPathObject(first, 0, 9);
                InitPathObject(second, 1, 9);
                if (first) {
                    first->SetName("Removed0");
                    engine().Destroy(first, 2.0f);
                }
                if (second) {
                    second->SetName("Removed1");
                    engine().Destroy(second, 2.0f);
                }
                Cells[TouchLocX0][TouchLocY0].Idx = -1;
                Cells[TouchLocX1][TouchLocY1].Idx = -1;
                HideMasks();
                BoardStatics::SeledCount = 0;
                PlayStatus::CurrentScore += std::abs(TouchLocY0 - TouchLocY1) + std::abs(TouchLocX0 - TouchLocX1);
                if (KeepSelectTime < KeepSelectTimeMax) {
                    ++KeepSelectCount;
                    if (KeepSelectCount >= 4) {
                        const bool secondLower = TouchLocY1 > TouchLocY0;
                        CreateExtInc(secondLower ? TouchLocX1 : TouchLocX0, secondLower ? TouchLocY1 : TouchLocY0,
                                     KeepSelectCount - 2);
                    }
                }
                KeepSelectTime = 0;
                BusyTime = 0.2f;
                FunctionKeyBusyTime = 0.6f;
                PlayStatus::PlaySoundIdx = kSoundPaired;
                if (PlayStatus::CardAmount != 0) {
                    StartCheckEnPairAmountTime = 0.01f;
                } else {
                    BoardStatics::enPairAmounmt = 0;
                    PlayStatus::enPairAmounmt = 0;
                    PlayStatus::FinalFlag = true;
                }
                return;
            }
        }
        firstPick = true;
    }
    if (!firstPick) return;
    TouchLocX0 = x;
    TouchLocY0 = y;
    SeledName0 = str;
    SeledPos0 = p;
    ShowMaskCube0(p);
    if (childCubeMask1) childCubeMask1->SetActive(false);
    BoardStatics::SeledCount = 1;
}

void MakeCube::DrawLine() {
    Vec3 points[4];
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
    if (!ScriptsManager) return;
    ScriptsManager->SendMessage("SetLine0", points[0]);
    ScriptsManager->SendMessage("SetLine1", points[1]);
    ScriptsManager->SendMessage("SetLine2", points[2]);
    ScriptsManager->SendMessage("SetLine3", points[3]);
    ScriptsManager->SendMessage("StartLine", 0.45f);
}

void MakeCube::UpdateRotateCube(float dtime) {
    for (int y = 0; y < ExtDefMaxY; ++y)
        for (int x = 0; x < BoardStatics::DefMaxX; ++x) {
            cCells& cell = Cells[x][y];
            if (cell.RotTime <= 0) continue;
            cell.RotTime -= dtime;
            if (!cell.Cobj) continue;
            if (cell.RotTime <= 0)
                cell.Cobj->SetEulerAngles(Vec3(180, 0, -180));
            else
                cell.Cobj->localRotation =
                    cell.Cobj->localRotation * glm::angleAxis(glm::radians(300.5f * dtime), Vec3(-1, 0, 0));
        }
}

void MakeCube::SetGameOver(int) {
    HideMasks();
    DestroyHintMarkers();
    HideMasks();
    BoardStatics::SeledCount = 0;
}

// ---------------------------------------------------------------- scene objects

void MakeCube::CreateCube(int) {
    int number = 0;
    const Quat faceAway = EulerToQuat(Vec3(180, 180, 0));
    const Quat wallTurn = EulerToQuat(Vec3(180, 180, 180));
    for (int y = 1; y < ExtDefMaxY; ++y)
        for (int x = 1; x < BoardStatics::DefMaxX; ++x) {
            if (number >= CardDefAmount) return;
            bool tile, wall;
            if (SelChallenge < 1) {
                tile = true, wall = false;
            } else {
                const int code = BoardStatics::DefLocTab[x][y];
                wall = code == 'x';
                tile = code == '.';
            }
            if (!tile && !wall) continue;
            const Vec3 p(CaleLocPointX(x), CaleLocPointY(y), 0);
            cCells& cell = Cells[x][y];
            GameObject* cube = engine().Instantiate("Genal/MjboxBase", p, tile ? faceAway : wallTurn);
            cell.Cobj = cube;
            if (cube) {
                cube->SetName(CubeName(tile ? "MJ:" : "WJ:", number, x, y));
                cube->SetParent(MastObjects, true);
                cube->localScale = MastScale;
            }
            if (tile) {
                const int f = TabDefBuf[number];
                cell.Type = f;
                cell.Idx = number + 1;
                CreateFrame(x, y, p);
                ChangeCubeMaterial(cube, f);
                ++number;
            } else {
                cell.OrgPos = p;
                cell.Type = -1;
                cell.Idx = number + 1000;
            }
        }
}

void MakeCube::CreateFrame(int rex, int rey, const Vec3& pos) {
    const char* path = SelChallenge < 1 ? "Genal/MjboxFrame1" : "Genal/MjboxFrame";
    GameObject* frame = engine().Instantiate(path, Vec3(pos.x, pos.y, -0.001f), EulerToQuat(Vec3(180, 180, 0)));
    Cells[rex][rey].Fobj = frame;
    if (!frame) return;
    frame->SetParent(FrameObjects, true);
    frame->localScale = Vec3(MastScale.x, MastScale.y, MastScale.z * 0.1f);
}

std::string MakeCube::MaterialPath(int face) const {
    int index = -1;
    for (int i = 0; i < MaxCardStyle && i < 60; ++i)
        if (TabDefInit[i] == face) {
            index = i;
            break;
        }
    if (index < 0) return "";
    switch (SelStyle) {
        case 0: return index < 34 ? std::string("Cells/Mahjong/") + TabMahjongMats[index] : "";
        case 1: return index < 42 ? std::string("Cells/Mahjong/") + TabMahjong1Mats[index] : "";
        case 2: return index < 35 ? std::string("Cells/Gem/") + TabGemMats[index] : "";
        case 3: return index < 36 ? std::string("Cells/SymBol/") + TabSymbolMats[index] : "";
        case 4: return index < 36 ? std::string("Cells/Plant/") + TabPlantMats[index] : "";
        default: return "";
    }
}

void MakeCube::ChangeCubeMaterial(GameObject* gobj, int rei) {
    if (!gobj) return;
    const std::string path = MaterialPath(rei);
    if (path.empty()) return;
    auto material = engine().resources.Load<Material>(path);
    if (!material) return;
    if (auto* renderer = gobj->GetComponent<MeshRenderer>()) {
        if (renderer->materials.empty()) renderer->materials.resize(1);
        renderer->materials[0] = material;
    }
}

void MakeCube::CreateMaskCube() {
    const Quat facing = EulerToQuat(Vec3(0, 180, 0));
    childCubeMask0 = engine().Instantiate("Genal/MjBoxMask", Vec3(0), facing);
    childCubeMask1 = engine().Instantiate("Genal/MjBoxMask", Vec3(0), facing);
    int i = 0;
    for (GameObject* mask : {childCubeMask0, childCubeMask1}) {
        if (mask) {
            mask->SetName(i == 0 ? "MJMask0" : "MJMask1");
            mask->localScale = HintScale;
            mask->SetActive(false);
        }
        ++i;
    }
}

void MakeCube::ShowMaskCube0(const Vec3& pos) {
    if (!childCubeMask0) return;
    childCubeMask0->SetPosition(Vec3(pos.x, pos.y, -0.001f));
    childCubeMask0->SetActive(true);
}

void MakeCube::ShowMaskCube1(const Vec3& pos) {
    if (!childCubeMask1) return;
    childCubeMask1->SetPosition(Vec3(pos.x, pos.y, -0.001f));
    childCubeMask1->SetActive(true);
}

void MakeCube::HideMaskCube0(int) {
    if (childCubeMask0) childCubeMask0->SetActive(false);
}
void MakeCube::HideMaskCube1(int) {
    if (childCubeMask1) childCubeMask1->SetActive(false);
}

}  // namespace twinpath
