// The store moves once from the folder earlier versions used (nested twice)
// to the platform's folder for the game, with its write-ahead log, and no
// value is lost on the way.

#include "app/DataFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/Log.h"
#include "engine/SqliteStore.h"
#include "tests/support/Unprivileged.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        newDir = fs::path(::testing::TempDir()) / ("twinpath_data_" + std::to_string(::getpid()));
        oldDir = newDir / "TwinPath";
        fs::remove_all(newDir);
        fs::create_directories(oldDir);
        log.SetQuiet(true);
    }
    void TearDown() override { fs::remove_all(newDir); }

    // Copies the store files of `from` aside while a connection still holds
    // changes in the write-ahead log, as a crash or a signal would leave them.
    void WriteStoreWithItsChangesInTheLog(const fs::path& dir, int value) {
        auto store = SqliteStore::Open((dir / StoreFileName).string(), log);
        store->SetInt("SelStyle", value);
        const fs::path snapshot = dir / "snapshot";
        fs::create_directories(snapshot);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path file = dir / (std::string(StoreFileName) + suffix);
            if (fs::exists(file)) fs::copy_file(file, snapshot / file.filename());
        }
        store.reset();  // checkpoints and removes the log
        for (const auto& entry : fs::directory_iterator(snapshot))
            fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
        fs::remove_all(snapshot);
    }

    int StoredStyle(const fs::path& dir) {
        auto store = SqliteStore::Open((dir / StoreFileName).string(), log);
        return store->GetInt("SelStyle");
    }

    fs::path newDir, oldDir;
    Log log;
};

TEST_F(DataFolderTest, TheOldStoreMovesOverWithItsLogOnce) {
    WriteStoreWithItsChangesInTheLog(oldDir, 4);
    ASSERT_TRUE(fs::exists(oldDir / "settings.db-wal")) << "the fixture must leave changes in the log";
    std::ofstream(oldDir / "ads.cfg") << "LoadDelay = 0.2\n";

    MoveOldStore(oldDir.string(), newDir.string(), log);
    EXPECT_FALSE(fs::exists(oldDir)) << "the emptied old folder stays behind";
    EXPECT_TRUE(fs::exists(newDir / "ads.cfg"));
    EXPECT_EQ(StoredStyle(newDir), 4);
    EXPECT_FALSE(log.Contains("damaged"));

    // Once only: a store made later in the old place is not moved over the new one.
    fs::create_directories(oldDir);
    WriteStoreWithItsChangesInTheLog(oldDir, 1);
    MoveOldStore(oldDir.string(), newDir.string(), log);
    EXPECT_EQ(StoredStyle(newDir), 4);
    EXPECT_TRUE(fs::exists(oldDir / "settings.db"));
}

TEST_F(DataFolderTest, AMoveCutShortIsFinishedByTheNextStart) {
    WriteStoreWithItsChangesInTheLog(oldDir, 2);
    // The log went first, then the run stopped.
    fs::rename(oldDir / "settings.db-wal", newDir / "settings.db-wal");
    MoveOldStore(oldDir.string(), newDir.string(), log);
    EXPECT_EQ(StoredStyle(newDir), 2);
}

TEST_F(DataFolderTest, NoOldStoreMovesNothing) {
    std::ofstream(oldDir / "notes.txt") << "mine";
    MoveOldStore(oldDir.string(), newDir.string(), log);
    EXPECT_TRUE(fs::exists(oldDir / "notes.txt"));
    EXPECT_FALSE(fs::exists(newDir / "settings.db"));
}

// A folder the game may not write is refused, unless a store lies there to
// be read: then the run shows that progress, read-only.
TEST_F(DataFolderTest, AFolderThatCannotBeWrittenIsUsedOnlyToReadItsStore) {
    const fs::path empty = newDir / "empty", kept = newDir / "kept";
    fs::create_directories(empty);
    fs::create_directories(kept);
    {
        auto store = SqliteStore::Open((kept / StoreFileName).string(), log);
        store->SetInt("RunMaxLevelL0", 7);
    }
    for (const fs::path& dir : {newDir, empty, kept})
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(kept / StoreFileName, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_TRUE(AsUnprivileged([&] { return WhyNoDataFolder(empty.string()).find("cannot write in it") == 0; }));
    EXPECT_TRUE(AsUnprivileged([&] {
        if (!WhyNoDataFolder(kept.string()).empty()) return false;
        Log quiet;
        quiet.SetQuiet(true);
        auto store = SqliteStore::Open((kept / StoreFileName).string(), quiet);
        auto* file = dynamic_cast<SqliteStore*>(store.get());
        return file && file->readOnly() && store->GetInt("RunMaxLevelL0") == 7;
    }));
}

}  // namespace
}  // namespace twinpath
