/*
 * Builds the strings that settings and records are stored under, and maps the two on/off settings
 * to and from their stored integers. The key builders touch no store and check no argument, so a
 * reader and a writer meet only when both pass the same numbers.
 */
#include "state/StoreKeys.h"

#include "engine/KeyValueStore.h"

namespace twinpath::StoreKeys {

std::string RecordSuffix(int selChallenge, int selChallDiff, bool selModern) {
    // The modern option wins over the challenge mode: (1, 3, true) gives "M", while (1, 3, false)
    // gives "C3".
    if (selModern) return "M";
    if (selChallenge == 1) return "C" + std::to_string(selChallDiff);
    if (selChallenge == 2) return "L" + std::to_string(selChallDiff);
    return "";
}

std::string LevelPart(int selLevel) { return std::to_string(selLevel); }

std::string RecordScore(const std::string& suffix, int level) { return "RecordScore" + suffix + "_" + LevelPart(level); }
std::string RecordTime(const std::string& suffix, int level) { return "RecordTime" + suffix + "_" + LevelPart(level); }
std::string RecordCount(const std::string& suffix, int level) { return "RecordCount" + suffix + "_" + LevelPart(level); }

std::string SelLevelPicked(int selChallenge, int selChallDiff) {
    // The "C" is fixed here, in relax mode too: mode 2 with difficulty 3 gives "SelLevelC23".
    return "SelLevelC" + std::to_string(selChallenge) + std::to_string(selChallDiff);
}

std::string RunMaxLevel(int selChallenge, int selChallDiff) {
    return std::string("RunMaxLevel") + (selChallenge == 1 ? "C" : "L") + std::to_string(selChallDiff);
}

namespace {
std::string TopTenKey(const char* family, int difficulty, int entry, bool modern) {
    return family + std::string(modern ? "M" : "") + std::to_string(difficulty) + "_" + std::to_string(entry);
}
}  // namespace

std::string TopTenTime(int difficulty, int entry, bool modern) {
    return TopTenKey("RecordTime", difficulty, entry, modern);
}
std::string TopTenDate(int difficulty, int entry, bool modern) {
    return TopTenKey("RecordDate", difficulty, entry, modern);
}

bool ReadSelSound(KeyValueStore& store) { return store.GetInt(SelSound) != 1; }
// Off is stored as 1, since a 0 would read back as on in ReadSelSound.
int SelSoundValue(bool on) { return on ? 2 : 1; }

bool ReadSelSolvable(KeyValueStore& store) { return store.GetInt(SelSolvable) == 1; }
int SelSolvableValue(bool on) { return on ? 1 : 0; }

}  // namespace twinpath::StoreKeys
