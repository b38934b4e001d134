#pragma once

// Level parameters: the difficulty-mode board sizes, the layout frame of the
// challenge and relax sets, the layout string reader and the time factors.

#include <array>
#include <string>

#include "engine/Math.h"
#include "state/CrossSceneState.h"

namespace twinpath {

class Log;

// One row of the difficulty-mode table, with and without the modern option.
struct NormalLevelRow {
    int columns, rows;
    int modernColumns, modernRows;
    Vec3 MastStep;
    Vec3 MastScale;
    Vec3 modernMastScale;
    float offsetFactor;
    float modernOffsetFactor;
};

// Rows 0..3 for ordinary screens, 4..7 for tall ones (RateWH < 0.51), 8..11
// for wide ones (RateWH > 0.74); the difficulty index picks within a group.
const std::array<NormalLevelRow, 12>& NormalLevelTable();
int AspectGroup(float rateWH);

// The layout frame of the challenge and relax sets.
constexpr int LayoutColumns = 12;
constexpr int LayoutRows = 13;
inline const Vec3 LayoutMastStep{0.27f, 0.37f, 0.1f};
inline const Vec3 LayoutMastScale{0.975f, 0.975f, 0.25f};

// Seconds per tile (before the 1.2 allowance) by challenge level.
const std::array<float, 380>& LimitTimeTable();

// Reads a layout string into `grid` ([x][y], character codes) and returns
// its tile count. Form S when the text holds an 's' anywhere, else form X.
// Characters that would land outside the grid are skipped with one log line.
int ReadLayout(const std::string& text, BoardStatics::Grid& grid, Log& log);

// Joins the lines of a layout file as pasted from a table entry: quotes,
// spaces, commas, plus signs, carriage returns and tabs are trimmed from both
// ends of every line; reading stops after a line starting with 'z'.
std::string JoinLayoutLines(const std::string& fileText);

// The layout of a table entry; null when the index is outside the table.
const char* LayoutTableEntry(int selChallenge, int challDiff, int level);
int LayoutTableSize(int selChallenge, int challDiff);

}  // namespace twinpath
