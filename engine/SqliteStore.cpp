#include "engine/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

namespace twinpath {

namespace {

// Longest a call waits on another program's lock. The frame calls the
// store, so it must not be held up; what meets a lock waits and is tried
// again.
constexpr int kBusyTimeoutMs = 5;
// Opening may wait a little longer: it happens once, before the first frame.
constexpr int kOpenBusyTimeoutMs = 250;
// The write-ahead log is cut back to this once folded into the file.
constexpr int kJournalSizeLimitBytes = 64 * 1024;
const char* const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

std::string Quote(const std::string& s) { return QueuedStore::Quote(s); }

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The first reads of a file fail either because of the machine (a lock, the
// disk, memory, permissions), which may pass, or because of what the file
// holds: a header that names a format SQLite cannot read, a schema it
// cannot parse. Turning the latter down for good would lose every setting
// of every later session, so it counts as damage. So does running out of
// memory here: reading a store of a few kilobytes needs a few kilobytes,
// and a damaged header that claims huge records makes SQLite ask for more
// than it may have, on every open. The file is kept beside the new one.
bool IsDamageOnFirstRead(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

// Runs `sql` and hands back the first column of its first row ("" if none).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    out.clear();
    if (rc == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(stmt, 0))
            out.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt, 0));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

bool SameName(const unsigned char* text, const char* name) {
    if (!text) return false;
    for (; *text && *name; ++text, ++name)
        if (std::tolower(*text) != *name) return false;
    return *text == 0 && *name == 0;
}

// SQLite's rule for a column's affinity from its declared type: only a
// column without one (or a BLOB one) keeps each value as it was given. Any
// other turns our integers into reals or our float patterns into text.
bool KeepsValuesAsGiven(const unsigned char* declared) {
    std::string type;
    for (const unsigned char* c = declared; c && *c; ++c) type += static_cast<char>(std::toupper(*c));
    auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    if (has("INT") || has("CHAR") || has("CLOB") || has("TEXT")) return false;
    return type.empty() || has("BLOB");
}

// Checks an existing kv table can hold our rows: the three columns, with key
// as its only primary key column, and a value column that stores values as
// they are given.
bool UsableShape(sqlite3* db, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return false;
    bool key = false, type = false, value = false, otherKey = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(stmt, 1);
        bool primary = sqlite3_column_int(stmt, 5) != 0;
        if (SameName(name, "key"))
            key = primary;
        else {
            type = type || SameName(name, "type");
            if (SameName(name, "value")) value = KeepsValuesAsGiven(sqlite3_column_text(stmt, 2));
            otherKey = otherKey || primary;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return key && type && value && !otherKey;
}

bool PathTaken(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the damaged file, and whatever journal files sit beside it, to one
// unused "<file>.damaged-<time>" name. A stale journal left next to the fresh
// file would be replayed into it, so one that cannot be moved is deleted.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    const std::string base = path + ".damaged-" + Timestamp();
    auto taken = [](const std::string& name) {
        if (PathTaken(name)) return true;
        for (const char* side : kSideSuffixes)
            if (PathTaken(name + side)) return true;
        return false;
    };
    aside = base;
    for (int n = 2; taken(aside); ++n) {
        if (n > 1000) {
            error = "no free name beside it";
            return false;
        }
        aside = base + "-" + std::to_string(n);
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    for (const char* side : kSideSuffixes) {
        const std::string from = path + side;
        if (!PathTaken(from)) continue;
        if (std::rename(from.c_str(), (aside + side).c_str()) == 0) continue;
        if (std::remove(from.c_str()) == 0) continue;
        error = "cannot move " + Quote(from) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Clears a shared statement when the call using it ends, so no read
// transaction stays open between calls and bound key buffers are dropped.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StmtUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;

private:
    sqlite3_stmt* stmt_;
};

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Reads the (type, value) pair in columns `col` and `col + 1`. Floats are
// kept as their 32-bit pattern: SQLite turns a NaN into NULL, and the pattern
// brings back every float bit for bit.
bool Decode(sqlite3_stmt* stmt, int col, KeyValueStore::Value& out) {
    const unsigned char* type = sqlite3_column_text(stmt, col);
    int storage = sqlite3_column_type(stmt, col + 1);
    if (SameName(type, "int") && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, col + 1);
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (SameName(type, "float") && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, col + 1);
        if (v < 0 || v > UINT32_MAX) return false;
        out = std::bit_cast<float>(static_cast<std::uint32_t>(v));
        return true;
    }
    if (SameName(type, "string") && storage == SQLITE_TEXT) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col + 1));
        out = std::string(text ? text : "", sqlite3_column_bytes(stmt, col + 1));
        return true;
    }
    return false;
}


// Classifies why the file cannot take a change now.
StoreTrouble TroubleFor(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreTrouble::Locked;
        case SQLITE_FULL: return StoreTrouble::Full;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH: return StoreTrouble::ReadOnly;
        default: return StoreTrouble::Failing;
    }
}

// SQLite reports a disk that filled up while it made its side files as an
// I/O error or a file it cannot open; the folder's free space tells which.
bool NoSpaceBeside(const std::string& path) {
    struct statvfs fs {};
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &fs) != 0) return false;
    constexpr unsigned long long kRoomForAChange = 64 * 1024;
    return static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < kRoomForAChange;
}

// Errors that come from the change itself, not from the machine: trying it
// again gives the same answer, so it is given up (with a line) rather than
// holding up every change behind it.
bool NeverStorable(int rc) {
    switch (rc & 0xff) {
        case SQLITE_ERROR:
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG:
        case SQLITE_RANGE:
        case SQLITE_MISUSE: return true;
        default: return false;
    }
}

// What a later try may cure without anything else changing.
bool MayPass(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT: return true;
        default: return false;
    }
}

// A file name as an SQLite URI, for opening it with parameters.
std::string FileUri(const std::string& path, const char* parameters) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        }
    }
    return uri + "?" + parameters;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Reads one entry with the shared statement. `out` stays empty for a missing
// key and for a row the store cannot use; the result is SQLITE_OK unless
// the file could not be read.
int ReadEntry(sqlite3_stmt* get, const std::string& key, std::optional<StoreValue>& out, bool& unusable) {
    out.reset();
    unusable = false;
    StmtUse use(get);
    int rc = BindText(get, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(get);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (rc != SQLITE_ROW) return rc;
    StoreValue v;
    if (Decode(get, 0, v))
        out = std::move(v);
    else
        unusable = true;
    return SQLITE_OK;
}

int WriteEntry(sqlite3_stmt* set, const std::string& key, const StoreValue& value) {
    StmtUse use(set);
    int rc = BindText(set, 1, key);
    if (rc == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            rc = sqlite3_bind_text(set, 2, "int", -1, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(set, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            rc = sqlite3_bind_text(set, 2, "float", -1, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(set, 3, std::bit_cast<std::uint32_t>(*f));
        } else {
            rc = sqlite3_bind_text(set, 2, "string", -1, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = BindText(set, 3, std::get<std::string>(value));
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(set);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A change applied inside its transaction: reads and writes go to the file;
// the first failure stops the rest and rolls the whole change back.
class TransactionView : public StoreView {
public:
    TransactionView(sqlite3_stmt* get, sqlite3_stmt* set) : get_(get), set_(set) {}
    std::optional<StoreValue> Read(const std::string& key) override {
        std::optional<StoreValue> out;
        bool unusable = false;
        if (rc_ == SQLITE_OK) rc_ = ReadEntry(get_, key, out, unusable);
        return rc_ == SQLITE_OK ? out : std::nullopt;
    }
    void Write(const std::string& key, const StoreValue& value) override {
        if (rc_ == SQLITE_OK) rc_ = WriteEntry(set_, key, value);
    }
    int result() const { return rc_; }

private:
    sqlite3_stmt* get_;
    sqlite3_stmt* set_;
    int rc_ = SQLITE_OK;
};

}  // namespace

struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* all = nullptr;
    bool writable = false;
    // A file we turn down is left exactly as found: closing normally would
    // checkpoint a leftover WAL into it and delete the WAL.
    bool leaveAsFound = false;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* stmt : {get, set, all}) sqlite3_finalize(stmt);
        if (!db) return;
        if (leaveAsFound) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
    }
};

SqliteStore::SqliteStore(std::string path, Log& log, Settings settings)
    : QueuedStore(log, settings.clock), path_(std::move(path)), settings_(std::move(settings)) {}

SqliteStore::~SqliteStore() {
    if (!closed() && waitingChanges() > 0) FinishWrites(0.2);
}

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::string& filePath, Log& log) {
    return Open(filePath, log, Settings{});
}

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::string& filePath, Log& log, Settings settings) {
    std::error_code dirError;
    const std::filesystem::path parent = std::filesystem::path(filePath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, dirError);

    std::unique_ptr<SqliteStore> store(new SqliteStore(filePath, log, std::move(settings)));
    std::string reason;
    int code = SQLITE_OK;
    Outcome outcome = store->Connect(/*readWrite=*/true, /*verify=*/true, reason, code);
    if (outcome == Outcome::Damaged) {
        std::string aside, moveError;
        if (!MoveAside(filePath, aside, moveError)) {
            log.Error("Store: " + Quote(filePath) + " is damaged (" + reason + ") and could not be moved aside (" +
                      moveError + "); settings will not be saved this session");
            return std::make_unique<MemoryStore>();
        }
        log.Warn("Store: " + Quote(filePath) + " is damaged (" + reason + "); moved it to " + Quote(aside) +
                 " and started an empty store");
        outcome = store->Connect(true, true, reason, code);
    }
    if (outcome == Outcome::Ready) return store;

    // It cannot be written now: show what it holds, and let changes wait.
    const StoreTrouble trouble = store->Classify(code);
    if (trouble == StoreTrouble::Full && TroubleFor(code) != StoreTrouble::Full) reason += ", no space left";
    auto waitFor = [&](const std::string& line) {
        log.Warn(line);
        store->StartTroubled(trouble);
    };
    if (outcome == Outcome::Unavailable && PathTaken(filePath)) {
        std::string readReason;
        int readCode = SQLITE_OK;
        // Not checked: read as it lies, under another program's lock, it may
        // look damaged while it is not, and nothing is moved aside from here.
        if (store->Connect(/*readWrite=*/false, /*verify=*/false, readReason, readCode) == Outcome::Ready) {
            waitFor("Store: cannot write " + Quote(filePath) + " (" + reason +
                    "); its progress is shown, and changes wait until it can be written");
            return store;
        }
    }
    if (outcome == Outcome::Unavailable && (MayPass(code) || trouble == StoreTrouble::Full)) {
        waitFor("Store: cannot open " + Quote(filePath) + " now (" + reason + "); changes wait and are tried again");
        return store;
    }
    if (dirError) reason = "cannot create its folder: " + dirError.message();
    log.Error("Store: cannot open " + Quote(filePath) + " (" + reason + "); settings will not be saved this session");
    return std::make_unique<MemoryStore>();
}

SqliteStore::Outcome SqliteStore::Connect(bool readWrite, bool verify, std::string& reason, int& code) {
    code = SQLITE_OK;
    if (path_.empty()) {
        reason = "no file name";
        code = SQLITE_CANTOPEN;
        return Outcome::Unavailable;
    }
    auto c = std::make_unique<Connection>();
    const char* vfs = settings_.vfs.empty() ? nullptr : settings_.vfs.c_str();
    auto reject = [&](Outcome outcome) {
        c->leaveAsFound = true;
        c.reset();
        return outcome;
    };
    auto fail = [&](int rc) {
        code = rc;
        reason = c->db ? sqlite3_errmsg(c->db) : sqlite3_errstr(rc);
        return reject(IsDamage(rc) ? Outcome::Damaged : Outcome::Unavailable);
    };
    auto failFirstRead = [&](int rc) {
        code = rc;
        reason = sqlite3_errmsg(c->db);
        return reject(IsDamageOnFirstRead(rc) ? Outcome::Damaged : Outcome::Unavailable);
    };

    int rc = SQLITE_OK;
    if (readWrite) {
        rc = sqlite3_open_v2(path_.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
    } else {
        // Reading a store in WAL mode needs its shared-memory file, which a
        // read-only folder cannot get; nothing writes the file then, so it
        // can be read as it lies.
        rc = sqlite3_open_v2(path_.c_str(), &c->db, SQLITE_OPEN_READONLY, vfs);
        std::string probe;
        if (rc == SQLITE_OK) rc = QueryText(c->db, "SELECT count(*) FROM sqlite_master", probe);
        if (rc != SQLITE_OK && !IsDamage(rc)) {
            c = std::make_unique<Connection>();
            rc = sqlite3_open_v2(FileUri(path_, "immutable=1").c_str(), &c->db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
        }
    }
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_busy_timeout(c->db, verify ? kOpenBusyTimeoutMs : kBusyTimeoutMs);

    // The first read of the file; a file that is not a database fails here.
    // The full check, not the quick one: keys out of order pass the quick
    // check, and writes to them would go where no read finds them. The
    // store holds a few thousand short rows, so it costs milliseconds. A
    // file another program holds locked cannot be checked now; it is read
    // as it is.
    std::string check;
    rc = verify ? QueryText(c->db, "PRAGMA integrity_check", check) : SQLITE_OK;
    const bool locked = TroubleFor(rc) == StoreTrouble::Locked;
    if (rc != SQLITE_OK && !locked) return failFirstRead(rc);
    if (verify && !locked && check != "ok") {
        reason = "integrity check failed: " + check;
        return reject(Outcome::Damaged);
    }

    if (readWrite && sqlite3_db_readonly(c->db, "main") == 1) {
        // A header naming a write format SQLite does not know opens
        // read-only although the file may be written: nothing could be saved
        // in it, this session or any later one.
        sqlite3_vfs* files = sqlite3_vfs_find(vfs);
        int writable = 0;
        if (files && files->xAccess(files, path_.c_str(), SQLITE_ACCESS_READWRITE, &writable) == SQLITE_OK && writable) {
            reason = "its header names a format SQLite cannot write";
            return reject(Outcome::Damaged);
        }
        code = SQLITE_READONLY;
        reason = "it is read-only";
        return reject(Outcome::Unavailable);
    }

    // Checked before anything writes to the file, so a rejected file keeps its bytes.
    std::string existing;
    rc = QueryText(c->db, "SELECT type FROM sqlite_master WHERE lower(name) = 'kv'", existing);
    if (rc != SQLITE_OK) return failFirstRead(rc);
    if (!existing.empty() && (existing != "table" || !UsableShape(c->db, rc))) {
        if (rc != SQLITE_OK) return fail(rc);
        reason = "its kv table has an unusable shape";
        return reject(Outcome::Damaged);
    }

    if (readWrite) {
        // WAL with synchronous=FULL: a commit appends to the WAL and fsyncs
        // it before returning, one sync per change, where a rollback journal
        // needs several syncs plus a file delete. If the file system cannot
        // do WAL, or another program holds the file in rollback mode, the
        // rollback journal stays, which FULL makes just as durable.
        std::string mode;
        rc = QueryText(c->db, "PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK && TroubleFor(rc) != StoreTrouble::Locked) return fail(rc);
        rc = Exec(c->db, "PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK)
            rc = Exec(c->db, ("PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimitBytes)).c_str());
        if (rc != SQLITE_OK) return fail(rc);
        rc = Exec(c->db,
                  "CREATE TABLE IF NOT EXISTS kv ("
                  " key TEXT PRIMARY KEY NOT NULL,"
                  " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
                  " value NOT NULL"
                  ") WITHOUT ROWID");
        if (rc != SQLITE_OK) return fail(rc);
    } else if (existing.empty()) {
        // Nothing stored yet: reads give the defaults.
        sqlite3_busy_timeout(c->db, kBusyTimeoutMs);
        conn_ = std::move(c);
        return Outcome::Ready;
    }

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
        bool writes;
    } const statements[] = {
        {&c->get, "SELECT type, value FROM kv WHERE key = ?1", false},
        {&c->set,
         "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
         true},
        {&c->all, "SELECT key, type, value FROM kv ORDER BY key", false},
    };
    for (const auto& s : statements) {
        if (s.writes && !readWrite) continue;
        rc = sqlite3_prepare_v3(c->db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc == SQLITE_OK) continue;
        // The table passed the shape check, so a plain error here means it
        // still cannot take our statements (a constraint we cannot satisfy).
        if ((rc & 0xff) == SQLITE_ERROR) {
            reason = "its kv table has an unusable shape (" + std::string(sqlite3_errmsg(c->db)) + ")";
            return reject(Outcome::Damaged);
        }
        return fail(rc);
    }
    c->writable = readWrite;
    sqlite3_busy_timeout(c->db, kBusyTimeoutMs);
    conn_ = std::move(c);
    return Outcome::Ready;
}

StoreTrouble SqliteStore::Classify(int rc) const {
    const StoreTrouble trouble = TroubleFor(rc);
    if ((trouble == StoreTrouble::Failing || (rc & 0xff) == SQLITE_CANTOPEN) && NoSpaceBeside(path_))
        return StoreTrouble::Full;
    return trouble;
}

bool SqliteStore::readOnly() const { return conn_ && !conn_->writable; }

void SqliteStore::Fail(const std::string& what, int rc) {
    std::string detail = rc == SQLITE_OK ? "bad stored value" : conn_ ? sqlite3_errmsg(conn_->db) : sqlite3_errstr(rc);
    LogError("Store: " + what + " in " + Quote(path_) + " (" + detail + ")");
}

std::optional<KeyValueStore::Value> SqliteStore::FileRead(const std::string& key) {
    if (!conn_ || !conn_->get) return std::nullopt;
    std::optional<Value> out;
    bool unusable = false;
    const int rc = ReadEntry(conn_->get, key, out, unusable);
    if (rc != SQLITE_OK)
        Fail("could not read " + Quote(key), rc);
    else if (unusable)
        Fail("ignored entry " + Quote(key), SQLITE_OK);
    return out;
}

QueuedStore::Entries SqliteStore::AllStored() {
    Entries entries;
    if (!conn_ || !conn_->all) return entries;
    StmtUse use(conn_->all);
    int rc;
    while ((rc = sqlite3_step(conn_->all)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(conn_->all, 0));
        std::string k(key ? key : "", sqlite3_column_bytes(conn_->all, 0));
        Value v;
        if (Decode(conn_->all, 1, v))
            entries.emplace(std::move(k), std::move(v));
        else
            Fail("ignored entry " + Quote(k), SQLITE_OK);
    }
    if (rc != SQLITE_DONE) Fail("could not list the entries", rc);
    return entries;
}

int SqliteStore::ApplyInOneTransaction(Waiting::iterator first, Waiting::iterator last) {
    sqlite3* db = conn_->db;
    // IMMEDIATE takes the write lock before the first read, so what the
    // steps read cannot change under them before the commit.
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    TransactionView view(conn_->get, conn_->set);
    for (auto it = first; it != last && view.result() == SQLITE_OK; ++it)
        for (const auto& step : it->steps) step(view);
    rc = view.result();
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
    return rc;
}

QueuedStore::Attempt SqliteStore::Store(Waiting::iterator first, Waiting::iterator last) {
    if (!conn_ || !conn_->writable) {
        std::string reason;
        int code = SQLITE_OK;
        // Checked when it was opened; this is only a try at writing it.
        if (Connect(/*readWrite=*/true, /*verify=*/false, reason, code) != Outcome::Ready)
            return Attempt::Later(Classify(code), reason);
    }
    const int rc = ApplyInOneTransaction(first, last);
    if (rc == SQLITE_OK) return Attempt::Stored();
    if (NeverStorable(rc)) return Attempt::Never(sqlite3_errmsg(conn_->db));
    const std::string detail = sqlite3_errmsg(conn_->db);
    // A file that turned read-only is opened anew on the next try.
    if (TroubleFor(rc) == StoreTrouble::ReadOnly) conn_->writable = false;
    return Attempt::Later(Classify(rc), detail);
}

void SqliteStore::Flush() {
    if (closed()) return;
    Service();
    if (!conn_ || !conn_->writable) return;
    // TRUNCATE leaves an empty side file: the main file alone holds every
    // entry, whatever happens to the process next. Another instance reading
    // the file keeps it from finishing; the next quiet moment tries again.
    const int rc = sqlite3_wal_checkpoint_v2(conn_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && TroubleFor(rc) != StoreTrouble::Locked) Fail("could not fold the journal into the file", rc);
}

bool SqliteStore::FinishWrites(double seconds) {
    // A bound in real time, whatever clock the retries run on: the app is
    // ending and a signal must end it within a second.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(std::max(0.0, seconds)));
    while (waitingChanges() > 0 && !closed()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (conn_) sqlite3_busy_timeout(conn_->db, static_cast<int>(std::max<long long>(1, left)));
        if (TryNow() || Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(20), deadline - Clock::now()));
    }
    if (conn_) sqlite3_busy_timeout(conn_->db, kBusyTimeoutMs);
    return GiveUpWaiting();
}

void SqliteStore::Close() {
    if (closed()) return;
    FinishWrites(0.5);
    Flush();
    conn_.reset();
    MarkClosed();
}

}  // namespace twinpath
