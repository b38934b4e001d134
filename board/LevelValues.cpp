/*
 * Supplies the numbers and cell codes a board is built from. A difficulty-mode board takes its
 * size from the row at AspectGroup plus the difficulty. A layout board takes its string from
 * LayoutTableEntry, or from file text through JoinLayoutLines, and ReadLayout turns it into grid
 * codes and a tile count.
 */
#include "board/LevelValues.h"

#include <sstream>

#include "board/levels/LevelTable0.h"
#include "board/levels/LevelTableC1.h"
#include "board/levels/LevelTableR0.h"
#include "engine/Log.h"

namespace twinpath {

const std::array<NormalLevelRow, 12>& NormalLevelTable() {
    static const Vec3 step0{0.27f, 0.37f, 0.1f}, step3{0.25f, 0.345f, 0.1f};
    static const Vec3 step8{0.29f, 0.39f, 0.1f}, step11{0.28f, 0.355f, 0.1f};
    static const Vec3 s95{0.95f, 0.95f, 0.25f}, s885{0.885f, 0.885f, 0.2f};
    static const Vec3 s100{1.0f, 1.0f, 0.25f}, s915{0.915f, 0.915f, 0.2f};
    // Columns times rows is even for each size here and must stay so: the product becomes the
    // number of tiles dealt, and an odd one would leave a tile without a partner.
    static const std::array<NormalLevelRow, 12> table{{
        {11, 12, 12, 14, step0, s95, s95, -0.85f, -0.85f},
        {11, 12, 14, 15, step0, s95, s95, -0.85f, -0.85f},
        {11, 12, 15, 16, step0, s95, s95, -0.85f, -0.85f},
        {12, 13, 15, 16, step3, s885, s885, -0.375f, -0.375f},
        {11, 12, 12, 14, step0, s95, s95, -0.85f, -0.85f},
        {11, 12, 14, 15, step0, s95, s95, -0.85f, -0.85f},
        {11, 12, 15, 16, step0, s95, s95, -0.85f, -0.85f},
        {12, 13, 15, 16, step3, s885, s885, -0.375f, -0.375f},
        {12, 11, 14, 12, step8, s100, s100, -0.5f, -1.0f},
        {12, 11, 15, 14, step8, s95, s100, -0.5f, -1.15f},
        {12, 11, 16, 15, step8, s95, s100, -0.5f, -0.75f},
        {13, 12, 16, 15, step11, s915, s915, -1.0f, -0.625f},
    }};
    return table;
}

// Returns the first row of the group, to which the difficulty is added: a ratio of 0.8 with
// difficulty 2 gives row 10.
int AspectGroup(float rateWH) {
    if (rateWH > 0.74f) return 8;
    if (rateWH < 0.51f) return 4;
    return 0;
}

const std::array<float, 380>& LimitTimeTable() {
    static const std::array<float, 380> table = [] {
        std::array<float, 380> t{};
        const float first[10] = {4.0f, 3.5f, 3.5f, 3.0f, 2.4f, 3.0f, 2.8f, 2.7f, 2.5f, 2.7f};
        for (int i = 0; i < 10; ++i) t[i] = first[i];
        // From level 10 on: per block of ten, a base value, entry 4, entry 9.
        const float blocks[37][3] = {
            {2.2f, 1.9f, 2.6f},    {2.2f, 1.9f, 2.5f},   {2.1f, 1.8f, 2.4f},   {2.0f, 2.0f, 2.3f},
            {2.0f, 2.0f, 2.2f},    {2.0f, 1.9f, 2.1f},   {1.95f, 1.75f, 2.0f}, {1.92f, 1.7f, 1.92f},
            {1.9f, 1.65f, 1.9f},   {1.88f, 1.6f, 1.88f}, {1.86f, 1.5f, 1.86f}, {2.0f, 1.9f, 2.1f},
            {1.95f, 1.75f, 2.0f},  {1.92f, 1.7f, 1.92f}, {1.9f, 1.65f, 1.9f},  {1.88f, 1.6f, 1.88f},
            {1.86f, 1.5f, 1.86f},  {1.85f, 1.45f, 1.85f}, {1.8f, 1.4f, 1.8f},  {1.75f, 1.4f, 1.75f},
            {1.7f, 1.3f, 1.7f},    {1.6f, 1.6f, 1.6f},   {1.5f, 1.1f, 1.5f},   {1.85f, 1.45f, 1.85f},
            {1.8f, 1.4f, 1.8f},    {1.75f, 1.4f, 1.75f}, {1.7f, 1.3f, 1.7f},   {1.6f, 1.6f, 1.6f},
            {1.5f, 1.1f, 1.5f},    {1.4f, 1.4f, 1.4f},   {1.3f, 1.1f, 1.3f},   {1.2f, 1.1f, 1.2f},
            {1.1f, 1.1f, 1.1f},    {1.4f, 1.4f, 1.4f},   {1.3f, 1.1f, 1.3f},   {1.2f, 1.1f, 1.2f},
            {1.1f, 1.1f, 1.1f},
        };
        // The blocks fill entries 10..379. Level 27 is block 1, entry 7, and gets the base 2.2;
        // level 24 gets 1.9 and level 29 gets 2.5.
        for (int b = 0; b < 37; ++b)
            for (int e = 0; e < 10; ++e)
                t[10 + b * 10 + e] = e == 4 ? blocks[b][1] : e == 9 ? blocks[b][2] : blocks[b][0];
        return t;
    }();
    return table;
}

// Cells the text does not reach keep their former codes, so the caller has to pass a cleared grid.
int ReadLayout(const std::string& text, BoardStatics::Grid& grid, Log& log) {
    int count = 0;
    if (text.empty()) return 0;
    // The search covers the whole text, so even an 's' behind the closing 'z' selects form S.
    const bool formS = text.find('s') != std::string::npos;
    int row = 0, column = 1;
    bool clipped = false;
    auto put = [&](int code) {
        if (column < BoardStatics::GridSize && row < BoardStatics::GridSize)
            grid[column][row] = code;
        else
            clipped = true;
    };
    for (char ch : text) {
        if (ch == '-') {
            ++row;
            column = 1;
            continue;
        }
        if (ch == 'z') {
            if (row < BoardStatics::GridSize) grid[0][row] = 'y';
            break;
        }
        bool tile;
        int code;
        // An 'x' is a tile only in form X, where it is stored as '.'. The form X text "xx-wxz"
        // puts '.' at (1,0), (2,0) and (2,1), 'x' at (1,1) and 'y' at (0,1), and counts 3 tiles.
        if (formS) {
            tile = ch != 's' && ch != 'x';
            code = ch == 's' ? 's' : ch == 'x' ? 'x' : '.';
        } else {
            tile = ch == 'x';
            code = ch == 'x' ? '.' : ch == 'w' ? 'x' : 's';
        }
        const bool inside = column < BoardStatics::GridSize && row < BoardStatics::GridSize;
        put(code);
        // A tile the grid cannot hold is not a tile of the board.
        if (tile && inside) ++count;
        ++column;
    }
    if (clipped) log.Warn("Layout larger than the 50 x 50 grid: the characters beyond it are ignored");
    return count;
}

std::string JoinLayoutLines(const std::string& fileText) {
    std::string joined;
    std::istringstream in(fileText);
    std::string line;
    const char* trim = "\" ,+\r\t";
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const auto first = line.find_first_not_of(trim);
        if (first == std::string::npos) continue;
        const auto last = line.find_last_not_of(trim);
        const std::string part = line.substr(first, last - first + 1);
        // Lines are joined with nothing between them; row breaks come only from the '-' characters
        // in the text.
        joined += part;
        // The 'z' line is appended before the loop ends, because ReadLayout needs that letter to
        // write its 'y'.
        if (part[0] == 'z') break;
    }
    return joined;
}

int LayoutTableSize(int selChallenge, int challDiff) {
    if (selChallenge != 1) return LevelTableR0::Count;
    return challDiff == 0 ? LevelTable0::Count : LevelTableC1::Count;
}

const char* LayoutTableEntry(int selChallenge, int challDiff, int level) {
    // Level -1 is refused here too; CopyLevelBuffer0 handles it earlier by reading the file. The
    // choice of table below must match the one in LayoutTableSize, or this check would guard the
    // wrong array.
    if (level < 0 || level >= LayoutTableSize(selChallenge, challDiff)) return nullptr;
    if (selChallenge != 1) return LevelTableR0::TabDef0[level];
    return challDiff == 0 ? LevelTable0::TabDef0[level] : LevelTableC1::TabDef0[level];
}

}  // namespace twinpath
