// The solver behind "Solvable deals", over deals drawn as the game draws them:
// on every shipped layout (both challenge sets, the relax set, the four
// difficulties with and without the modern option) the share of plain deals
// that can be cleared without a reshuffle, how many draws the option needs,
// and how often the solver gave up; on the largest board the solver's time
// per deal, median and worst.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "board/DealSolver.h"
#include "board/LevelValues.h"
#include "board/MakeCube.h"
#include "state/CrossSceneState.h"

namespace twinpath {
namespace {

// One game's board as the start sequence builds it: level values, layout,
// deal buffer, the cells of the tiles; then deals as the first deal does.
class GameBoard {
public:
    GameBoard(int selChallenge, int challDiff, int level, bool modern, int style, float rateWH, std::uint32_t seed)
        : rand_(seed) {
        cube_.view().BoardLog->SetQuiet(true);
        MakeCubeFields& f = cube_.TestFields();
        f.Rand = &rand_;
        f.RateWH = rateWH;
        f.SelChallenge = selChallenge;
        f.SelChallDiff = challDiff;
        f.SelLevel = level;
        f.SelModern = modern;
        f.SelStyle = style;
        BoardStatics::DefLocTab = BoardStatics::Grid{};
        if (selChallenge < 1) {
            cube_.SetLevelNormalVal(0);
        } else {
            cube_.SetLevelChallengeVal();
            f.CardDefAmount = cube_.CopyLevelBuffer0(challDiff, level);
        }
        cube_.RandomInitval();
        const BoardStatics::Grid* layout = selChallenge < 1 ? nullptr : &BoardStatics::DefLocTab;
        cube_.Grid().Build(layout, f.CardDefAmount, f.TabDefBuf);
    }

    // A plain deal: up to ten draws until a pair can be removed.
    const BoardGrid& Deal() {
        for (int attempt = 0; attempt < 10; ++attempt) {
            cube_.Grid().Deal(rand_);
            if (cube_.Grid().CountPairs().count >= 1) break;
        }
        return cube_.Grid();
    }

private:
    Random rand_;
    MakeCube cube_;
};

struct LevelSet {
    const char* name;
    int selChallenge, challDiff, levels;
    bool modern;
    int trialScale;  // a set of four boards gets more games each
};

constexpr LevelSet kSets[] = {
    {"challenge0", 1, 0, 220, false, 1}, {"challenge1", 1, 1, 300, false, 1}, {"relax", 2, 0, 300, false, 1},
    {"difficulty", 0, 0, 4, false, 50},  {"modern", 0, 0, 4, true, 50},
};

constexpr RedrawBudget kBudget = MakeCubeFields::SolvableBudget;

double Micros(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Per level, `trials` games with the option on: the first draw of each is
// a plain deal (the share); the draws until one is proved clearable are
// what the option costs; a game that runs out of draws or of the bound
// keeps a plain deal, and a layout may do so in every game. Style 0 (34
// faces) on the default portrait screen.
void SolvableDealFigures(benchmark::State& state) {
    const LevelSet& set = kSets[state.range(0)];
    const int trials = static_cast<int>(state.range(1)) * set.trialScale;
    long plain = 0, plainCleared = 0, plainStuck = 0, noDealClears = 0, games = 0, draws = 0, maxDraws = 0, gaveUp = 0, neverCleared = 0;
    std::vector<double> times;
    for (auto _ : state) {
        for (int level = 0; level < set.levels; ++level) {
            const long leftPlainBefore = neverCleared;
            for (int t = 0; t < trials; ++t) {
                GameBoard board(set.selChallenge, set.challDiff, level, set.modern, 0, 0.5625f,
                                static_cast<std::uint32_t>(1 + level * 131 + t * 7919));
                ++games;
                int n = 0;
                long spent = 0;
                for (;;) {
                    const BoardGrid& g = board.Deal();
                    const auto t0 = std::chrono::steady_clock::now();
                    const SolveResult r = DealSolver::Solve(g, kBudget.Next(spent));
                    spent += r.nodes;
                    times.push_back(Micros(std::chrono::steady_clock::now() - t0));
                    ++n;
                    if (n == 1) {
                        ++plain;
                        if (r.outcome == SolveOutcome::Cleared) ++plainCleared;
                        if (r.outcome == SolveOutcome::Stuck) ++plainStuck;
                    }
                    if (r.outcome == SolveOutcome::GaveUp) ++gaveUp;
                    if (r.outcome == SolveOutcome::Cleared) break;
                    if (n == kBudget.maxDraws || kBudget.Next(spent).maxNodes == 0) {
                        ++neverCleared;
                        break;
                    }
                }
                draws += n;
                maxDraws = std::max<long>(maxDraws, n);
            }
            if (neverCleared - leftPlainBefore == trials) ++noDealClears;
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["plain_clearable_pct"] = 100.0 * static_cast<double>(plainCleared) / static_cast<double>(plain);
    state.counters["plain_stuck_pct"] = 100.0 * static_cast<double>(plainStuck) / static_cast<double>(plain);
    state.counters["layouts_never_cleared"] = static_cast<double>(noDealClears);
    state.counters["draws_mean"] = static_cast<double>(draws) / static_cast<double>(games);
    state.counters["draws_max"] = static_cast<double>(maxDraws);
    state.counters["solves"] = static_cast<double>(times.size());
    state.counters["gave_up"] = static_cast<double>(gaveUp);
    state.counters["no_clearable_draw"] = static_cast<double>(neverCleared);
    state.counters["solve_median_us"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["solve_worst_us"] = times.empty() ? 0 : times.back();
    state.SetLabel(set.name);
}

// The largest board the game deals: the modern option at Hard on a wide
// screen, 16 x 15 tiles of 42 faces.
void SolverLargestBoard(benchmark::State& state) {
    const int deals = static_cast<int>(state.range(0));
    std::vector<double> times;
    long cleared = 0, gaveUp = 0, nodesWorst = 0;
    for (auto _ : state) {
        GameBoard board(0, 0, 2, true, 1, 0.75f, 17);
        for (int i = 0; i < deals; ++i) {
            const BoardGrid& g = board.Deal();
            const auto t0 = std::chrono::steady_clock::now();
            const SolveResult r = DealSolver::Solve(g, {kBudget.dealNodes, 0.0});
            times.push_back(Micros(std::chrono::steady_clock::now() - t0));
            cleared += r.outcome == SolveOutcome::Cleared;
            gaveUp += r.outcome == SolveOutcome::GaveUp;
            nodesWorst = std::max(nodesWorst, r.nodes);
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["worst_us"] = times.back();
    state.counters["clearable_pct"] = 100.0 * static_cast<double>(cleared) / static_cast<double>(times.size());
    state.counters["gave_up"] = static_cast<double>(gaveUp);
    state.counters["nodes_worst"] = static_cast<double>(nodesWorst);
}

BENCHMARK(SolverLargestBoard)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SolvableDealFigures)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {4}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace twinpath
