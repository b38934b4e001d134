#pragma once

// Keys of the settings store. Composite keys are plain concatenations with
// integers in decimal, no leading zeros.

#include <string>

namespace twinpath {

class KeyValueStore;

namespace StoreKeys {

inline const std::string SelSound = "SelSound";
inline const std::string SelStyle = "SelStyle";
inline const std::string RecordAllCount = "RecordAllCount";
inline const std::string AdCount = "AdCount";
// Deals the solver has proved can be cleared: 1 is on, anything else (a
// missing key included) is off, so a game deals as it always did.
inline const std::string SelSolvable = "SelSolvable";

// Mode part of per-level record keys: "M" with the modern option, "C" + the
// challenge difficulty in challenge mode, "L" + it in relax mode, "" in the
// plain difficulty mode.
std::string RecordSuffix(int selChallenge, int selChallDiff, bool selModern);
// Level part: the level index (or difficulty) in decimal.
std::string LevelPart(int selLevel);

std::string RecordScore(const std::string& suffix, int level);  // int
std::string RecordTime(const std::string& suffix, int level);   // float seconds
// No game runs this long (its clock stops at 100 minutes plus penalties): a
// stored time beyond it is damaged and reads as no record.
inline constexpr float MaxRecordSeconds = 365.0f * 24 * 60 * 60;
std::string RecordCount(const std::string& suffix, int level);  // int

// Last level chosen in the picker: "SelLevelC" + mode + challenge difficulty.
std::string SelLevelPicked(int selChallenge, int selChallDiff);
// Highest unlocked level of a set: "RunMaxLevel" + "C" (challenge) or "L"
// (relax) + challenge difficulty.
std::string RunMaxLevel(int selChallenge, int selChallDiff);

// The top-ten time table of difficulty d, entries i = 0..9: "RecordTime" +
// d + "_" + i. The modern option's boards are larger, so its wins have a
// table of their own, "RecordTimeM" + d + "_" + i; a per-level key has "_"
// right after its "M" ("RecordTimeM_2"), so the two never meet.
std::string TopTenTime(int difficulty, int entry, bool modern = false);
std::string TopTenDate(int difficulty, int entry, bool modern = false);

// The sound setting: 2 is on, 1 is off, anything else (a missing key
// included) reads as on.
bool ReadSelSound(KeyValueStore& store);
int SelSoundValue(bool on);

bool ReadSelSolvable(KeyValueStore& store);
int SelSolvableValue(bool on);

}  // namespace StoreKeys
}  // namespace twinpath
