// The top-ten time table: where a time lands, what moves, what is refused.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/KeyValueStore.h"
#include "state/TopTenTable.h"
#include "tests/support/LocalDay.h"

namespace twinpath {
namespace {

// Reads the classic table of difficulty d as a vector, so that it can be compared with a literal
// list; places with no time read as 0.
std::vector<float> Times(KeyValueStore& store, int d) {
    auto t = TopTenTable::ReadTimes(store, d);
    return {t.begin(), t.end()};
}

// The table changed as a win changes it: inside one store change.
int Insert(KeyValueStore& store, int d, float t, const std::string& date) {
    // Insert answers -1 for a refusal, so -2 still standing afterwards means that the callback did
    // not run. The callback writes to this local by reference, so it has to run before Commit
    // returns.
    int place = -2;
    store.Commit(StoreChange("top ten").Then([&](StoreView& v) { place = TopTenTable::Insert(v, d, t, date); }));
    return place;
}

// The keys are spelled out by hand, which ties the table to its stored names as well. Each date
// carries its starting index, so a test can tell where an entry came from after a shift.
void Fill(KeyValueStore& store, int d, const std::vector<float>& times) {
    for (size_t i = 0; i < times.size(); ++i) {
        store.SetFloat("RecordTime" + std::to_string(d) + "_" + std::to_string(i), times[i]);
        store.SetString("RecordDate" + std::to_string(d) + "_" + std::to_string(i), "date" + std::to_string(i));
    }
}

TEST(TopTenTableTest, InsertPlacesTheTimeAfterEveryTimeNotLonger) {
    const std::vector<float> full{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    // `place` is the index the time lands on, or -1 when it is refused, and `after` lists all ten
    // places. In the last case -4 counts as empty, so 50 takes place 1 although 30 stands behind
    // it; the old place 1 moves to 2 and reads as 0, and 30 moves to 3.
    struct Case {
        const char* what;
        std::vector<float> before;
        float time;
        int place;
        std::vector<float> after;
    } cases[] = {
        {"empty table", {}, 42, 0, {42, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"slowest of three", {10, 20, 30}, 35, 3, {10, 20, 30, 35, 0, 0, 0, 0, 0, 0}},
        {"tie goes after", {10, 20, 30}, 20, 2, {10, 20, 20, 30, 0, 0, 0, 0, 0, 0}},
        {"fastest into a full table", full, 5, 0, {5, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {"middle of a full table", full, 55, 5, {10, 20, 30, 40, 50, 55, 60, 70, 80, 90}},
        {"equal to the slowest of a full table", full, 100, -1, full},
        {"slower than the slowest", full, 101, -1, full},
        {"a negative stored value is an empty place", {10, -4, 30}, 50, 1, {10, 50, 0, 30, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps the rows independent of each other.
        MemoryStore store;
        Fill(store, 1, c.before);
        EXPECT_EQ(Insert(store, 1, c.time, "today"), c.place) << c.what;
        EXPECT_EQ(Times(store, 1), c.after) << c.what;
        EXPECT_EQ(Times(store, 0), std::vector<float>(10, 0.0f)) << c.what << ": another difficulty";
    }
}

TEST(TopTenTableTest, DatesMoveWithTheirTimesAndTheTenthIsDropped) {
    MemoryStore store;
    Fill(store, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    // 25 goes between 20 and 30, so places 2 to 8 move to 3 to 9, and the old tenth entry, 100
    // with date9, falls out. The checks below depend on this place, hence the ASSERT.
    ASSERT_EQ(Insert(store, 3, 25, "2025-06-01"), 2);
    EXPECT_EQ(store.GetString("RecordDate3_1"), "date1");
    EXPECT_EQ(store.GetString("RecordDate3_2"), "2025-06-01");
    EXPECT_EQ(store.GetString("RecordDate3_3"), "date2");
    EXPECT_EQ(store.GetString("RecordDate3_9"), "date8");
    EXPECT_EQ(store.GetFloat("RecordTime3_9"), 90.0f);
    // The shift must not spill the dropped entry into an eleventh place.
    EXPECT_EQ(store.All().count("RecordTime3_10"), 0u);
}

// The modern option's larger boards keep a table of their own: an entry
// goes into one table only, and the other one's places stay as they were.
TEST(TopTenTableTest, ClassicAndModernTablesAreKeptApart) {
    for (bool modern : {false, true}) {
        SCOPED_TRACE(modern);
        MemoryStore store;
        Fill(store, 1, {30, 60});
        // Fill knows only the classic keys, so the modern entry is written directly, with M before
        // the difficulty.
        store.SetFloat("RecordTimeM1_0", 40);
        store.SetString("RecordDateM1_0", "modern0");
        int place = -2;
        store.Commit(StoreChange("top ten").Then(
            [&](StoreView& v) { place = TopTenTable::Insert(v, 1, 35, "new", modern); }));
        const std::vector<float> classic = Times(store, 1);
        const auto m = TopTenTable::ReadTimes(store, 1, true);
        const std::vector<float> modernTimes(m.begin(), m.end());
        // 35 ranks differently in the two tables, first before the modern 40 but second between
        // the classic 30 and 60, so an insert into the wrong table shows in the place as well.
        if (modern) {
            EXPECT_EQ(place, 0);
            EXPECT_EQ(modernTimes, (std::vector<float>{35, 40, 0, 0, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(store.GetString("RecordDateM1_0"), "new");
            EXPECT_EQ(store.GetString("RecordDateM1_1"), "modern0");
            EXPECT_EQ(classic, (std::vector<float>{30, 60, 0, 0, 0, 0, 0, 0, 0, 0}));
        } else {
            EXPECT_EQ(place, 1);
            EXPECT_EQ(classic, (std::vector<float>{30, 35, 60, 0, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(modernTimes, (std::vector<float>{40, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
            EXPECT_EQ(store.GetString("RecordDateM1_0"), "modern0");
        }
        // Asks where 50 would land in the modern table: behind 35 and 40 when the insert went
        // there, behind 40 alone when it went to the classic one.
        EXPECT_EQ(TopTenTable::Place(store, 1, 50, true), modern ? 2 : 1);
        // Nothing but the two tables of difficulty 1 is written.
        for (const auto& [key, value] : store.All())
            EXPECT_TRUE(key.rfind("RecordTime1_", 0) == 0 || key.rfind("RecordDate1_", 0) == 0 ||
                        key.rfind("RecordTimeM1_", 0) == 0 || key.rfind("RecordDateM1_", 0) == 0)
                << key;
    }
}

TEST(TopTenTableTest, UnusableInputIsRefusedAndStoresNothing) {
    // The difficulties lie just outside 0 to 3, and the times are not finite, negative or too
    // short: 0.05 is above zero and still refused.
    const std::pair<int, float> cases[] = {{-1, 30}, {4, 30}, {0, NAN}, {0, INFINITY}, {0, 0.05f}, {0, -8}};
    for (auto [d, t] : cases)
        for (bool modern : {false, true}) {
            MemoryStore store;
            int place = -2;
            // d and t are structured bindings, which a lambda could not capture directly before
            // C++20, so they are copied into captures of their own.
            store.Commit(StoreChange("top ten").Then(
                [&, d = d, t = t](StoreView& v) { place = TopTenTable::Insert(v, d, t, "x", modern); }));
            EXPECT_EQ(place, -1) << d << " " << t << " " << modern;
            // A refusal must come before the first write, or a stray time or date would be left
            // behind.
            EXPECT_TRUE(store.All().empty()) << d << " " << t << " " << modern;
        }
}

TEST(TopTenTableTest, DateTextIsTheLocalDate) {
    // A leap day in a month below ten shows that the month is padded to two digits.
    EXPECT_EQ(TopTenTable::DateText(LocalNoon(2024, 2, 29)), "2024-02-29");
    // Today's date changes from run to run, so only the length of a YYYY-MM-DD text is checked.
    EXPECT_EQ(TopTenTable::TodayText().size(), 10u);
}

}  // namespace
}  // namespace twinpath
