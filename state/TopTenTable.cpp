/*
 * Keeps a sorted list of ten times with their dates for each difficulty, every time and date under
 * a key of its own. ReadTimes cleans what the store holds, Place searches that, and Insert alone
 * writes.
 */
#include "state/TopTenTable.h"

#include <cmath>
#include <cstdio>

#include "engine/KeyValueStore.h"
#include "state/StoreKeys.h"

namespace twinpath::TopTenTable {

namespace {
bool ValidDifficulty(int d) { return d >= 0 && d < Difficulties; }
}  // namespace

std::array<float, Size> ReadTimes(StoreReader& store, int difficulty, bool modern) {
    std::array<float, Size> times{};
    if (!ValidDifficulty(difficulty)) return times;
    for (int i = 0; i < Size; ++i) {
        const float t = store.GetFloat(StoreKeys::TopTenTime(difficulty, i, modern));
        // NaN, infinite and negative values become 0, which Place takes for an empty place.
        times[i] = std::isfinite(t) && t > 0.0f ? t : 0.0f;
    }
    return times;
}

int Place(StoreReader& store, int difficulty, float seconds, bool modern) {
    // A time that would itself read as an empty place cannot be kept.
    if (!ValidDifficulty(difficulty) || !std::isfinite(seconds) || seconds < EmptyBelow) return -1;
    const std::array<float, Size> times = ReadTimes(store, difficulty, modern);
    // An equal time stays ahead: with 30, 40, 40 and then empty places, 40 takes place 3 and 35
    // takes place 1.
    for (int i = 0; i < Size; ++i)
        if (times[i] > seconds || times[i] < EmptyBelow) return i;
    return -1;
}

int Insert(StoreView& store, int difficulty, float seconds, const std::string& date, bool modern) {
    const int place = Place(store, difficulty, seconds, modern);
    if (place < 0) return -1;
    const std::array<float, Size> times = ReadTimes(store, difficulty, modern);
    std::array<std::string, Size> dates;
    for (int i = 0; i < Size; ++i) dates[i] = store.GetString(StoreKeys::TopTenDate(difficulty, i, modern));
    // Place 8 moves entry 8 to 9 and loses the old 9; for place 9 the loop does not run.
    for (int i = Size - 1; i > place; --i) {
        store.SetFloat(StoreKeys::TopTenTime(difficulty, i, modern), times[i - 1]);
        store.SetString(StoreKeys::TopTenDate(difficulty, i, modern), dates[i - 1]);
    }
    store.SetFloat(StoreKeys::TopTenTime(difficulty, place, modern), seconds);
    store.SetString(StoreKeys::TopTenDate(difficulty, place, modern), date);
    return place;
}

std::string DateText(std::time_t when) {
    std::tm local{};
    // Fails when the year does not fit in the tm, and the text is then empty.
    if (!localtime_r(&when, &local)) return "";
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string TodayText() { return DateText(std::time(nullptr)); }

}  // namespace twinpath::TopTenTable
