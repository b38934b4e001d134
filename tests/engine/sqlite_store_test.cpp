/*
 * Runs the SQLite-backed key-value store against real files in a temporary folder and checks what
 * a player's saved settings go through: exact round trips, wrong types, damaged files, unusable
 * paths and a killed process. The fixture owns the folder, the store path and a quiet log; a test
 * closes one store and opens another on the same path to stand for a restart. Damaged files are
 * built by editing raw bytes or by running SQL on a separate connection, then opened through the
 * store, after which the folder and the log show what happened. The order matters there: writers
 * must be closed before bytes are edited, and the original must be read before the store opens it.
 */
#include "engine/SqliteStore.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace twinpath {
namespace {

namespace fs = std::filesystem;

// Compares file contents without dumping kilobytes of binary on failure.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "contents differ (" << actual.size() << " bytes, expected "
                                         << expected.size() << ")";
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // Truncation matters because several tests write over a longer file that is already there;
    // without it the old tail would stay behind the new bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RandomBytes(std::size_t n, unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, so a damage case gets the same
    // bytes on each run and a failure can be repeated. The cast keeps the low 8 bits of each
    // number.
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// Runs SQL through a connection of its own, as another program editing the
// file would.
void RawExec(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // ASSERT_EQ returns from the function when it fails, so the message is copied and both the
    // error buffer and the connection are released before the result is checked.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Open can also hand back a MemoryStore, which would satisfy most reads and writes within one
// session. Tests about the file check the type first so that they don't pass on the fallback.
bool IsSqlite(const std::unique_ptr<KeyValueStore>& store) {
    return dynamic_cast<SqliteStore*>(store.get()) != nullptr;
}

// Comparing floats with == would accept 0.0f for -0.0f and reject a NaN that came back intact;
// comparing the bit patterns avoids both.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "sqlite_store_XXXXXX";
        // mkdtemp writes the unique name over the trailing X characters, so it needs a writable
        // buffer, and pattern holds the real folder name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // A folder that does not exist yet, so every test also covers creating it.
        path_ = dir_ / "saves" / "store.db";
        log_.SetQuiet(true);
    }
    void TearDown() override {
        // The error_code overload doesn't throw, so a failed cleanup can't turn a passing test
        // into a failing one.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Opens a new store on the shared path each time, with its messages going to log_. Tests let
    // the previous store go out of scope first when they want to see what a later session would
    // read.
    std::unique_ptr<KeyValueStore> Open() { return SqliteStore::Open(path_.string(), log_); }

    // "store.db.damaged-YYYYMMDD-HHMMSS", an optional "-N", then `suffix`.
    static bool IsAsideName(const std::string& name, const std::string& suffix) {
        const std::string head = "store.db.damaged-";
        // The 15 is the length of the time stamp: 8 digits, a dash and 6 digits. Checking the
        // length here keeps the compare and substr below within the name.
        if (name.rfind(head, 0) != 0 || name.size() < head.size() + 15 + suffix.size()) return false;
        if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
        const std::string stamp = name.substr(head.size(), name.size() - head.size() - suffix.size());
        // Tells whether n characters starting at from are all decimal digits; a range past the end
        // of the stamp counts as a mismatch rather than being read.
        auto digits = [&](std::size_t from, std::size_t n) {
            if (from + n > stamp.size()) return false;
            for (std::size_t i = from; i < from + n; ++i)
                if (stamp[i] < '0' || stamp[i] > '9') return false;
            return true;
        };
        if (!digits(0, 8) || stamp[8] != '-' || !digits(9, 6)) return false;
        if (stamp.size() == 15) return true;
        // A longer stamp must end in a dash and at least one digit: "20260102-030405-2" has 17
        // characters, so one digit is checked at index 16. With an empty suffix
        // "20260102-030405-wal" fails here, as "wal" isn't a number.
        return stamp[15] == '-' && stamp.size() > 16 && digits(16, stamp.size() - 16);
    }

    // Files beside the store named as moved-aside copies.
    std::vector<fs::path> AsideFiles(const std::string& suffix = "") const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(path_.parent_path()))
            if (IsAsideName(entry.path().filename().string(), suffix)) found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
    fs::path path_;
    Log log_;
};

TEST_F(SqliteStoreTest, ValuesRoundTripExactlyAndSurviveReopen) {
    const float nanWithPayload = std::bit_cast<float>(0x7fc12345u);
    // The embedded NUL needs the explicit length: 6 + 1 + 5 = 12 characters. Without it the string
    // would end at "before" and the case would test nothing special.
    const std::vector<std::pair<std::string, KeyValueStore::Value>> cases = {
        {"int zero", 0},
        {"int min", INT_MIN},
        {"int max", INT_MAX},
        {"int minus one", -1},
        {"float tenth", 0.1f},
        {"float negative zero", -0.0f},
        {"float smallest denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float lowest", std::numeric_limits<float>::lowest()},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float nan", nanWithPayload},
        {"string empty", std::string()},
        {"string unicode", std::string("Grüße, 牌, 🀄")},
        {"string quotes", std::string("it's \"quoted\"'); DROP TABLE kv; --")},
        {"string with nul", std::string("before\0after", 12)},
        {"string long", std::string(1 << 20, 'x')},
    };

    // Run once on the store that wrote the values and once on a reopened one, so a value that is
    // right only in the live session is caught by the second pass.
    auto check = [&](KeyValueStore& store) {
        for (const auto& [key, value] : cases) {
            SCOPED_TRACE(key);
            if (const int* i = std::get_if<int>(&value)) {
                // The defaults here and below (12345, 9.0f, "?") don't occur among the cases, so a
                // read that fell back to its default can't pass for a stored value.
                EXPECT_EQ(store.GetInt(key, 12345), *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                EXPECT_EQ(Bits(store.GetFloat(key, 9.0f)), Bits(*f));
            } else {
                EXPECT_EQ(store.GetString(key, "?"), std::get<std::string>(value));
            }
        }
        auto all = store.All();
        ASSERT_EQ(all.size(), cases.size());
        for (const auto& [key, value] : cases) {
            SCOPED_TRACE(key);
            // Must come before all[key], since operator[] on a missing key would insert an empty
            // entry and hide the loss.
            ASSERT_TRUE(all.count(key));
            // The index tells which type the variant holds. It is asserted because std::get<float>
            // below throws if the type is another one.
            ASSERT_EQ(all[key].index(), value.index());
            if (const float* f = std::get_if<float>(&value))
                EXPECT_EQ(Bits(std::get<float>(all[key])), Bits(*f));
            else
                EXPECT_EQ(all[key], value);
        }
    };

    {
        // The inner block closes this store before the second one opens, so the second check reads
        // from the file and not alongside a live writer.
        auto store = Open();
        ASSERT_TRUE(IsSqlite(store));
        for (const auto& [key, value] : cases) {
            if (const int* i = std::get_if<int>(&value)) store->SetInt(key, *i);
            if (const float* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
            if (const std::string* s = std::get_if<std::string>(&value)) store->SetString(key, *s);
        }
        check(*store);
    }
    EXPECT_TRUE(fs::exists(path_));
    auto reopened = Open();
    ASSERT_TRUE(IsSqlite(reopened));
    check(*reopened);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SqliteStoreTest, MissingKeysGiveDefaults) {
    auto store = Open();
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", 42), 42);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_TRUE(store->All().empty());
}

// Types are matched, not converted: 7.0f read as an int gives 0 rather than 7, and the string "7"
// read as an int gives the caller's -3.
TEST_F(SqliteStoreTest, ReadingAnotherTypeGivesDefault) {
    auto store = Open();
    store->SetInt("i", 7);
    store->SetFloat("f", 7.0f);
    store->SetString("s", "7");

    EXPECT_EQ(store->GetInt("f"), 0);
    EXPECT_EQ(store->GetInt("s", -3), -3);
    EXPECT_EQ(store->GetFloat("i"), 0.0f);
    EXPECT_EQ(store->GetFloat("s", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("i"), "");
    EXPECT_EQ(store->GetString("f", "def"), "def");
}

TEST_F(SqliteStoreTest, OverwriteReplacesValueAndType) {
    {
        auto store = Open();
        store->SetInt("k", 1);
        store->SetInt("k", 2);
        EXPECT_EQ(store->GetInt("k"), 2);
        store->SetString("k", "now a string");
        EXPECT_EQ(store->GetInt("k", -1), -1);
        EXPECT_EQ(store->GetString("k"), "now a string");
        // The last write changes the type once more just before closing, so the reopened store
        // must show one float row and no trace of the int or the string.
        store->SetFloat("k", 0.25f);
    }
    auto store = Open();
    EXPECT_EQ(store->GetFloat("k"), 0.25f);
    EXPECT_EQ(store->GetString("k", "gone"), "gone");
    auto all = store->All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all["k"], KeyValueStore::Value(0.25f));
}

TEST_F(SqliteStoreTest, AwkwardKeysStayDistinct) {
    // Some keys are there for their neighbours: "nul" catches a key cut at its NUL byte, and
    // "Case" with "case" catches matching that ignores case. The NUL key needs its explicit length
    // of 10 to keep "inside".
    const std::vector<std::string> keys = {
        "",
        "it's",
        "\"double\"",
        "'); DROP TABLE kv; --",
        "?1",
        "%_*",
        "ключ",
        "牌の山",
        "🀄🀅",
        "line\nbreak",
        std::string("nul\0inside", 10),
        "nul",
        "Case",
        "case",
        std::string(5000, 'k'),
    };
    {
        auto store = Open();
        // Each key gets its own number, so two keys that were merged would show up as a wrong
        // value for the earlier one as well as a short count from All.
        for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 100);
    }
    auto store = Open();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100);
    }
    EXPECT_EQ(store->All().size(), keys.size());
}

// Rows written by hand with a value that does not fit their type.
TEST_F(SqliteStoreTest, MalformedRowsReadAsDefault) {
    // The temporary store is destroyed at the end of this statement, so it has created the table
    // and closed the file before the raw connection writes to it.
    Open()->SetInt("good", 5);
    // 1099511627776 is 2 to the 40th, beyond a 32-bit int. The 1.5 looks like a sensible float,
    // yet a real in a float row must be refused too.
    RawExec(path_,
            "INSERT INTO kv VALUES ('text as int', 'int', 'hello');"
            "INSERT INTO kv VALUES ('too big', 'int', 1099511627776);"
            "INSERT INTO kv VALUES ('bad float', 'float', -1);"
            "INSERT INTO kv VALUES ('real as float', 'float', 1.5);"
            "INSERT INTO kv VALUES ('int as string', 'string', 12);");
    auto store = Open();
    EXPECT_EQ(store->GetInt("text as int", 3), 3);
    EXPECT_EQ(store->GetInt("too big", 3), 3);
    EXPECT_EQ(store->GetFloat("bad float", 2.0f), 2.0f);
    EXPECT_EQ(store->GetFloat("real as float", 2.0f), 2.0f);
    EXPECT_EQ(store->GetString("int as string", "d"), "d");
    auto all = store->All();
    // All leaves the malformed rows out altogether instead of listing them with a default, so just
    // the good row remains.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all["good"], KeyValueStore::Value(5));
}

TEST_F(SqliteStoreTest, ErrorsAfterOpeningAreLoggedAndBounded) {
    auto store = Open();
    ASSERT_TRUE(IsSqlite(store));
    store->SetInt("a", 1);
    // Takes the table away under the open store, so from here on both its reads and its writes
    // fail in SQLite.
    RawExec(path_, "DROP TABLE kv");

    EXPECT_EQ(store->GetInt("a", 5), 5);
    store->SetInt("b", 2);
    // The failed set isn't kept in memory either, so the caller's default comes back.
    EXPECT_EQ(store->GetInt("b", 7), 7);
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(log_.Contains("could not read \"a\""));
    EXPECT_TRUE(log_.Contains("could not save \"b\""));

    for (int i = 0; i < 500; ++i) store->SetString("spam", "x");
    // 500 failing sets in a row must leave fewer than 50 lines in total, so a lasting fault can't
    // flood the log.
    EXPECT_LT(log_.Lines().size(), 50u);
}

TEST_F(SqliteStoreTest, UnusableLocationFallsBackToMemory) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> prepare;
        fs::path relative;
    };
    const Case cases[] = {
        {"parent is a file", [](const fs::path& d) { WriteBytes(d / "blocker", "x"); }, "blocker/store.db"},
        {"path is a folder", [](const fs::path& d) { fs::create_directories(d / "store.db" / "inner"); }, "store.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = dir_ / c.name;
        fs::create_directories(dir);
        c.prepare(dir);
        const fs::path path = dir / c.relative;
        // A log per case, so that the exact count of one line below isn't disturbed by the other
        // case.
        Log log;
        log.SetQuiet(true);
        auto store = SqliteStore::Open(path.string(), log);
        ASSERT_NE(store, nullptr);
        EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("\"" + path.string() + "\""));
        store->SetInt("k", 3);
        // The fallback must still work as a store for the session, even though nothing reaches the
        // disk.
        EXPECT_EQ(store->GetInt("k"), 3);
    }
    // Something that is merely not openable is not damage: leave it alone.
    EXPECT_TRUE(fs::is_directory(dir_ / "path is a folder" / "store.db" / "inner"));
}

// A real store file with enough rows to span many pages.
void WriteRealStore(const fs::path& path) {
    Log log;
    log.SetQuiet(true);
    auto store = SqliteStore::Open(path.string(), log);
    // 2000 values of 200 bytes make about 400,000 bytes, or close to 100 pages of 4096. The store
    // closes when the function returns, before callers cut or edit the file.
    for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
}

// One way to spoil the file at the given path. The folder already exists when damage runs, and it
// must leave a non-empty file with no connection open on it.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
};

// GoogleTest finds this by its name and argument type and shows the case name in messages, instead
// of a dump of the struct's bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, MovesFileAsideAndStartsEmpty) {
    fs::create_directories(path_.parent_path());
    GetParam().damage(path_);
    // Read after the damage and before the store opens, as this is the copy that the moved-aside
    // file must match byte for byte.
    const std::string original = ReadAll(path_);
    ASSERT_FALSE(original.empty());

    {
        auto store = Open();
        ASSERT_TRUE(IsSqlite(store));
        EXPECT_TRUE(store->All().empty());
        store->SetString("after", "recovered");
        EXPECT_EQ(store->GetString("after"), "recovered");
    }

    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(SameBytes(ReadAll(aside[0]), original));
    ASSERT_EQ(log_.Lines().size(), 1u);
    const std::string& line = log_.Lines()[0];
    EXPECT_NE(line.find("damaged"), std::string::npos) << line;
    EXPECT_NE(line.find("\"" + path_.string() + "\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"" + aside[0].string() + "\""), std::string::npos) << line;

    // Clearing the log makes the second open prove itself: the replacement file must load with its
    // one key, without a message or a second aside copy.
    log_.Clear();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetString("after"), "recovered");
    EXPECT_EQ(reopened->All().size(), 1u);
    EXPECT_TRUE(log_.Lines().empty());
    EXPECT_EQ(AsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"RandomBytes", [](const fs::path& p) { WriteBytes(p, RandomBytes(8192, 1)); }},
        DamageCase{"TextFile", [](const fs::path& p) { WriteBytes(p, "volume = 7\nfullscreen = yes\n"); }},
        DamageCase{"HeaderThenGarbage",
                   [](const fs::path& p) { WriteBytes(p, std::string("SQLite format 3", 16) + RandomBytes(8192, 2)); }},
        DamageCase{"TruncatedDatabase",
                   [](const fs::path& p) {
                       WriteRealStore(p);
                       fs::resize_file(p, fs::file_size(p) / 2);
                   }},
        DamageCase{"OverwrittenPages",
                   [](const fs::path& p) {
                       WriteRealStore(p);
                       std::string bytes = ReadAll(p);
                       // Overwrites bytes 12288 to 28671, which are pages 4 to 7 at 4096 bytes a
                       // page. The header and the first page stay intact, so the damage isn't
                       // visible from the start of the file.
                       bytes.replace(3 * 4096, 4 * 4096, RandomBytes(4 * 4096, 3));
                       WriteBytes(p, bytes);
                   }},
        // SQLite calls this a plain error, not damage, yet no later session could read it either.
        DamageCase{"SchemaFormatFromTheFuture",
                   [](const fs::path& p) {
                       WriteRealStore(p);
                       std::string bytes = ReadAll(p);
                       // These four header bytes hold the schema format as a big-endian number,
                       // here 9. The explicit length keeps the leading zero bytes.
                       bytes.replace(44, 4, std::string("\0\0\0\x09", 4));
                       WriteBytes(p, bytes);
                   }},
        // A quick check passes this file, but lookups miss the moved key and a
        // write of it lands in a second row that later reads never see.
        DamageCase{"KeysOutOfOrder",
                   [](const fs::path& p) {
                       RawExec(p,
                               "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)"
                               " WITHOUT ROWID; INSERT INTO kv VALUES ('Apple', 'int', 1), ('Mango', 'int', 2),"
                               " ('Zebra', 'int', 3);");
                       std::string bytes = ReadAll(p);
                       const auto at = bytes.find("Apple");
                       ASSERT_NE(at, std::string::npos);
                       // "zpple" now sorts after "Zebra" but still sits first. The key's length is
                       // unchanged, so the records remain well formed and only their order is
                       // wrong.
                       bytes[at] = 'z';
                       WriteBytes(p, bytes);
                   }},
        // A schema record that claims more bytes than SQLite will allocate:
        // every read fails with "out of memory".
        DamageCase{"SchemaClaimsHugeRecord",
                   [](const fs::path& p) {
                       const std::string hex =
                           "53514c69746520666f726d61742033000200010100402020737472ffffffffff"
                           "ffffffff54204f54042317000000000302002e63010d000000204f5404696eff"
                           "54ff54204f00000000000302002e63010d000000204f5404696eff54204f0002"
                           "002e63010d000000204f04696e204f";
                       std::string bytes;
                       for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                           bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
                       WriteBytes(p, bytes);
                   }},
        // The write format byte of the header: SQLite opens the file read-only.
        DamageCase{"WriteFormatFromTheFuture",
                   [](const fs::path& p) {
                       WriteRealStore(p);
                       std::string bytes = ReadAll(p);
                       bytes[18] = 0x13;
                       WriteBytes(p, bytes);
                   }},
        DamageCase{"TableWithWrongColumns",
                   [](const fs::path& p) { RawExec(p, "CREATE TABLE kv (a, b); INSERT INTO kv VALUES (1, 2);"); }},
        DamageCase{"KeyNotPrimary",
                   [](const fs::path& p) { RawExec(p, "CREATE TABLE kv (key TEXT, type TEXT, value);"); }},
        // A declared type converts what is stored: ints would come back as reals.
        DamageCase{"ValueColumnWithAType",
                   [](const fs::path& p) {
                       RawExec(p, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,"
                                  " value REAL NOT NULL) WITHOUT ROWID; INSERT INTO kv VALUES ('SelStyle', 'int', 2);");
                   }},
        DamageCase{"KvIsAView",
                   [](const fs::path& p) {
                       // The name and the column names fit, but SQLite refuses to insert into a
                       // plain view, so checking the columns alone wouldn't be enough.
                       RawExec(p, "CREATE TABLE t (x); CREATE VIEW kv AS SELECT x AS key, x AS type, x AS value FROM t;");
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, JournalFilesOfADamagedFileMoveAsideWithIt) {
    fs::create_directories(path_.parent_path());
    const std::string main = RandomBytes(8192, 4), wal = RandomBytes(4096, 5);
    WriteBytes(path_, main);
    // SQLite pairs a journal with its database by name, so the companions must follow the full new
    // name of the main file. One left behind would sit next to the fresh store.
    WriteBytes(path_.string() + "-wal", wal);
    WriteBytes(path_.string() + "-shm", RandomBytes(32768, 6));

    auto store = Open();
    ASSERT_TRUE(IsSqlite(store));
    EXPECT_TRUE(store->All().empty());
    store->SetInt("fresh", 1);

    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(SameBytes(ReadAll(aside[0]), main));
    EXPECT_TRUE(SameBytes(ReadAll(aside[0].string() + "-wal"), wal));
    // SQLite rebuilds the shared-memory index as it reads, so only its presence is checked.
    EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
    EXPECT_EQ(store->GetInt("fresh"), 1);
}

TEST_F(SqliteStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    fs::create_directories(path_.parent_path());
    std::set<std::string> originals;
    for (int round = 0; round < 3; ++round) {
        const std::string garbage = "not a database, round " + std::to_string(round);
        originals.insert(garbage);
        // Replaces the sound store that the previous round left at this path. Rounds can fall
        // within the same second, so the time stamp alone may not tell the copies apart.
        WriteBytes(path_, garbage);
        Open();
    }
    // Compares contents as sets because names and order vary. Each round's text is different, so
    // an overwritten copy would leave the set one short.
    std::set<std::string> moved;
    for (const auto& p : AsideFiles()) moved.insert(ReadAll(p));
    EXPECT_EQ(moved, originals);
    EXPECT_EQ(log_.Lines().size(), 3u);
}

// Reads one acknowledgement from the writer; false at end of stream or if the
// writer goes quiet for too long.
bool ReadAck(int fd, int& value) {
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    // A pipe may deliver an int in pieces, so bytes are gathered until it is complete; a stream
    // that ends partway gives false. The 30000 ms limit applies to each wait, not to the whole
    // call, and a wait cut short by a signal is started again.
    while (got < sizeof value) {
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, 30000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t n = read(fd, out + got, sizeof value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// A child writes a burst of keys and acknowledges each one after its set
// returns; it is killed mid-burst, and every acknowledged key must be there.
// Several kills land on the same file so recovery of an interrupted WAL is
// exercised more than once.
TEST_F(SqliteStoreTest, AcknowledgedSetsSurviveSigkill) {
    // Far more keys than the largest kill point of 900, so that the kill lands while the child is
    // still writing; the WIFSIGNALED check below confirms that it did.
    constexpr int kBurst = 100000;
    const int killAfter[] = {150, 400, 900};
    // Grows across the rounds, so the later ones also prove that earlier keys outlived another
    // kill and recovery.
    std::vector<std::pair<std::string, int>> acknowledged;

    for (int round = 0; round < static_cast<int>(std::size(killAfter)); ++round) {
        SCOPED_TRACE(round);
        const std::string prefix = "r" + std::to_string(round) + "-k";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Log log;
            log.SetQuiet(true);
            // The child opens its own connection after the fork, because an SQLite connection must
            // not be carried across one. The parent's store from the previous round is already
            // closed by then.
            auto store = SqliteStore::Open(path_.string(), log);
            if (!IsSqlite(store)) _exit(2);
            for (int i = 0; i < kBurst; ++i) {
                store->SetInt(prefix + std::to_string(i), i);
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
            }
            // _exit ends the child without running the test framework's exit handlers or the
            // destructors it inherited from the parent.
            _exit(0);
        }
        // While the parent holds a write end, the pipe never reports end of stream, and the
        // draining loop below would wait for its timeout instead.
        close(fds[1]);

        int next = 0, value = 0;
        // next is both the expected value and the count. Once a value is out of order, the &&
        // skips next++, so the count stops there and the assertion below reports it.
        bool inOrder = true;
        while (next < killAfter[round] && ReadAck(fds[0], value)) inOrder = inOrder && value == next++;
        kill(child, SIGKILL);
        int status = 0;
        // Waiting here reaps the child and makes sure it is gone, so the drain that follows reads
        // a finished stream.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Acknowledgements already in the pipe were sent after their set returned too.
        while (ReadAck(fds[0], value)) inOrder = inOrder && value == next++;
        close(fds[0]);

        ASSERT_TRUE(inOrder);
        ASSERT_GE(next, killAfter[round]) << "writer stopped early";
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer finished before it was killed";
        for (int i = 0; i < next; ++i) acknowledged.emplace_back(prefix + std::to_string(i), i);

        Log log;
        log.SetQuiet(true);
        auto store = SqliteStore::Open(path_.string(), log);
        ASSERT_TRUE(IsSqlite(store));
        // An interrupted write-ahead log is normal after a kill and must be recovered in place,
        // not treated as damage and moved aside.
        EXPECT_FALSE(log.Contains("damaged"));
        int missing = 0;
        for (const auto& [key, v] : acknowledged) missing += store->GetInt(key, -1) != v;
        EXPECT_EQ(missing, 0);
        // The set in flight at the kill may or may not have landed, but nothing is half-written.
        for (const auto& [key, v] : store->All()) {
            // The number after the 'k' is also the value that was stored: "r1-k37" gives 37.
            const int index = std::atoi(key.substr(key.find('k') + 1).c_str());
            EXPECT_EQ(v, KeyValueStore::Value(index)) << key;
        }
        // A kill can leave at most one set that landed without being acknowledged, so after round
        // 2 there may be up to three extra keys.
        EXPECT_LE(store->All().size(), acknowledged.size() + round + 1);
    }
    EXPECT_TRUE(AsideFiles().empty());
}

}  // namespace
}  // namespace twinpath
