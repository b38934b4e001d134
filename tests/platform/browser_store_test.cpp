// The browser store's rules, run natively: the page's storage is replaced by
// a map that can refuse reads and writes, hold damaged text, and be shared
// by two stores as two tabs share an origin's localStorage.

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/BrowserStore.h"

namespace twinpath {
namespace {

// What an origin's storage holds; tabs are handles onto it.
struct Origin {
    // Storage name to text: the record itself under kName, and beside it the copies of damaged
    // records that Kept() lists.
    std::map<std::string, std::string> items;
    // Writes are refused with this status while set (quota, storage off).
    std::optional<StorageSlot::Status> refuseWrites;
    // While set, Read reports Failed, which is a different answer from Ok with no text for a name
    // that was never written.
    bool refuseReads = false;
    // Bumped by every write; each handle remembers what it last saw.
    int writes = 0;
    int lastWriter = -1;
    // Counts refused attempts too, unlike writes, so a test can see a retry that failed.
    int writeCalls = 0;
};

// One tab's handle. It refers to the Origin instead of copying it, so a flag a test sets on
// origin_ takes effect in stores that are already open, and the Origin has to outlive them.
class TabSlot : public StorageSlot {
public:
    TabSlot(Origin& origin, int tab) : origin_(origin), tab_(tab) {}
    Status Read(const std::string& name, std::optional<std::string>& text) override {
        // Cleared first, so neither a refused read nor a missing name leaves the caller's old text
        // in place.
        text.reset();
        if (origin_.refuseReads) return Status::Failed;
        auto it = origin_.items.find(name);
        if (it != origin_.items.end()) text = it->second;
        return Status::Ok;
    }
    Status Write(const std::string& name, const std::string& text) override {
        // Counted ahead of the refusal check so that failed tries show up in writeCalls.
        ++origin_.writeCalls;
        if (origin_.refuseWrites) return *origin_.refuseWrites;
        origin_.items[name] = text;
        ++origin_.writes;
        origin_.lastWriter = tab_;
        if (origin_.lastWriter == tab_) seen_ = origin_.writes;
        return Status::Ok;
    }
    // As the page's storage event: only another tab's writes raise it.
    bool ChangedElsewhere() override {
        // Asking uses up the news: a second call returns false until another tab writes. With
        // seen_ starting at -1 and writes at 0, a new handle's first call returns true unless it
        // has written before.
        const bool changed = origin_.writes != seen_;
        seen_ = origin_.writes;
        return changed;
    }
    std::string Describe() const override { return "test storage"; }

private:
    Origin& origin_;
    int tab_;
    int seen_ = -1;
};

// Another tab writing the record without a store of its own.
void WriteElsewhere(Origin& origin, const std::string& name, const std::string& text) {
    // Goes straight to the map, past refuseWrites and writeCalls; bumping writes is what makes
    // ChangedElsewhere() return true in the open tabs.
    origin.items[name] = text;
    ++origin.writes;
    origin.lastWriter = 99;
}

// Stores are locals of the tests, so they are gone before origin_, log_ and now_, which their
// slot, log and clock refer to.
class BrowserStoreTest : public ::testing::Test {
protected:
    void SetUp() override { log_.SetQuiet(true); }

    // Returns the base type because BrowserStore::Open can hand back another kind of store when
    // storage is unusable; IsBrowserStore() tells which one came. The clock reads now_, so retries
    // come due when a test moves it and no test has to sleep.
    std::unique_ptr<KeyValueStore> Open(int tab = 0) {
        BrowserStore::Settings settings;
        settings.clock = [this] { return now_; };
        return BrowserStore::Open(std::make_unique<TabSlot>(origin_, tab), log_, settings);
    }
    static bool IsBrowserStore(const std::unique_ptr<KeyValueStore>& store) {
        return dynamic_cast<BrowserStore*>(store.get()) != nullptr;
    }
    // Decodes the record straight from the origin, past any open store, so it shows what a new
    // start would find and not what still waits. No record gives no entries; one that cannot be
    // decoded fails the test.
    BrowserStore::Entries Stored() {
        std::string why;
        auto it = origin_.items.find(kName);
        if (it == origin_.items.end()) return {};
        auto entries = BrowserStore::Decode(it->second, why);
        EXPECT_TRUE(entries) << why;
        return entries ? *entries : BrowserStore::Entries{};
    }
    std::vector<std::string> Kept() {
        std::vector<std::string> names;
        for (const auto& [name, text] : origin_.items)
            if (name.rfind(std::string(kName) + ".damaged-", 0) == 0) names.push_back(name);
        return names;
    }
    // Counts lines, not occurrences: a line holding the fragment twice adds 1.
    int LinesWith(const std::string& fragment) {
        int n = 0;
        for (const std::string& line : log_.Lines()) n += line.find(fragment) != std::string::npos;
        return n;
    }

    // Open() sets no name in the settings, so this has to equal the one BrowserStore uses by
    // default.
    static constexpr const char* kName = "twinpath.store";
    Origin origin_;
    Log log_;
    double now_ = 100;
};

TEST_F(BrowserStoreTest, EveryValueComesBackAsItWasStored) {
    // The explicit lengths carry NUL bytes in: the first literal has 10 characters, so 11 takes in
    // its terminator, and the second begins with a NUL. The result is 15 bytes with two NULs in
    // the middle, which code that stops at a NUL would cut to 10.
    const std::string awkward = std::string("a b\n%25\"\\\t", 11) + std::string("\0\xff\xc3\xa9", 4);
    const BrowserStore::Entries values = {
        {"int_max", INT_MAX},
        {"int_min", INT_MIN},
        {"zero", 0},
        {"negative_zero", -0.0f},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"empty", std::string()},
        {"", std::string("empty key")},
        {awkward, awkward},
        {"TileStyle", 2},
    };
    {
        auto store = Open();
        ASSERT_TRUE(IsBrowserStore(store));
        StoreChange all("everything");
        for (const auto& [key, value] : values) all.Set(key, value);
        store->Commit(all);
    }
    // The record is plain ASCII: the page's UTF-16 storage keeps it as is.
    for (unsigned char c : origin_.items.at(kName)) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);

    auto reopened = Open();
    const auto all = reopened->All();
    ASSERT_EQ(all.size(), values.size());
    for (const auto& [key, value] : values) {
        ASSERT_TRUE(all.count(key)) << key;
        const StoreValue& got = all.at(key);
        // The type has to survive as well as the value: an int that came back as a float would
        // differ in index.
        ASSERT_EQ(got.index(), value.index()) << key;
        // Floats are compared by their bits because == would fail on NaN, which is unequal to
        // itself, and would let -0.0f come back as 0.0f.
        if (const float* f = std::get_if<float>(&value))
            EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(got)), std::bit_cast<std::uint32_t>(*f)) << key;
        else
            EXPECT_EQ(got, value) << key;
    }
    EXPECT_EQ(reopened->GetInt("TileStyle"), 2);
    EXPECT_EQ(log_.Lines().size(), 0u);
}

TEST_F(BrowserStoreTest, DamagedRecordIsKeptAsideWithOneLineAndTheDefaultsFollow) {
    BrowserStore::Entries good = {{"RecordScore_1", 900}, {"TileStyle", 3}, {"Name", std::string("pat")}};
    const std::string record = BrowserStore::Encode(good);
    std::string flipped = record;
    // '3' is 0x33 and flipping its low bit gives 0x32, '2'. The entry still looks well formed, so
    // parsing alone would accept it.
    flipped[flipped.size() - 2] ^= 0x01;  // TileStyle 3 reads as 2
    std::string newer = record;
    // The first " 1 " is the version in the header; the replacement has the same length, so the
    // rest of the text keeps its place.
    newer.replace(newer.find(" 1 "), 3, " 7 ");
    std::string miscounted = record;
    // The first " 3\n" ends the header: it is the count of the three entries in good, not
    // TileStyle's value further down.
    miscounted.replace(miscounted.find(" 3\n"), 3, " 2\n");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty text", ""},
        {"not a record", "{\"TileStyle\": 3}"},
        {"cut after the header", record.substr(0, record.find('\n') + 1)},
        {"cut inside an entry", record.substr(0, record.size() - 4)},
        {"a flipped bit", flipped},
        {"a later version", newer},
        {"a wrong count", miscounted},
        {"a checksum of the wrong length", "twinpath-store 1 00 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty storage and an empty log, or the counts of 1 below would add
        // up from case to case.
        origin_ = Origin{};
        log_.Clear();
        origin_.items[kName] = c.text;

        auto store = Open();
        ASSERT_TRUE(IsBrowserStore(store));
        EXPECT_EQ(LinesWith("is damaged"), 1);
        EXPECT_EQ(log_.Lines().size(), 1u);
        ASSERT_EQ(Kept().size(), 1u);
        EXPECT_EQ(origin_.items.at(Kept()[0]), c.text);
        EXPECT_EQ(store->GetInt("TileStyle", -1), -1);
        EXPECT_TRUE(store->All().empty());

        // The first change replaces the damaged record with a sound one, so the second opening
        // finds nothing to report: the counts stay at 1, from the first opening.
        store->SetInt("TileStyle", 1);
        store.reset();
        auto again = Open();
        EXPECT_EQ(again->GetInt("TileStyle"), 1);
        EXPECT_EQ(LinesWith("is damaged"), 1);
        EXPECT_EQ(Kept().size(), 1u);
    }
}

// With no room for a copy, the damaged text in storage is the last one there is. The store handed
// back therefore works in memory, and a later SetInt cannot write over it.
TEST_F(BrowserStoreTest, DamagedRecordThatCannotBeKeptIsLeftAlone) {
    origin_.items[kName] = "garbage";
    origin_.refuseWrites = StorageSlot::Status::Full;
    auto store = Open();
    EXPECT_FALSE(IsBrowserStore(store));
    EXPECT_EQ(LinesWith("could not be kept aside"), 1);
    store->SetInt("TileStyle", 2);
    EXPECT_EQ(store->GetInt("TileStyle"), 2);
    EXPECT_EQ(origin_.items.at(kName), "garbage");
    EXPECT_TRUE(Kept().empty());
}

TEST_F(BrowserStoreTest, StorageThatCannotBeReadGivesAMemoryStoreWithALine) {
    origin_.refuseReads = true;
    auto store = Open();
    EXPECT_FALSE(IsBrowserStore(store));
    EXPECT_EQ(LinesWith("cannot read"), 1);
    store->SetInt("TileStyle", 2);
    EXPECT_EQ(store->GetInt("TileStyle"), 2);
}

TEST_F(BrowserStoreTest, ChangeIsAcknowledgedOnlyOnceItIsInStorage) {
    auto store = Open();
    int acknowledged = 0;
    StoreChange win("the win of level 3");
    win.AtLeast("RecordScore_3", 700).Add("RecordAllCount", 1);
    // Runs inside Commit when the write succeeds at once. Reading through Stored() proves the
    // order: the record is in storage before the callback is called.
    win.onStored = [&] {
        ++acknowledged;
        // Already in what the next start reads.
        EXPECT_EQ(std::get<int>(Stored().at("RecordScore_3")), 700);
    };
    const int callsBefore = origin_.writeCalls;
    store->Commit(win);
    EXPECT_EQ(acknowledged, 1);
    EXPECT_EQ(origin_.writeCalls - callsBefore, 1);  // one change, one write
}

TEST_F(BrowserStoreTest, QuotaFullChangesWaitInOrderAndAreRetried) {
    auto store = Open();
    store->SetInt("Coins", 5);
    origin_.refuseWrites = StorageSlot::Status::Full;

    std::vector<std::string> acknowledged;
    // Set shows the order, since the later value wins, and Add shows that no change is lost or
    // applied twice.
    auto change = [&](const std::string& what, int value) {
        StoreChange c(what);
        c.Set("TileStyle", value).Add("Coins", 1);
        // Takes its own copy of what, because the callback can run long after this lambda has
        // returned.
        c.onStored = [&acknowledged, what] { acknowledged.push_back(what); };
        return c;
    };
    store->Commit(change("first", 1));
    store->Commit(change("second", 2));
    EXPECT_TRUE(acknowledged.empty());
    EXPECT_EQ(store->waitingChanges(), 2u);
    EXPECT_EQ(store->trouble(), StoreTrouble::Full);
    EXPECT_EQ(LinesWith("storage is full"), 1);
    // Reads see what waits, the later change on top.
    EXPECT_EQ(store->GetInt("TileStyle"), 2);
    // The stored 5 plus 1 from each of the two waiting changes; storage itself still holds 5.
    EXPECT_EQ(store->GetInt("Coins"), 7);
    EXPECT_EQ(std::get<int>(store->All().at("Coins")), 7);
    EXPECT_EQ(std::get<int>(Stored().at("Coins")), 5);

    // Still full: retries keep failing without more lines, at a slowing pace.
    int calls = origin_.writeCalls;
    store->Service();
    EXPECT_EQ(origin_.writeCalls, calls);  // not yet its time
    now_ += 0.15;
    store->Service();
    EXPECT_EQ(origin_.writeCalls, calls + 1);
    EXPECT_EQ(LinesWith("storage is full"), 1);

    origin_.refuseWrites.reset();
    // Far enough to pass the retry delay, which has grown with the failures.
    now_ += 5;
    calls = origin_.writeCalls;
    store->Service();
    EXPECT_EQ(origin_.writeCalls, calls + 1);  // both in one write
    EXPECT_EQ(acknowledged, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(store->waitingChanges(), 0u);
    EXPECT_EQ(store->trouble(), StoreTrouble::None);
    EXPECT_EQ(LinesWith("waiting changes are saved"), 1);
    EXPECT_EQ(std::get<int>(Stored().at("TileStyle")), 2);
    EXPECT_EQ(std::get<int>(Stored().at("Coins")), 7);
    EXPECT_TRUE(store->FinishWrites(1));
}

TEST_F(BrowserStoreTest, FlushTriesAtOnceAndFinishWritesNamesWhatWasLost) {
    auto store = Open();
    origin_.refuseWrites = StorageSlot::Status::Failed;
    store->Commit(StoreChange("the win of level 12").Set("RecordScore_12", 10));
    EXPECT_EQ(store->trouble(), StoreTrouble::Failing);

    // The page is being hidden: no waiting for the retry time.
    origin_.refuseWrites.reset();
    // now_ has not moved since the failed Commit, so the write has to come from Flush itself and
    // not from a retry falling due.
    store->Flush();
    EXPECT_EQ(store->waitingChanges(), 0u);
    EXPECT_EQ(std::get<int>(Stored().at("RecordScore_12")), 10);

    origin_.refuseWrites = StorageSlot::Status::Full;
    store->Commit(StoreChange("the win of level 13").Set("RecordScore_13", 20));
    // Gives up on what it cannot write: it returns false, empties the queue and names the lost
    // change in the log.
    EXPECT_FALSE(store->FinishWrites(0.5));
    EXPECT_EQ(store->waitingChanges(), 0u);
    EXPECT_EQ(LinesWith("not saved in test storage \"twinpath.store\": \"the win of level 13\""), 1);
    EXPECT_FALSE(Stored().count("RecordScore_13"));
}

TEST_F(BrowserStoreTest, AnotherTabsWritesAreMergedNotOverwritten) {
    auto tabA = Open(1);
    auto tabB = Open(2);
    tabB->SetInt("TileStyle", 1);
    EXPECT_EQ(tabB->GetInt("TileStyle"), 1);

    // A's win lands between two of B's changes.
    tabB->Commit(StoreChange("coins").Add("Coins", 1));
    tabA->Commit(StoreChange("the win").AtLeast("RecordScore_1", 500).Add("Coins", 10));
    // AtLeast keeps the larger value, so 300 leaves A's 500 standing, while the Adds sum up across
    // tabs: 1 + 10 + 1 = 12.
    tabB->Commit(StoreChange("coins").Add("Coins", 1).AtLeast("RecordScore_1", 300));

    EXPECT_EQ(std::get<int>(Stored().at("Coins")), 12);
    EXPECT_EQ(std::get<int>(Stored().at("RecordScore_1")), 500);
    EXPECT_EQ(std::get<int>(Stored().at("TileStyle")), 1);
    // Each tab reads the other's writes.
    EXPECT_EQ(tabA->GetInt("Coins"), 12);
    EXPECT_EQ(tabB->GetInt("RecordScore_1"), 500);
    // Replaces the whole record, so Coins and RecordScore_1 are gone from storage from here on.
    WriteElsewhere(origin_, kName, BrowserStore::Encode({{"TileStyle", 4}}));
    EXPECT_EQ(tabB->GetInt("TileStyle"), 4);

    // A change waiting on a full quota merges onto what the other tab
    // stored meanwhile.
    origin_.refuseWrites = StorageSlot::Status::Full;
    tabB->Commit(StoreChange("coins").Add("Coins", 1));
    // Lifted before A writes, while B's change stays queued until B's Service() below.
    origin_.refuseWrites.reset();
    tabA->SetInt("Music", 0);
    now_ += 5;
    tabB->Service();
    const auto stored = Stored();
    // The waiting change is kept as "add 1", not as a finished total. The record B merges onto has
    // no Coins, so the result is 0 + 1 = 1, not 12 + 1 = 13.
    EXPECT_EQ(std::get<int>(stored.at("Coins")), 1);
    EXPECT_EQ(std::get<int>(stored.at("Music")), 0);
    EXPECT_EQ(std::get<int>(stored.at("TileStyle")), 4);
}

TEST_F(BrowserStoreTest, RecordDamagedByAnotherTabIsKeptBeforeTheNextChange) {
    auto store = Open();
    store->SetInt("TileStyle", 2);
    WriteElsewhere(origin_, kName, "twinpath-store 1 broken");
    store->SetInt("Music", 1);
    ASSERT_EQ(Kept().size(), 1u);
    EXPECT_EQ(origin_.items.at(Kept()[0]), "twinpath-store 1 broken");
    EXPECT_EQ(LinesWith("is damaged"), 1);
    // TileStyle is gone although this store wrote it: after the damage the change is applied to an
    // empty record, not to values remembered from before. The old text survives in the kept copy.
    EXPECT_EQ(Stored(), (BrowserStore::Entries{{"Music", 1}}));
}

TEST_F(BrowserStoreTest, ClosedStoreReadsDefaultsAndDropsChangesWithALine) {
    auto store = Open();
    store->SetInt("TileStyle", 2);
    store->Close();
    EXPECT_EQ(store->GetInt("TileStyle", -1), -1);
    store->SetInt("TileStyle", 3);
    EXPECT_EQ(LinesWith("store was closed"), 1);
    // Close stops the store, not the record: the 2 written before it stays, and the 3 set after it
    // is dropped.
    EXPECT_EQ(std::get<int>(Stored().at("TileStyle")), 2);
    EXPECT_FALSE(store->FinishWrites(0));
}

}  // namespace
}  // namespace twinpath
