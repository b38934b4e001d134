#pragma once

// The quick-chain bonus: points and popup picture by bonus index. The
// selection cycle passes chain length - 2, so a chain of 4 takes entry 2.

namespace twinpath {

struct BonusStep {
    int points;
    const char* popup;  // below the "Main/" resource folder
};

inline constexpr int BonusTableSize = 10;
inline constexpr BonusStep BonusTable[BonusTableSize] = {
    {5, "Inc/inc_5"},    {10, "Inc/inc_10"},   {20, "Inc/inc_20"},   {30, "Inc/inc_30"},   {50, "Inc/inc_50"},
    {75, "Inc/inc_75"},  {100, "Inc/inc_100"}, {100, "Inc/inc_100"}, {100, "Inc/inc_100"}, {200, "Inc/inc_200"}};
inline constexpr char BonusFolder[] = "Main/";
// Seconds a popup keeps its slot.
inline constexpr float BonusPopupLifeTime = 30.0f;

}  // namespace twinpath
