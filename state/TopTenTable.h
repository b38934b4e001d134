#pragma once

// The ten best (shortest) times of each difficulty of the difficulty mode,
// with the local date each was set, kept in the store under
// "RecordTime" + d + "_" + i and "RecordDate" + d + "_" + i. The modern
// option keeps a table of its own (`modern`, keys "RecordTimeM" + d + "_" +
// i and "RecordDateM" + d + "_" + i): its boards are larger, so its times
// do not rank beside the classic ones.

#include <array>
#include <ctime>
#include <string>

namespace twinpath {

class StoreReader;
class StoreView;

namespace TopTenTable {

inline constexpr int Size = 10;
inline constexpr int Difficulties = 4;  // Easy, Medium, Hard, Expert
// A stored time below this is an empty place.
inline constexpr float EmptyBelow = 0.1f;

// The ten stored times of `difficulty` in place order; a missing or
// non-positive value reads as 0. A difficulty outside 0..3 reads as empty.
std::array<float, Size> ReadTimes(StoreReader& store, int difficulty, bool modern = false);

// The place 0..9 that `seconds` would take, or -1 (see Insert).
int Place(StoreReader& store, int difficulty, float seconds, bool modern = false);

// Puts `seconds` into the table of `difficulty` after every time that is
// not longer, moves the slower entries (time and date) down one place, drops
// the old tenth, and writes the table. Run it inside a change, so the
// table it reads is the one it writes over. Returns the place 0..9 it took, or -1
// when it does not enter (ten times all no longer than it, a difficulty
// outside 0..3, or a time that is not a usable number); nothing is stored
// then.
int Insert(StoreView& store, int difficulty, float seconds, const std::string& date, bool modern = false);

// "YYYY-MM-DD" of `when` in local time.
std::string DateText(std::time_t when);
std::string TodayText();

}  // namespace TopTenTable
}  // namespace twinpath
