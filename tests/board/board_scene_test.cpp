// The board in its game scene: start sequence, cube objects and names, picks,
// removals, hint and reshuffle, and the guards against bad selections and
// layout files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "board/MakeCube.h"
#include "engine/Engine.h"
#include "resources/AssetManifest.h"
#include "scenes/Scenes.h"
#include "state/CrossSceneState.h"
#include "tests/support/Pipes.h"
#include "tests/support/GameEngine.h"
#include "tests/support/Need.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

class BoardSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareGameEngine(engine, log);
    }

    // Loads the game scene with the given selection and runs its first frame
    // (the start sequence, then one step).
    MakeCube& StartBoard(int mode, int level, int diff = 0, int style = 0, const std::string& layoutFile = "") {
        SelectionState::SelChallenge = mode;
        SelectionState::SelLevel = level;
        SelectionState::SelChallDiff = diff;
        SelectionState::SelStyle = style;
        engine.LoadSceneNow(mode == 2 ? "MainGameR" : "MainGame");
        board = engine.scene().Find("Scripts")->GetComponent<MakeCube>();
        if (!layoutFile.empty()) board->TestFields().LayoutFilePath = layoutFile;
        engine.Frame(kStep);
        return *board;
    }

    // Runs frames until `seconds` have passed.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kStep) engine.Frame(kStep);
    }

    std::string WriteLayoutFile(const std::string& text) {
        const fs::path path = fs::path(::testing::TempDir()) / ("mjdef_" + std::to_string(::getpid()) + ".txt");
        std::ofstream(path) << text;
        files.push_back(path);
        return path.string();
    }
    void TearDown() override {
        for (auto& f : files) fs::remove_all(f);
    }

    int CountCubes(const char* prefix) {
        int n = 0;
        engine.scene().ForEach([&](GameObject& o) { n += o.name().rfind(prefix, 0) == 0; });
        return n;
    }

    static constexpr float kStep = 1.0f / 60;
    Log log;
    MemoryStore store;
    Engine engine{log, store, 99};
    MakeCube* board = nullptr;
    std::vector<fs::path> files;
};

TEST_F(BoardSceneTest, DifficultyBoardFillsTheRectangle) {
    MakeCube& b = StartBoard(0, 3);  // Expert on 540 x 960: 12 x 13
    EXPECT_EQ(BoardStatics::DefMaxX, 13);
    EXPECT_EQ(BoardStatics::DefMaxY, 14);
    EXPECT_EQ(b.view().ExtDefMaxY, 16);
    EXPECT_EQ(b.view().CardDefAmount, 156);
    EXPECT_EQ(PlayStatus::CardAmount, 156);
    EXPECT_GE(PlayStatus::enPairAmounmt, 1);
    EXPECT_EQ(CountCubes("MJ:"), 156);
    std::set<int> idx;
    for (int y = 1; y <= 13; ++y)
        for (int x = 1; x <= 12; ++x) {
            const cCells& c = b.view().Cells[x][y];
            ASSERT_TRUE(IsTileIdx(c.Idx));
            idx.insert(c.Idx);
            ASSERT_NE(c.Cobj, nullptr);
            ASSERT_NE(c.Fobj, nullptr);
            // After the first deal every cube carries its cell in its name
            // and its cell's position (it gets there by its opening flight).
            EXPECT_EQ(c.Cobj->name(), "MJ:" + std::to_string(c.Idx) + ":" + std::to_string(x) + ":" + std::to_string(y));
            EXPECT_NEAR(c.NewPos.x, b.CaleLocPointX(x), 1e-5f);
            EXPECT_NEAR(c.NewPos.y, b.CaleLocPointY(y), 1e-5f);
            EXPECT_EQ(c.Fobj->parent(), b.view().FrameObjects);
        }
    EXPECT_EQ(idx.size(), 156u);
    // Rows beyond the tile area stay empty: the count is reached first.
    EXPECT_EQ(b.view().Cells[1][14].Idx, 0);
    EXPECT_TRUE(log.Contains("InitPathVal  3.75"));
    // Ready once the intro time has run.
    EXPECT_FALSE(PlayStatus::ReadyRunFlag);
    Run(3.8f);
    EXPECT_TRUE(PlayStatus::ReadyRunFlag);
}

TEST_F(BoardSceneTest, ChallengeBoardReadsItsLayoutAndTimeLimit) {
    MakeCube& b = StartBoard(1, 12);
    int tiles = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 14; ++x) tiles += BoardStatics::DefLocTab[x][y] == '.';
    EXPECT_EQ(b.view().CardDefAmount, tiles);
    EXPECT_EQ(PlayStatus::CardAmount, tiles);
    EXPECT_FLOAT_EQ(PlayStatus::DefMaxRunTime, 2.2f * 1.2f * tiles + 10);
    EXPECT_EQ(CountCubes("MJ:"), tiles);
    EXPECT_EQ(CountCubes("WJ:"), 0);
    // The face materials come from the style's folder.
    const cCells& c = b.view().Cells[b.view().enPairHitX1][b.view().enPairHitY1];
    auto* renderer = c.Cobj->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->materials[0]->path.rfind("Cells/Mahjong/mjpng_", 0), 0u);
}

TEST_F(BoardSceneTest, RelaxBoardBuildsWallCubes) {
    MakeCube& b = StartBoard(2, 0, 0, 3);
    EXPECT_GT(CountCubes("WJ:"), 0);
    for (int y = 1; y < 16; ++y)
        for (int x = 1; x < 13; ++x) {
            const cCells& c = b.view().Cells[x][y];
            if (c.Idx < 1000) continue;
            EXPECT_EQ(c.Type, -1);
            EXPECT_EQ(c.Fobj, nullptr);
            EXPECT_EQ(c.Dist, 0.0f);  // walls never move
            EXPECT_EQ(c.Cobj->name().rfind("WJ:", 0), 0u);
        }
    const cCells& tile = b.view().Cells[b.view().enPairHitX1][b.view().enPairHitY1];
    EXPECT_EQ(Need<MeshRenderer>(tile.Cobj).materials[0]->path.rfind("Cells/SymBol/symbol_", 0), 0u);
}

TEST_F(BoardSceneTest, WallBeforeTheFirstTileSharesItsNumber) {
    // Cell (1,1) a wall, (2,1) and (3,1) tiles.
    MakeCube& b = StartBoard(2, -1, 0, 0, WriteLayoutFile("............-wxx.........-z\n"));
    EXPECT_EQ(b.view().Cells[1][1].Cobj->name(), "WJ:0:1:1");
    EXPECT_EQ(b.view().Cells[1][1].Idx, 1000);
    EXPECT_EQ(b.view().CardDefAmount, 2);
    EXPECT_GE(PlayStatus::enPairAmounmt, 1);
}

TEST_F(BoardSceneTest, ANewBoardStartsWithNoPickPending) {
    // A first pick, then the scene reloads (play again, next level).
    MakeCube& b = StartBoard(0, 1);
    engine.scene().Find("Scripts")->SendMessage("SeledObject", b.view().Cells[b.view().enPairHitX1][b.view().enPairHitY1].Cobj->name());
    ASSERT_EQ(BoardStatics::SeledCount, 1);
    MakeCube& fresh = StartBoard(0, 1);
    EXPECT_EQ(BoardStatics::SeledCount, 0);
    // A face-0 tile is a first pick, not half of a pair with an empty cell.
    const int before = PlayStatus::CardAmount;
    for (int y = 1; y < BoardStatics::DefMaxY; ++y)
        for (int x = 1; x < BoardStatics::DefMaxX; ++x)
            if (fresh.view().Cells[x][y].Type == 0 && BoardStatics::SeledCount == 0) {
                engine.scene().Find("Scripts")->SendMessage("SeledObject", fresh.view().Cells[x][y].Cobj->name());
                EXPECT_EQ(BoardStatics::SeledCount, 1);
            }
    EXPECT_EQ(PlayStatus::CardAmount, before);
}

TEST_F(BoardSceneTest, PickingAPairRemovesIt) {
    MakeCube& b = StartBoard(1, 0);
    const int x1 = b.view().enPairHitX1, y1 = b.view().enPairHitY1, x2 = b.view().enPairHitX2, y2 = b.view().enPairHitY2;
    GameObject* first = b.view().Cells[x1][y1].Cobj;
    GameObject* second = b.view().Cells[x2][y2].Cobj;
    int lineMessages = 0;
    auto* listener = engine.scene().Find("Scripts")->AddComponent<Behaviour>();
    for (const char* m : {"SetLine0", "SetLine1", "SetLine2", "SetLine3", "StartLine"})
        listener->OnMessage(m, [&](const MessageArg&) { ++lineMessages; });

    const int before = PlayStatus::CardAmount;
    engine.scene().Find("Scripts")->SendMessage("SeledObject", first->name());
    EXPECT_EQ(BoardStatics::SeledCount, 1);
    EXPECT_TRUE(b.view().childCubeMask0->activeSelf());
    engine.scene().Find("Scripts")->SendMessage("SeledObject", first->name());  // same cube: stays picked
    EXPECT_EQ(BoardStatics::SeledCount, 1);
    engine.scene().Find("Scripts")->SendMessage("SeledObject", second->name());

    EXPECT_EQ(BoardStatics::SeledCount, 0);
    EXPECT_EQ(PlayStatus::CardAmount, before - 2);
    EXPECT_EQ(PlayStatus::CurrentScore, std::abs(x1 - x2) + std::abs(y1 - y2));
    EXPECT_EQ(PlayStatus::PlaySoundIdx, 2);
    EXPECT_EQ(b.view().Cells[x1][y1].Idx, -1);
    EXPECT_EQ(b.view().Cells[x2][y2].Idx, -1);
    EXPECT_EQ(first->name(), "Removed0");
    EXPECT_EQ(second->name(), "Removed1");
    EXPECT_FLOAT_EQ(b.view().BusyTime, 0.2f);
    EXPECT_FLOAT_EQ(b.view().FunctionKeyBusyTime, 0.6f);
    EXPECT_FLOAT_EQ(b.view().StartCheckEnPairAmountTime, 0.01f);
    EXPECT_FALSE(b.view().childCubeMask0->activeSelf());
    EXPECT_EQ(lineMessages, 5);
    // The removed cubes go two seconds later.
    Run(1.9f);
    EXPECT_FALSE(first->destroyed());
    Run(0.2f);
    EXPECT_TRUE(first->destroyed());
    EXPECT_TRUE(second->destroyed());
}

TEST_F(BoardSceneTest, QuickMatchChainAndWrongPicks) {
    MakeCube& b = StartBoard(1, 0);
    auto removeRememberedPair = [&] {
        Run(0.25f);  // past the busy window and the recount
        ASSERT_GE(b.view().enPairHitX1, 0);
        GameObject* scripts = engine.scene().Find("Scripts");
        scripts->SendMessage("SeledObject", b.view().Cells[b.view().enPairHitX1][b.view().enPairHitY1].Cobj->name());
        scripts->SendMessage("SeledObject", b.view().Cells[b.view().enPairHitX2][b.view().enPairHitY2].Cobj->name());
    };
    b.TestFields().SelCycle.KeepSelectTime = 10;  // long since the last removal
    removeRememberedPair();
    EXPECT_EQ(b.view().SelCycle.KeepSelectCount, 0);
    for (int expected = 1; expected <= 3; ++expected) {
        removeRememberedPair();
        EXPECT_EQ(b.view().SelCycle.KeepSelectCount, expected);
    }
    // A pick of another face resets the chain and costs 3 s in challenge mode.
    Run(0.25f);
    int ax = -1, ay = -1, bx = -1, by = -1;
    for (int y = 1; y < 14 && bx < 0; ++y)
        for (int x = 1; x < 13 && bx < 0; ++x) {
            if (!IsTileIdx(b.view().Cells[x][y].Idx)) continue;
            if (ax < 0) {
                ax = x, ay = y;
            } else if (b.view().Cells[x][y].Type != b.view().Cells[ax][ay].Type) {
                bx = x, by = y;
            }
        }
    ASSERT_GE(bx, 0);
    GameObject* scripts = engine.scene().Find("Scripts");
    scripts->SendMessage("SeledObject", b.view().Cells[ax][ay].Cobj->name());
    scripts->SendMessage("SeledObject", b.view().Cells[bx][by].Cobj->name());
    EXPECT_EQ(b.view().SelCycle.KeepSelectCount, 0);
    EXPECT_FLOAT_EQ(PlayStatus::CurrentErrorTime, 3.0f);
    EXPECT_EQ(BoardStatics::SeledCount, 1);  // the second cube is the new first pick
    EXPECT_EQ(b.view().SelCycle.TouchLocX0, bx);
}

TEST_F(BoardSceneTest, HintAndReshuffleRefusalsLeaveAllowancesAlone) {
    SelectionState::SelSound = true;
    MakeCube& b = StartBoard(1, 0);
    auto& audio = static_cast<SilentAudio&>(engine.audio());
    // The start sound comes from the game controller 0.75 s into the scene.
    EXPECT_TRUE(audio.played.empty());
    PlayStatus::HintCount = 3;
    PlayStatus::ReshuffleCount = 2;
    GameObject* scripts = engine.scene().Find("Scripts");

    b.TestFields().FunctionKeyBusyTime = 0.5f;
    scripts->SendMessage("SetHint", 0);
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_EQ(PlayStatus::HintCount, 3);
    EXPECT_EQ(PlayStatus::ReshuffleCount, 2);
    EXPECT_EQ(b.view().childCubeHint0, nullptr);
    b.TestFields().FunctionKeyBusyTime = 0;

    b.TestFields().BusyTime = 0.5f;
    scripts->SendMessage("SetHint", 0);
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_EQ(PlayStatus::HintCount, 3);
    EXPECT_EQ(PlayStatus::ReshuffleCount, 2);
    b.TestFields().BusyTime = 0;

    const int pairs = PlayStatus::enPairAmounmt;
    PlayStatus::enPairAmounmt = 0;
    scripts->SendMessage("SetHint", 0);
    EXPECT_EQ(PlayStatus::HintCount, 3);
    PlayStatus::enPairAmounmt = pairs;

    // An accepted hint marks the remembered pair.
    scripts->SendMessage("SetHint", 0);
    EXPECT_EQ(PlayStatus::HintCount, 2);
    EXPECT_EQ(PlayStatus::PlaySoundIdx, 4);
    engine.Frame(kStep);  // the request is played in the next frame
    EXPECT_EQ(audio.played.back(), "Sounds/audio_Hint");
    ASSERT_NE(b.view().childCubeHint0, nullptr);
    EXPECT_NEAR(b.view().childCubeHint0->position().x, b.CaleLocPointX(b.view().enPairHitX1), 1e-5f);
    EXPECT_FLOAT_EQ(b.view().ShowHintTime, 5.5f - kStep);
    // A second hint while the first shows changes nothing.
    b.TestFields().BusyTime = b.TestFields().FunctionKeyBusyTime = 0;
    scripts->SendMessage("SetHint", 0);
    EXPECT_EQ(PlayStatus::HintCount, 2);

    // An accepted reshuffle deals again after its countdown.
    scripts->SendMessage("SetReshuffle", 0);
    EXPECT_EQ(PlayStatus::ReshuffleCount, 1);
    EXPECT_EQ(b.view().childCubeHint0, nullptr);
    const int deals = b.view().DealsRun;
    Run(0.55f);
    EXPECT_GT(b.view().DealsRun, deals);
    EXPECT_EQ(audio.played.back(), "Sounds/audio_Reshuffle");
    Run(1.3f);  // settled: moved cubes are renamed MI:
    EXPECT_GT(CountCubes("MI:"), 0);
}

TEST_F(BoardSceneTest, NoPairInTenDealsStartsWithZeroPairs) {
    // Two tiles of one face; the first is boxed in by walls, which are all
    // built before the second tile (building stops at the last tile).
    const std::string layout = "............-.w..........-wxw.........-.w..........-............-.....x......-z";
    MakeCube& b = StartBoard(2, -1, 0, 0, WriteLayoutFile(layout));
    EXPECT_EQ(b.view().CardDefAmount, 2);
    EXPECT_EQ(b.view().DealsRun, 10);
    EXPECT_EQ(b.view().PairCountsRun, 11);
    EXPECT_EQ(PlayStatus::enPairAmounmt, 0);
}

TEST_F(BoardSceneTest, OddLayoutFileReportsTheError) {
    MakeCube& b = StartBoard(1, -1, 0, 0,
                             WriteLayoutFile("\"............-\" +,\n\t\".xxx........-\" +\n\"z\",\nxxxxxx\n"));
    EXPECT_EQ(b.view().CardDefAmount, 3);
    EXPECT_EQ(PlayStatus::MessTextString, "Error: Odd number");
    EXPECT_TRUE(log.Contains("Count0 ToTal = -1 3"));
    EXPECT_FLOAT_EQ(PlayStatus::DefMaxRunTime, 1.44f * 3 + 10);  // no table entry for the file
}

// A layout file of two bytes a character: every row spreads over twice the
// columns, the tiles beyond the board are dropped, and what is left can be
// odd though the file's count is even. The check sees what is built.
TEST_F(BoardSceneTest, OddBuiltPartOfAnEvenLayoutReportsTheError) {
    // Rows of 5 and 7 tiles: in UTF-16 they land on columns 2, 4, 6, ...,
    // so the board (columns 1..12) keeps 5 and 6 of them.
    const std::string layout = "............-xxxxx.......-xxxxxxx.....-z\n";
    std::string utf16 = "\xff\xfe";
    for (char ch : layout) utf16 += std::string{ch, '\0'};
    MakeCube& b = StartBoard(1, -1, 0, 0, WriteLayoutFile(utf16));
    EXPECT_TRUE(log.Contains("holds 12 tiles; the board builds 11"));
    EXPECT_EQ(b.view().CardDefAmount, 11);
    EXPECT_EQ(CountCubes("MJ:"), 11);
    EXPECT_EQ(PlayStatus::MessTextString, "Error: Odd number");
    EXPECT_TRUE(log.Contains("Count0 ToTal = -1 11"));

    // The same layout in plain text is even all through and shows nothing.
    log.Clear();
    MakeCube& plain = StartBoard(1, -1, 0, 0, WriteLayoutFile(layout));
    EXPECT_EQ(plain.view().CardDefAmount, 12);
    EXPECT_EQ(PlayStatus::MessTextString, "");
}

// What cannot be a layout file is refused before it is read: the board is
// empty, one line says why, and nothing waits on a pipe.
TEST_F(BoardSceneTest, LayoutFileThatIsNoFileGivesAnEmptyBoard) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("mjdef_dir_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    files.push_back(dir);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    std::ofstream(dir / "big.txt") << std::string(MakeCube::MaxLayoutFileBytes + 1, 'x');
    const std::pair<const char*, const char*> cases[] = {
        {"pipe", "is not a regular file"},
        {"zero", "is not a regular file"},
        {"folder", "is a folder"},
        {"big.txt", "is larger than 1 MiB"},
    };
    for (const auto& [name, says] : cases) {
        SCOPED_TRACE(name);
        log.Clear();
        const fs::path file = dir / name;
        MakeCube& b = WithoutWaitingOnPipe(file, [&]() -> MakeCube& { return StartBoard(1, -1, 0, 0, file.string()); });
        EXPECT_EQ(b.view().CardDefAmount, 0);
        EXPECT_EQ(CountCubes("MJ:"), 0);
        int warnings = 0;
        for (const auto& line : log.Lines()) warnings += line.find("Layout file") != std::string::npos;
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(log.Contains(says));
    }
}

TEST_F(BoardSceneTest, BadInputFallsBackSafely) {
    // A missing layout file gives an empty board and a log line.
    MakeCube& b = StartBoard(1, -1, 0, 0, "/nonexistent/mjdef.txt");
    EXPECT_EQ(b.view().CardDefAmount, 0);
    EXPECT_TRUE(log.Contains("cannot be opened: No such file or directory"));

    // A damaged store may give any selection: out-of-range values fall back.
    for (auto [mode, level, style] : {std::tuple{1, 5000, 9}, std::tuple{0, 7, -2}, std::tuple{2, -9, 0}}) {
        log.Clear();
        MakeCube& c = StartBoard(mode, level, 0, style);
        EXPECT_EQ(c.view().SelStyle, 0);
        EXPECT_EQ(c.view().SelLevel, 0);
        EXPECT_GT(c.view().CardDefAmount, 0);
        // Each fallback is told once, though the board and the play screen
        // both take the selection.
        std::vector<std::string> warnings;
        for (const auto& line : log.Lines())
            if (line.find("; using") != std::string::npos) warnings.push_back(line);
        EXPECT_EQ(warnings.size(), style == 0 ? 1u : 2u) << mode << " " << level;
        EXPECT_EQ(std::set<std::string>(warnings.begin(), warnings.end()).size(), warnings.size());
        EXPECT_EQ(SelectionState::SelLevel, 0);
    }

    // A layout far larger than the board: nothing is written outside the
    // grids and only the cells the board builds are counted.
    std::string huge;
    for (int r = 0; r < 60; ++r) huge += std::string(60, 'x') + "-";
    huge += "z";
    log.Clear();
    MakeCube& d = StartBoard(2, -1, 0, 0, WriteLayoutFile(huge));
    EXPECT_EQ(d.view().CardDefAmount, 12 * 15);
    EXPECT_EQ(CountCubes("MJ:"), 180);
    EXPECT_TRUE(log.Contains("ignored"));
    EXPECT_TRUE(log.Contains("the board builds 180"));

    // Picks of names that hold no cell change nothing.
    GameObject* scripts = engine.scene().Find("Scripts");
    for (const char* name : {"MJMask0", "MJ:1:", "MJ:1:99:99", "MJ:0:4:", "M"}) scripts->SendMessage("SeledObject", std::string(name));
    EXPECT_EQ(BoardStatics::SeledCount, 0);
}

}  // namespace
}  // namespace twinpath
