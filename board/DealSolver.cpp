#include "board/DealSolver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <random>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "board/BoardGrid.h"
#include "board/PathGeometry.h"

namespace twinpath {

namespace {

// Faces with more tiles than this are searched without the matching checks
// (no shipped deal has them; text fixtures may).
constexpr int kMatchLimit = 16;
// The first run's share of the node bound; each run after it gets twice the last.
constexpr long kFirstRunNodes = 500;

using Geometry = PathGeometry;

// Is there a pairing of every tile in `set` (bit i: tile i of the face)
// along `adj` (adj[i]: the tiles i may pair with)? Fills `pairs` with one.
bool PerfectMatching(unsigned set, const std::array<unsigned, kMatchLimit>& adj, std::vector<std::pair<int, int>>* pairs) {
    if (set == 0) return true;
    const int i = __builtin_ctz(set);
    unsigned rest = set & ~(1u << i);
    for (unsigned options = adj[i] & rest; options; options &= options - 1) {
        const int j = __builtin_ctz(options);
        if (PerfectMatching(rest & ~(1u << j), adj, pairs)) {
            if (pairs) pairs->push_back({i, j});
            return true;
        }
    }
    return false;
}

std::uint64_t Mix(std::uint64_t z) {
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

class Search {
public:
    Search(const BoardGrid& grid, const SolverLimits& limits) : limits_(limits) {
        width_ = std::clamp(grid.extents.DefMaxX + 1, 0, GridSize);
        height_ = std::clamp(grid.extents.ExtDefMaxY, 0, GridSize);
        const int pickW = std::clamp(grid.extents.DefMaxX, 0, GridSize);
        const int pickH = std::clamp(grid.extents.DefMaxY, 0, GridSize);
        std::unordered_map<int, int> faceIndex;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const int idx = grid.cells[x][y].Idx;
                if (IsFreeIdx(idx)) continue;
                blocked_[x][y] = 1;
                if (!IsTileIdx(idx)) {
                    walls_[x][y] = 1;
                    continue;
                }
                if (x >= pickW || y >= pickH) outOfReach_ = true;
                const auto [it, added] = faceIndex.try_emplace(grid.cells[x][y].Type, static_cast<int>(faces_.size()));
                if (added) faces_.emplace_back();
                const int id = static_cast<int>(tiles_.size());
                tiles_.push_back({x, y, it->second, static_cast<int>(faces_[it->second].size())});
                faces_[it->second].push_back(id);
            }
        alive_.assign(tiles_.size(), 1);
        left_ = static_cast<int>(tiles_.size());
        for (std::size_t i = 0; i < tiles_.size(); ++i) {
            zobrist_.push_back(Mix(i * 2654435761u + 12345));
            hash_ ^= zobrist_.back();
        }
        reach_.resize(tiles_.size());
        // Which pairs could ever join: on the walls alone.
        Geometry walls;
        walls.Build(width_, height_, [&](int x, int y) { return walls_[x][y] != 0; });
        ever_.resize(faces_.size());
        for (std::size_t f = 0; f < faces_.size(); ++f) {
            const std::vector<int>& ids = faces_[f];
            if (static_cast<int>(ids.size()) > kMatchLimit) continue;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const Tile& a = tiles_[ids[i]];
                const Geometry::Reach ra = walls.ReachOf(a.x, a.y);
                for (std::size_t j = i + 1; j < ids.size(); ++j) {
                    const Tile& b = tiles_[ids[j]];
                    if (walls.Connected(a.x, a.y, ra, b.x, b.y, walls.ReachOf(b.x, b.y))) {
                        ever_[f][i] |= 1u << j;
                        ever_[f][j] |= 1u << i;
                    }
                }
            }
        }
        started_ = std::chrono::steady_clock::now();
    }

    // Runs of the search with a growing share of the bound, each ordering
    // ties differently: a deal that can be cleared is mostly cleared
    // quickly, or after a bad early choice not for a long time. What a run
    // proves dead stays proved for the next.
    SolveResult Run() {
        SolveResult result;
        bool cleared = false, decided = outOfReach_ || AnyFaceDead() || LastPairsDead();
        long budget = kFirstRunNodes;
        for (run_ = 0; !decided && !outOfTime_ && nodes_ < limits_.maxNodes; ++run_, budget *= 2) {
            runLimit_ = std::min(limits_.maxNodes, nodes_ + budget);
            gaveUp_ = false;
            cleared = Dfs();
            decided = cleared || !gaveUp_;
        }
        result.nodes = nodes_;
        if (cleared) {
            result.outcome = SolveOutcome::Cleared;
            result.moves = path_;
        } else {
            result.outcome = decided ? SolveOutcome::Stuck : SolveOutcome::GaveUp;
        }
        return result;
    }

private:
    struct Tile {
        int x, y, face, slot;  // slot: its bit among the face's tiles
    };
    struct Move {
        int a, b;  // tile ids, a before b in scan order
        int rank;
    };

    static bool Shut(const Geometry::Reach& r, const Tile& t) {
        return r.left == t.x && r.right == t.x && r.down == t.y && r.up == t.y;
    }

    unsigned AliveSet(int face) const {
        unsigned set = 0;
        const std::vector<int>& ids = faces_[face];
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (alive_[ids[i]]) set |= 1u << i;
        return set;
    }

    // This face's tiles can no longer all be paired: some tile has no
    // partner left even with every other tile gone.
    bool FaceDead(int face) const {
        const std::vector<int>& ids = faces_[face];
        if (static_cast<int>(ids.size()) > kMatchLimit) return false;
        const unsigned set = AliveSet(face);
        if (__builtin_popcount(set) % 2 != 0) return true;
        return !PerfectMatching(set, ever_[face], nullptr);
    }

    // The faces down to their last two tiles, on their own (every other
    // tile gone, the walls kept): each such pair has one way to go, and
    // removing a pair that joins can only help the others, so taking any
    // that joins until none does decides it. When some are left, the
    // position is dead whatever happens to the other tiles: two faces that
    // stand crossed in a square, say.
    bool LastPairsDead() {
        std::vector<std::pair<int, int>> pairs;
        auto& blocked = scratch_;
        blocked = walls_;
        for (std::size_t f = 0; f < faces_.size(); ++f) {
            const unsigned set = static_cast<int>(faces_[f].size()) <= kMatchLimit ? AliveSet(static_cast<int>(f)) : 0;
            if (__builtin_popcount(set) != 2) continue;
            const int a = faces_[f][__builtin_ctz(set)], b = faces_[f][31 - __builtin_clz(set)];
            pairs.push_back({a, b});
            blocked[tiles_[a].x][tiles_[a].y] = blocked[tiles_[b].x][tiles_[b].y] = 1;
        }
        for (bool progress = true; progress && !pairs.empty();) {
            progress = false;
            lastPairs_.Build(width_, height_, [&](int x, int y) { return blocked[x][y] != 0; });
            for (std::size_t i = 0; i < pairs.size();) {
                const Tile& a = tiles_[pairs[i].first];
                const Tile& b = tiles_[pairs[i].second];
                if (lastPairs_.Connected(a.x, a.y, lastPairs_.ReachOf(a.x, a.y), b.x, b.y, lastPairs_.ReachOf(b.x, b.y))) {
                    // Joined on the grid as it was; freeing more keeps it so.
                    blocked[a.x][a.y] = blocked[b.x][b.y] = 0;
                    pairs[i] = pairs.back();
                    pairs.pop_back();
                    progress = true;
                } else {
                    ++i;
                }
            }
        }
        return !pairs.empty();
    }

    bool AnyFaceDead() const {
        for (std::size_t f = 0; f < faces_.size(); ++f)
            if (FaceDead(static_cast<int>(f))) return true;
        return false;
    }

    void Remove(int a, int b) {
        for (int t : {a, b}) {
            alive_[t] = 0;
            blocked_[tiles_[t].x][tiles_[t].y] = 0;
            hash_ ^= zobrist_[t];
        }
        left_ -= 2;
        path_.push_back({tiles_[a].x, tiles_[a].y, tiles_[b].x, tiles_[b].y});
    }

    void Restore(int a, int b) {
        for (int t : {a, b}) {
            alive_[t] = 1;
            blocked_[tiles_[t].x][tiles_[t].y] = 1;
            hash_ ^= zobrist_[t];
        }
        left_ += 2;
        path_.pop_back();
    }

    bool OverBound() {
        if (++nodes_ > runLimit_) return gaveUp_ = true;
        if (limits_.maxSeconds > 0 && (nodes_ & 63) == 0) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
            if (spent.count() > limits_.maxSeconds) return gaveUp_ = outOfTime_ = true;
        }
        return false;
    }

    bool Dfs() {
        if (left_ == 0) return true;
        if (gaveUp_ || dead_.count(hash_)) return false;
        if (OverBound()) return false;

        geometry_.Build(width_, height_, [&](int x, int y) { return blocked_[x][y] != 0; });
        for (std::size_t i = 0; i < tiles_.size(); ++i)
            if (alive_[i]) reach_[i] = geometry_.ReachOf(tiles_[i].x, tiles_[i].y);

        std::vector<Move> moves;
        std::vector<std::pair<int, int>> forced;
        for (std::size_t f = 0; f < faces_.size() && forced.empty(); ++f) {
            const std::vector<int>& ids = faces_[f];
            const bool small = static_cast<int>(ids.size()) <= kMatchLimit;
            std::array<unsigned, kMatchLimit> now{};
            const std::size_t first = moves.size();
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (!alive_[ids[i]]) continue;
                const Tile& a = tiles_[ids[i]];
                for (std::size_t j = i + 1; j < ids.size(); ++j) {
                    if (!alive_[ids[j]]) continue;
                    const Tile& b = tiles_[ids[j]];
                    // A tile with no free cell beside it joins only a neighbour.
                    const bool joined = Shut(reach_[ids[i]], a) || Shut(reach_[ids[j]], b)
                                            ? std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1
                                            : geometry_.Connected(a.x, a.y, reach_[ids[i]], b.x, b.y, reach_[ids[j]]);
                    if (!joined) continue;
                    moves.push_back({ids[i], ids[j], 0});
                    if (small) now[i] |= 1u << j, now[j] |= 1u << i;
                }
            }
            if (moves.size() == first || !small) continue;
            // Every tile of the face can go now, each with a partner that
            // joins it now: the face is done, and removing it first spoils
            // no other removal.
            std::vector<std::pair<int, int>> pairs;
            if (PerfectMatching(AliveSet(static_cast<int>(f)), now, &pairs))
                for (const auto& [i, j] : pairs) forced.push_back({ids[std::min(i, j)], ids[std::max(i, j)]});
            // Otherwise prefer removals that leave the face's other tiles a
            // pairing that works now, then faces with fewer choices.
            for (std::size_t m = first; m < moves.size(); ++m) {
                const Tile& a = tiles_[moves[m].a];
                const Tile& b = tiles_[moves[m].b];
                const unsigned rest = AliveSet(static_cast<int>(f)) & ~(1u << a.slot) & ~(1u << b.slot);
                const bool restJoins = PerfectMatching(rest, now, nullptr);
                moves[m].rank = (restJoins ? 0 : 1000) + static_cast<int>(moves.size() - first);
            }
        }

        if (!forced.empty()) {
            for (const auto& [a, b] : forced) Remove(a, b);
            const bool done = Dfs();
            if (done) return true;
            for (auto it = forced.rbegin(); it != forced.rend(); ++it) Restore(it->first, it->second);
            if (!gaveUp_) dead_.insert(hash_);
            return false;
        }
        if (run_ > 0) {
            // Later runs keep only the first preference and break ties anew.
            std::shuffle(moves.begin(), moves.end(), rng_);
            for (Move& m : moves) m.rank = m.rank >= 1000 ? 1 : 0;
        }
        std::stable_sort(moves.begin(), moves.end(), [](const Move& l, const Move& r) { return l.rank < r.rank; });
        for (const Move& m : moves) {
            Remove(m.a, m.b);
            const int face = tiles_[m.a].face;
            const bool dead = FaceDead(face) || (__builtin_popcount(AliveSet(face)) == 2 && LastPairsDead());
            if (!dead && Dfs()) return true;
            Restore(m.a, m.b);
            if (gaveUp_) return false;
        }
        dead_.insert(hash_);
        return false;
    }

    SolverLimits limits_;
    int width_ = 0, height_ = 0;
    std::array<std::array<unsigned char, GridSize>, GridSize> blocked_{};
    std::array<std::array<unsigned char, GridSize>, GridSize> walls_{};
    std::vector<Tile> tiles_;
    std::vector<std::vector<int>> faces_;
    std::vector<std::array<unsigned, kMatchLimit>> ever_;
    std::vector<char> alive_;
    std::vector<std::uint64_t> zobrist_;
    std::vector<Geometry::Reach> reach_;
    std::uint64_t hash_ = 0;
    int left_ = 0;
    bool outOfReach_ = false;
    bool gaveUp_ = false;
    bool outOfTime_ = false;
    long nodes_ = 0;
    long runLimit_ = 0;
    int run_ = 0;
    std::mt19937 rng_{20261225};
    Geometry geometry_;
    Geometry lastPairs_;
    std::array<std::array<unsigned char, GridSize>, GridSize> scratch_{};
    std::unordered_set<std::uint64_t> dead_;
    std::vector<SolverMove> path_;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace

SolveResult DealSolver::Solve(const BoardGrid& grid, const SolverLimits& limits) {
    // The search's grids are large: keep them off the caller's stack.
    auto search = std::make_unique<Search>(grid, limits);
    return search->Run();
}

const char* SolveOutcomeName(SolveOutcome outcome) {
    switch (outcome) {
        case SolveOutcome::Cleared: return "cleared";
        case SolveOutcome::Stuck: return "stuck";
        case SolveOutcome::GaveUp: return "gave up";
    }
    return "?";
}

}  // namespace twinpath
