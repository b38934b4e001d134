/*
 * Checks three built-in tables of board layouts, each entry a string of rows that read() turns
 * into a Layout of cell codes and counts. unbuiltWalls() and margins() work on that Layout, and
 * both are first tried on hand-made shapes whose answers are known. The LevelTables suite then
 * runs one set of tests over each table, taking the figures it must meet from a TableCase. The
 * tests share only constant data and parse the strings afresh when they need cells, so they can
 * run in any order.
 */
#include "board/levels/LevelTable0.h"
#include "board/levels/LevelTableC1.h"
#include "board/levels/LevelTableR0.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace twinpath {
namespace {

// Counts row 0 too, so loops over the tile area run while r < kRows and a row mirrored top to
// bottom is 14 - r.
constexpr int kRows = 14;  // row 0 blank, tiles in rows 1..13
constexpr int kCols = 12;  // tiles in columns 1..12

// Reads a layout string the way the board does and keeps what the checks
// below need: the cell codes ('.' tile, 'x' wall, 's' empty, 0 never
// reached), the counts and the raw rows between the '-' separators.
struct Layout {
    std::array<std::array<char, kCols + 1>, kRows + 1> cell{};
    int tiles = 0;
    int walls = 0;
    int capitalX = 0;
    std::vector<std::string> rows;
    std::string trailing;  // whatever follows the 'z'

    // A cell the text did not reach counts as empty, so an entry of 13 rows behaves as if row 13
    // were blank. There is no bounds check: r must lie in 0..14 and c in 0..12.
    char kind(int r, int c) const { return cell[r][c] == 0 ? 's' : cell[r][c]; }
};

// Two spellings exist, and a single 's' in the text selects the first. There 's' is empty, 'x' a
// wall and anything else a tile; without an 's', 'x' is a tile, 'w' a wall and anything else
// empty. So ".sx" reads as tile, empty, wall, while ".xw" reads as empty, tile, wall.
Layout read(std::string_view text) {
    Layout out;
    const bool formS = text.find('s') != std::string_view::npos;
    int r = 0, c = 1;
    std::string row;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '-') {
            out.rows.push_back(row);
            row.clear();
            ++r;
            c = 1;
            continue;
        }
        // Reading ends at the first 'z', so a second one would land in trailing and show up there.
        if (ch == 'z') {
            out.trailing = std::string(text.substr(i + 1));
            break;
        }
        row.push_back(ch);
        char code;
        if (formS)
            code = ch == 's' ? 's' : ch == 'x' ? 'x' : '.';
        else
            code = ch == 'x' ? '.' : ch == 'w' ? 'x' : 's';
        out.capitalX += ch == 'X';
        // The guard protects the array only. A character beyond the frame still adds to the counts
        // below, which is why row lengths are checked separately.
        if (r <= kRows && c <= kCols) out.cell[r][c] = code;
        out.tiles += code == '.';
        out.walls += code == 'x';
        ++c;
    }
    // Catches a last row that no '-' closes. When the text ends in "-z" the row is already empty
    // here, so 14 separators give 14 rows.
    if (!row.empty()) out.rows.push_back(row);
    return out;
}

// Walls the board never builds.  It builds cubes in scan order (rows from 1
// down, each row from column 1 to 12) and stops altogether once it has built
// as many tiles as the layout holds, so a wall after the last tile is lost.
int unbuiltWalls(const Layout& lay) {
    // Both loops test the tile count before each cell, so the scan ends right at the last tile. In
    // the band shape that tile is at row 8, column 10; the walls in row 7 are counted, the one at
    // row 8, column 12 is not, and the result is 3 - 2 = 1.
    int tilesBuilt = 0, wallsBuilt = 0;
    for (int r = 1; r < kRows && tilesBuilt < lay.tiles; ++r)
        for (int c = 1; c <= kCols && tilesBuilt < lay.tiles; ++c) {
            tilesBuilt += lay.kind(r, c) == '.';
            wallsBuilt += lay.kind(r, c) == 'x';
        }
    return lay.walls - wallsBuilt;
}

// Free rows above and below and free columns left and right of the tiles and
// walls, inside the tile area of rows 1..13 and columns 1..12.
struct Margins {
    int top, bottom, left, right;
    // A difference of one is allowed because an odd-sized figure cannot split an even rest: 5
    // columns out of 12 leave 7 free, at best 3 and 4.
    bool centred() const { return std::abs(top - bottom) <= 1 && std::abs(left - right) <= 1; }
};

std::ostream& operator<<(std::ostream& os, const Margins& m) {
    return os << "margins top " << m.top << ", bottom " << m.bottom << ", left " << m.left << ", right "
              << m.right;
}

Margins margins(const Layout& lay) {
    // The limits start inverted so that the first tile or wall sets all four. With neither present
    // they stay as they are and give 13, 13, 12 and 12, which counts as centred.
    int top = kRows, bottom = 0, left = kCols + 1, right = 0;
    for (int r = 1; r < kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            if (lay.kind(r, c) == '.' || lay.kind(r, c) == 'x') {
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                left = std::min(left, c);
                right = std::max(right, c);
            }
    return {top - 1, kRows - 1 - bottom, left - 1, kCols - right};
}

// Hand-made layouts on which the two checks above must give known answers.
struct ShapeCase {
    const char* what;
    const char* text;
    int unbuiltWalls;
    bool centred;
};

// GoogleTest finds this overload by argument lookup and prints the shape's description instead of
// the raw bytes of the struct.
void PrintTo(const ShapeCase& s, std::ostream* os) { *os << s.what; }

// For the crescent, the last tile is at row 12, column 7, so the two walls in row 13 are lost. It
// touches columns 1 and 7, leaving 0 free columns on the left and 5 on the right, hence not
// centred.
const ShapeCase kShapeCases[] = {
    {"crescent hugging the left, its bottom gate below the last tile",
     "............-..ww........-wwwxxxx.....-wxxxxx......-xxxxx.......-xxxx........-xxxx........-"
     "xxxx........-xxxx........-xxxx........-xxxxx.......-wxxxxx......-wwwxxxx.....-..ww........-z",
     2, false},
    {"band with a wall right of the last tile in the same row",
     "............-............-............-............-............-............-..xxxxxxxx..-"
     "w.xxxxxxxx.w-..xxxxxxxx.w-............-............-............-............-............-z",
     1, true},
    {"block sitting on the top edge",
     "............-...xxxxxx...-..wxxxxxxw..-...xxxxxx...-...xxxxxx...-............-............-"
     "............-............-............-............-............-............-............-z",
     0, false},
    {"relax opening, walls well before the last tile",
     "............-...x....x...-...xx..xx...-.x..xxxx..x.-..xx....xx..-....xxxx....-.xxww..wwxx.-"
     ".xx......xx.-.xxww..wwxx.-....xxxx....-..xx....xx..-.x..xxxx..x.-...xx..xx...-...x....x...-z",
     0, true},
};

class LayoutShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LayoutShape, UnbuiltWallsAndCentringAreMeasuredRight) {
    const ShapeCase& s = GetParam();
    const Layout lay = read(s.text);
    EXPECT_EQ(unbuiltWalls(lay), s.unbuiltWalls);
    EXPECT_EQ(margins(lay).centred(), s.centred) << margins(lay);
}

INSTANTIATE_TEST_SUITE_P(HandMade, LayoutShape, ::testing::ValuesIn(kShapeCases));

// What one table must satisfy. count comes from the table's own constant while expectedCount is
// written out here, so a change in a table's length has to be made in both places.
struct TableCase {
    const char* name;
    const char* const* entries;
    int count;
    int expectedCount;
    bool formS;
    int minTiles, maxTiles;
    double avgTiles;
    int minWalls, maxWalls;   // 0, 0: no walls at all
    int shortEntry;           // the one entry with 13 rows, or -1
    int entriesWithCapitalX;
    const char* opening;
};

void PrintTo(const TableCase& t, std::ostream* os) { *os << t.name; }

const TableCase kTables[] = {
    {"LevelTable0", LevelTable0::TabDef0, LevelTable0::Count, 220, true, 36, 120, 87.0, 0, 0, 4, 0,
     "ssssssssssss-ssssssssssss-ssssssssssss-sssss..sssss-ssss....ssss-sss......sss-ss........ss-"
     "ss........ss-sss......sss-ssss....ssss-sssss..sssss-ssssssssssss-ssssssssssss-ssssssssssss-z"},
    {"LevelTableC1", LevelTableC1::TabDef0, LevelTableC1::Count, 300, false, 50, 104, 80.0, 0, 0, -1, 2,
     "............-....xxxx....-...xxxxxx...-..xx.xx.xx..-..x..xx..x..-....xxxx....-...xx..xx...-"
     "..xx....xx..-..xx....xx..-..xx....xx..-...xx..xx...-....xxxx....-.....xx.....-............-z"},
    {"LevelTableR0", LevelTableR0::TabDef0, LevelTableR0::Count, 300, false, 48, 84, 61.0, 4, 42, -1, 0,
     "............-...x....x...-...xx..xx...-.x..xxxx..x.-..xx....xx..-....xxxx....-.xxww..wwxx.-"
     ".xx......xx.-.xxww..wwxx.-....xxxx....-..xx....xx..-.x..xxxx..x.-...xx..xx...-...x....x...-z"},
};

class LevelTables : public ::testing::TestWithParam<TableCase> {
protected:
    std::vector<Layout> readAll() const {
        std::vector<Layout> out;
        // Entries must not be null here, since building the string_view measures the text up to
        // its terminator.
        for (int i = 0; i < GetParam().count; ++i) out.push_back(read(GetParam().entries[i]));
        return out;
    }
};

TEST_P(LevelTables, HoldOneEntryPerLevelAndOpenWithTheFixedLayout) {
    const TableCase& t = GetParam();
    EXPECT_EQ(t.count, t.expectedCount);
    // Fatal, so the comparison below is not reached with a null entry.
    ASSERT_NE(t.entries[0], nullptr);
    EXPECT_STREQ(t.entries[0], t.opening);
}

TEST_P(LevelTables, EveryEntryFitsTheFrame) {
    const TableCase& t = GetParam();
    // Walls have no place in the tables that use 's', and a capital 'X' is accepted only in the
    // other spelling, where it reads as an empty cell.
    const std::string allowed = t.formS ? ".s" : ".xwX";
    for (int i = 0; i < t.count; ++i) {
        SCOPED_TRACE(::testing::Message() << t.name << " entry " << i);
        ASSERT_NE(t.entries[i], nullptr);
        const std::string text = t.entries[i];
        const Layout lay = read(text);
        const std::size_t rows = i == t.shortEntry ? 13 : 14;

        // Twelve cells and a '-' per row, then the 'z': 14 * 13 + 1 = 183 characters, or 170 for
        // the 13-row entry.
        EXPECT_EQ(text.size(), rows * (kCols + 1) + 1);
        EXPECT_EQ(text.back(), 'z');
        EXPECT_EQ(lay.trailing, "");
        EXPECT_EQ((text.find('s') != std::string::npos), t.formS);
        ASSERT_EQ(lay.rows.size(), rows);
        for (const std::string& row : lay.rows) {
            EXPECT_EQ(row.size(), static_cast<std::size_t>(kCols)) << row;
            EXPECT_EQ(row.find_first_not_of(allowed), std::string::npos) << row;
        }
        for (int c = 1; c <= kCols; ++c) EXPECT_EQ(lay.kind(0, c), 's') << "row 0, column " << c;
        // Tiles are removed in pairs, so an odd count could not be cleared.
        EXPECT_EQ(lay.tiles % 2, 0) << lay.tiles << " tiles";
    }
}

TEST_P(LevelTables, TileAndWallCountsStayInRange) {
    const TableCase& t = GetParam();
    const std::vector<Layout> all = readAll();
    long total = 0;
    for (int i = 0; i < t.count; ++i) {
        SCOPED_TRACE(::testing::Message() << t.name << " entry " << i);
        EXPECT_GE(all[i].tiles, t.minTiles);
        EXPECT_LE(all[i].tiles, t.maxTiles);
        // A maximum of 0 switches from the range check to demanding no walls.
        if (t.maxWalls == 0) {
            EXPECT_EQ(all[i].walls, 0);
        } else {
            EXPECT_GE(all[i].walls, t.minWalls);
            EXPECT_LE(all[i].walls, t.maxWalls);
        }
        total += all[i].tiles;
    }
    // The average may drift by 3 tiles either way, so a few edited layouts pass but a wholesale
    // change in size does not.
    EXPECT_NEAR(static_cast<double>(total) / t.count, t.avgTiles, 3.0);
}

TEST_P(LevelTables, HaveNoRepeatedEntry) {
    const TableCase& t = GetParam();
    // Holds std::string copies so that entries are compared by text and not by pointer.
    std::set<std::string> seen;
    for (int i = 0; i < t.count; ++i)
        EXPECT_TRUE(seen.insert(t.entries[i]).second) << t.name << " entry " << i << " repeats an earlier one";
}

// A flood fill starts from the open cells on the edge of the tile area and spreads in four
// directions through tiles and empty cells alike. A non-wall cell it does not reach is enclosed by
// walls.
TEST_P(LevelTables, WallsNeverCutACellOffFromTheOuterRing) {
    const TableCase& t = GetParam();
    const std::vector<Layout> all = readAll();
    for (int i = 0; i < t.count; ++i) {
        const Layout& lay = all[i];
        std::array<std::array<bool, kCols + 1>, kRows + 1> seen{};
        std::vector<std::pair<int, int>> stack;
        for (int r = 1; r <= 13; ++r)
            for (int c = 1; c <= kCols; ++c)
                if ((r == 1 || r == 13 || c == 1 || c == kCols) && lay.kind(r, c) != 'x') {
                    seen[r][c] = true;
                    stack.emplace_back(r, c);
                }
        while (!stack.empty()) {
            const auto [r, c] = stack.back();
            stack.pop_back();
            const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
            for (int k = 0; k < 4; ++k) {
                const int nr = r + dr[k], nc = c + dc[k];
                if (nr < 1 || nr > 13 || nc < 1 || nc > kCols || seen[nr][nc] || lay.kind(nr, nc) == 'x') continue;
                // Marked when pushed, not when popped, so a cell enters the stack once even if
                // several neighbours lead to it.
                seen[nr][nc] = true;
                stack.emplace_back(nr, nc);
            }
        }
        for (int r = 1; r <= 13; ++r)
            for (int c = 1; c <= kCols; ++c)
                if (lay.kind(r, c) != 'x') {
                    EXPECT_TRUE(seen[r][c]) << t.name << " entry " << i << ": row " << r << ", column " << c
                                            << " is walled in";
                }
    }
}

TEST_P(LevelTables, EveryLayoutIsSymmetric) {
    const TableCase& t = GetParam();
    const std::vector<Layout> all = readAll();
    for (int i = 0; i < t.count; ++i) {
        const Layout& lay = all[i];
        // Compares each cell's kind with that of its image under map, so walls and tiles must both
        // match. The image has to stay inside rows 1..13 and columns 1..12.
        auto keeps = [&](auto map) {
            for (int r = 1; r <= 13; ++r)
                for (int c = 1; c <= kCols; ++c) {
                    const auto [mr, mc] = map(r, c);
                    if (lay.kind(r, c) != lay.kind(mr, mc)) return false;
                }
            return true;
        };
        // The mirrors fold around the centre: column 1 pairs with 12 and 6 with 7, row 1 pairs
        // with 13, and row 7 maps onto itself. One of the three symmetries is enough.
        const bool leftRight = keeps([](int r, int c) { return std::pair{r, kCols + 1 - c}; });
        const bool upDown = keeps([](int r, int c) { return std::pair{14 - r, c}; });
        const bool halfTurn = keeps([](int r, int c) { return std::pair{14 - r, kCols + 1 - c}; });
        EXPECT_TRUE(leftRight || upDown || halfTurn) << t.name << " entry " << i << " has no symmetry";
    }
}

TEST_P(LevelTables, TheBoardBuildsEveryWall) {
    const TableCase& t = GetParam();
    const std::vector<Layout> all = readAll();
    for (int i = 0; i < t.count; ++i)
        EXPECT_EQ(unbuiltWalls(all[i]), 0) << t.name << " entry " << i << " has walls after its last tile";
}

TEST_P(LevelTables, FiguresSitInTheMiddleOfTheFrame) {
    const TableCase& t = GetParam();
    const std::vector<Layout> all = readAll();
    for (int i = 1; i < t.count; ++i) {  // entry 0 is the fixed opening
        const Margins m = margins(all[i]);
        EXPECT_TRUE(m.centred()) << t.name << " entry " << i << ": " << m;
    }
}

TEST_P(LevelTables, CapitalXAppearsOnlyWhereExpected) {
    const TableCase& t = GetParam();
    int entries = 0;
    // Counts entries, not letters, so several capitals in one layout add 1.
    for (int i = 0; i < t.count; ++i) entries += read(t.entries[i]).capitalX > 0;
    EXPECT_EQ(entries, t.entriesWithCapitalX);
}

// The generator puts the table's name in the test name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllTables, LevelTables, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace twinpath
