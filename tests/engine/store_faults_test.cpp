// The store under the faults phones deal out: a kill at any write or sync,
// a full disk, a read-only file, another program's lock, a second instance.
// Faults come from an SQLite VFS of the tests' own, so every case runs here,
// without root.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/SqliteStore.h"
#include "state/TopTenTable.h"
#include "tests/support/FaultyVfs.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;
namespace vfs = faulty_vfs;

// A change shaped like a win of the difficulty mode: best score, best time
// with its count, the count of all wins and the top-ten table, which moves
// every entry below the new one.
StoreChange Win(int score, float seconds, const std::string& date) {
    StoreChange win("the win");
    win.AtLeast("RecordScore_1", score);
    win.Then([seconds](StoreView& v) {
        const float best = v.GetFloat("RecordTime_1");
        if (best >= 5.0f && !(seconds < best)) return;
        v.SetFloat("RecordTime_1", seconds);
        v.SetInt("RecordCount_1", v.GetInt("RecordCount_1") + 1);
    });
    win.Add("RecordAllCount", 1);
    win.Then([seconds, date](StoreView& v) { TopTenTable::Insert(v, 1, seconds, date); });
    return win;
}

// The entries a win writes, as the next start reads them.
std::map<std::string, StoreValue> Records(KeyValueStore& store) {
    std::map<std::string, StoreValue> records;
    for (const auto& [key, value] : store.All())
        if (key.rfind("Record", 0) == 0) records[key] = value;
    return records;
}

class StoreFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "store_faults_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "settings.db";
        log_.SetQuiet(true);
        vfs::Install();
    }
    void TearDown() override {
        vfs::Install();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<KeyValueStore> Open(Log& log) {
        return SqliteStore::Open(path_.string(), log, {vfs::Name, [this] { return now_; }});
    }
    std::unique_ptr<KeyValueStore> Open() { return Open(log_); }
    static SqliteStore& Sql(std::unique_ptr<KeyValueStore>& store) { return dynamic_cast<SqliteStore&>(*store); }

    // Some wins already stored, so the table has entries to move.
    void StoreEarlierWins() {
        auto store = Open();
        for (int i = 0; i < 4; ++i) store->Commit(Win(100 + i, 20.0f + 10 * i, "2026-01-0" + std::to_string(i + 1)));
    }

    // A raw connection of another program.
    sqlite3* OtherProgram() {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        return db;
    }

    fs::path dir_;
    fs::path path_;
    Log log_;
    double now_ = 100;
};

// The child commits a win with the process killed at the chosen write or
// sync; the store it leaves must hold the win whole or not at all, and a
// table whose entries each keep their own date.
TEST_F(StoreFaultsTest, AKillAtAnyWriteOrSyncLeavesTheWinWholeOrAbsent) {
    StoreEarlierWins();
    std::map<std::string, StoreValue> before, after;
    long writes = 0, syncs = 0;
    {
        auto store = Open();
        before = Records(*store);
        vfs::Install();
        store->Commit(Win(500, 25.0f, "2026-02-02"));
        writes = vfs::Writes();
        syncs = vfs::Syncs();
        after = Records(*store);
    }
    ASSERT_NE(before, after);
    ASSERT_GT(syncs, 0);
    // Back to the state before the win for every kill.
    {
        auto store = Open();
        for (const auto& [key, value] : after) {
            auto old = before.find(key);
            if (old == before.end()) continue;
            store->Commit(StoreChange().Set(key, old->second));
        }
        store->Flush();
    }
    const std::string pristine = dir_ / "pristine.db";
    fs::copy_file(path_, pristine);

    struct Kill {
        const char* what;
        long count;
        bool atSync;
    };
    for (const Kill& kind : {Kill{"write", writes, false}, Kill{"sync", syncs, true}}) {
        for (long n = 1; n <= kind.count; ++n) {
            SCOPED_TRACE(std::string("kill at ") + kind.what + " " + std::to_string(n));
            for (const char* side : {"-wal", "-shm"}) fs::remove(path_.string() + side);
            fs::copy_file(pristine, path_, fs::copy_options::overwrite_existing);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                Log quiet;
                quiet.SetQuiet(true);
                auto store = Open(quiet);
                vfs::Faults faults;
                (kind.atSync ? faults.killAtSync : faults.killAtWrite) = n;
                vfs::Install(faults);
                store->Commit(Win(500, 25.0f, "2026-02-02"));
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the kill did not happen";
            Log log;
            log.SetQuiet(true);
            auto store = SqliteStore::Open(path_.string(), log);
            const auto seen = Records(*store);
            EXPECT_TRUE(seen == before || seen == after);
            EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        }
    }
}

TEST_F(StoreFaultsTest, AFullDiskKeepsChangesWaitingInOrderUntilThereIsSpace) {
    auto store = Open();
    store->SetInt("SelStyle", 2);
    std::vector<std::string> stored;
    vfs::Install({.failAtWrite = 1, .failCode = SQLITE_FULL, .failOnward = true});

    StoreChange first = Win(300, 40.0f, "2026-03-01");
    first.onStored = [&] { stored.push_back("first"); };
    store->Commit(first);
    StoreChange second = StoreChange("style").Set("SelStyle", 4);
    second.onStored = [&] { stored.push_back("second"); };
    store->Commit(second);

    // Not on disk, and not said to be; yet the game reads what it did.
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(store->waitingChanges(), 2u);
    EXPECT_EQ(store->trouble(), StoreTrouble::Full);
    EXPECT_EQ(store->GetInt("RecordScore_1"), 300);
    EXPECT_EQ(store->GetInt("SelStyle"), 4);
    EXPECT_EQ(std::get<int>(store->All().at("RecordAllCount")), 1);

    // Tries while the disk stays full change nothing and say it once.
    for (int i = 0; i < 20; ++i) {
        now_ += 1;
        store->Service();
    }
    EXPECT_TRUE(stored.empty());
    int lines = 0;
    for (const auto& line : log_.Lines()) lines += line.find("full") != std::string::npos;
    EXPECT_EQ(lines, 1);

    vfs::Install();
    now_ += 5;
    store->Service();
    EXPECT_EQ(stored, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(store->waitingChanges(), 0u);
    EXPECT_EQ(store->trouble(), StoreTrouble::None);
    EXPECT_TRUE(store->FinishWrites(0));

    Log log;
    auto reopened = SqliteStore::Open(path_.string(), log);
    EXPECT_EQ(reopened->GetInt("RecordScore_1"), 300);
    EXPECT_EQ(reopened->GetInt("RecordAllCount"), 1);
    EXPECT_EQ(reopened->GetInt("SelStyle"), 4);
}

// A change made from another's acknowledgement, while more of them wait,
// is one more change to store, not a fault of the disk.
TEST_F(StoreFaultsTest, AChangeCommittedWhenAWaitingOneIsStoredIsStoredToo) {
    auto store = Open();
    vfs::Install({.failAtWrite = 1, .failCode = SQLITE_FULL, .failOnward = true});
    std::vector<std::string> stored;
    StoreChange first = StoreChange("first").Set("SelStyle", 1);
    first.onStored = [&] {
        stored.push_back("first");
        StoreChange after = StoreChange("after").Set("SelLevel", 7);
        after.onStored = [&] { stored.push_back("after"); };
        store->Commit(std::move(after));
    };
    store->Commit(std::move(first));
    StoreChange second = StoreChange("second").Set("SelStyle", 2);
    second.onStored = [&] { stored.push_back("second"); };
    store->Commit(std::move(second));
    ASSERT_EQ(store->waitingChanges(), 2u);
    const std::size_t linesBefore = log_.Lines().size();

    vfs::Install();
    now_ += 5;
    store->Service();
    // The new change is stored at once, so it may be told before "second".
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{"after", "first", "second"}));
    EXPECT_EQ(store->waitingChanges(), 0u);
    EXPECT_EQ(store->trouble(), StoreTrouble::None);
    for (std::size_t i = linesBefore; i < log_.Lines().size(); ++i)
        EXPECT_EQ(log_.Lines()[i].find("to be saved"), std::string::npos) << log_.Lines()[i];

    Log log;
    auto reopened = SqliteStore::Open(path_.string(), log);
    EXPECT_EQ(reopened->GetInt("SelStyle"), 2);
    EXPECT_EQ(reopened->GetInt("SelLevel"), 7);
}

TEST_F(StoreFaultsTest, AReadOnlyFileShowsItsProgressAndChangesWait) {
    StoreEarlierWins();
    vfs::Install({.readOnly = true});
    auto store = Open();
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    EXPECT_TRUE(Sql(store).readOnly());
    EXPECT_EQ(store->GetInt("RecordAllCount"), 4);
    EXPECT_EQ(store->GetString("RecordDate1_0"), "2026-01-01");
    EXPECT_EQ(store->trouble(), StoreTrouble::ReadOnly);

    bool stored = false;
    StoreChange win = Win(900, 11.0f, "2026-04-01");
    win.onStored = [&] { stored = true; };
    store->Commit(win);
    EXPECT_FALSE(stored);
    EXPECT_EQ(store->GetInt("RecordAllCount"), 5);
    EXPECT_EQ(store->GetFloat("RecordTime1_0"), 11.0f);

    // The folder can be written again: the next try opens it for writing.
    vfs::Install();
    now_ += 5;
    store->Service();
    EXPECT_TRUE(stored);
    EXPECT_FALSE(Sql(store).readOnly());
    EXPECT_EQ(store->trouble(), StoreTrouble::None);
}

TEST_F(StoreFaultsTest, WhatCannotBeSavedByTheEndIsNamedAndReported) {
    StoreEarlierWins();
    vfs::Install({.readOnly = true});
    auto store = Open();
    store->Commit(Win(900, 11.0f, "2026-04-01"));
    log_.Clear();
    EXPECT_FALSE(store->FinishWrites(0.05));
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_NE(log_.Lines()[0].find("not saved"), std::string::npos);
    EXPECT_NE(log_.Lines()[0].find("the win"), std::string::npos);
    // Asked again (the app's end after the system's), the answer stands
    // without a second line.
    EXPECT_FALSE(store->FinishWrites(0.05));
    EXPECT_EQ(log_.Lines().size(), 1u);
}

// Another program holds a write transaction: the change waits rather than
// holding up the frame, the player hears of it only when it lasts, and once
// the lock goes the change is merged with what that program wrote.
TEST_F(StoreFaultsTest, ALockedStoreMergesTheChangeOnceFree) {
    StoreEarlierWins();
    auto store = Open();
    EXPECT_EQ(store->GetInt("RecordScore_1"), 103);
    sqlite3* other = OtherProgram();
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    bool stored = false;
    StoreChange win = Win(150, 12.0f, "2026-05-01");
    win.onStored = [&] { stored = true; };
    store->Commit(win);
    EXPECT_FALSE(stored);
    EXPECT_EQ(store->waitingChanges(), 1u);
    EXPECT_EQ(store->trouble(), StoreTrouble::None) << "a moment's lock is not worth telling";
    now_ += SqliteStore::kLockNoticeSeconds + 1;
    store->Service();
    EXPECT_EQ(store->trouble(), StoreTrouble::Locked);

    // Meanwhile the other program records a better score and a win of its own.
    ASSERT_EQ(sqlite3_exec(other,
                           "UPDATE kv SET value = 700 WHERE key = 'RecordScore_1';"
                           "UPDATE kv SET value = value + 1 WHERE key = 'RecordAllCount'; COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    now_ += 5;
    store->Service();
    EXPECT_TRUE(stored);
    EXPECT_EQ(store->trouble(), StoreTrouble::None);
    EXPECT_EQ(store->GetInt("RecordScore_1"), 700);
    EXPECT_EQ(store->GetInt("RecordAllCount"), 6);
    EXPECT_EQ(store->GetFloat("RecordTime1_0"), 12.0f);
}

// Two instances of the game on one folder, each holding what it read when
// its game started: every win of both is kept.
TEST_F(StoreFaultsTest, TwoInstancesKeepEachOthersWins) {
    auto a = Open();
    Log otherLog;
    otherLog.SetQuiet(true);
    auto b = SqliteStore::Open(path_.string(), otherLog);
    for (int round = 0; round < 5; ++round) {
        a->Commit(Win(200 + round, 30.0f + round, "a" + std::to_string(round)));
        b->Commit(Win(100 + round, 50.0f - round, "b" + std::to_string(round)));
    }
    for (KeyValueStore* store : {a.get(), b.get()}) {
        EXPECT_EQ(store->GetInt("RecordAllCount"), 10);
        EXPECT_EQ(store->GetInt("RecordScore_1"), 204);
        const auto times = TopTenTable::ReadTimes(*store, 1);
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
        EXPECT_EQ(times[0], 30.0f);
        EXPECT_EQ(times[9], 50.0f);
        EXPECT_EQ(store->GetString("RecordDate1_9"), "b0");
    }
}

}  // namespace
}  // namespace twinpath
