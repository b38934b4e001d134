#include "engine/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace twinpath {

namespace {

constexpr int kBusyTimeoutMs = 3000;
// A store that keeps failing (say, the disk went away) must not flood the log.
constexpr int kMaxErrorLines = 20;

const char* const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Keys come from outside and may hold quotes or newlines; keep log lines whole.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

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

}  // namespace

SqliteStore::SqliteStore(std::string path, Log& log) : path_(std::move(path)), log_(log) {}

SqliteStore::~SqliteStore() { Disconnect(); }

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::string& filePath, Log& log) {
    std::error_code dirError;
    const std::filesystem::path parent = std::filesystem::path(filePath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, dirError);

    std::unique_ptr<SqliteStore> store(new SqliteStore(filePath, log));
    std::string reason;
    Outcome outcome = store->Connect(reason);
    if (outcome == Outcome::Damaged) {
        std::string aside, moveError;
        if (!MoveAside(filePath, aside, moveError)) {
            log.Error("Store: " + Quote(filePath) + " is damaged (" + reason + ") and could not be moved aside (" +
                      moveError + "); settings will not be saved this session");
            return std::make_unique<MemoryStore>();
        }
        log.Warn("Store: " + Quote(filePath) + " is damaged (" + reason + "); moved it to " + Quote(aside) +
                  " and started an empty store");
        outcome = store->Connect(reason);
    }
    if (outcome != Outcome::Ready) {
        if (dirError) reason = "cannot create its folder: " + dirError.message();
        log.Error("Store: cannot open " + Quote(filePath) + " (" + reason +
                  "); settings will not be saved this session");
        return std::make_unique<MemoryStore>();
    }
    return store;
}

SqliteStore::Outcome SqliteStore::Connect(std::string& reason) {
    Disconnect();
    errorsLogged_ = 0;
    if (path_.empty()) {
        reason = "no file name";
        return Outcome::Unavailable;
    }

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A file we turn down is left exactly as found: closing normally would
    // checkpoint a leftover WAL into it and delete the WAL.
    auto reject = [&](Outcome outcome) {
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Disconnect();
        return outcome;
    };
    auto fail = [&](int code) {
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return reject(IsDamage(code) ? Outcome::Damaged : Outcome::Unavailable);
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    auto failFirstRead = [&](int code) {
        reason = sqlite3_errmsg(db_);
        return reject(IsDamageOnFirstRead(code) ? Outcome::Damaged : Outcome::Unavailable);
    };
    // The first read of the file; a file that is not a database fails here.
    // The full check, not the quick one: keys out of order pass the quick
    // check, and writes to them would go where no read finds them. The
    // store holds a few thousand short rows, so it costs milliseconds.
    std::string check;
    rc = QueryText(db_, "PRAGMA integrity_check", check);
    if (rc != SQLITE_OK) return failFirstRead(rc);
    if (check != "ok") {
        reason = "integrity check failed: " + check;
        return reject(Outcome::Damaged);
    }

    // A header naming a write format SQLite does not know opens read-only
    // although the file may be written: nothing could be saved in it, this
    // session or any later one.
    if (sqlite3_db_readonly(db_, "main") == 1 && ::access(path_.c_str(), W_OK) == 0) {
        reason = "its header names a format SQLite cannot write";
        return reject(Outcome::Damaged);
    }

    // Checked before anything writes to the file, so a rejected file keeps its bytes.
    std::string existing;
    rc = QueryText(db_, "SELECT type FROM sqlite_master WHERE lower(name) = 'kv'", existing);
    if (rc != SQLITE_OK) return failFirstRead(rc);
    if (!existing.empty() && (existing != "table" || !UsableShape(db_, rc))) {
        if (rc != SQLITE_OK) return fail(rc);
        reason = "its kv table has an unusable shape";
        return reject(Outcome::Damaged);
    }

    // WAL with synchronous=FULL: a commit appends to the WAL and fsyncs it
    // before returning, one sync per set, where a rollback journal needs
    // several syncs plus a file delete. If the file system cannot do WAL,
    // SQLite keeps the rollback journal, which FULL makes just as durable.
    std::string mode;
    rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS kv ("
                      " key TEXT PRIMARY KEY NOT NULL,"
                      " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
                      " value NOT NULL"
                      ") WITHOUT ROWID",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&get_, "SELECT type, value FROM kv WHERE key = ?1"},
        {&set_,
         "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&all_, "SELECT key, type, value FROM kv ORDER BY key"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc == SQLITE_OK) continue;
        // The table passed the shape check, so a plain error here means it
        // still cannot take our statements (a constraint we cannot satisfy).
        if ((rc & 0xff) == SQLITE_ERROR) {
            reason = "its kv table has an unusable shape (" + std::string(sqlite3_errmsg(db_)) + ")";
            return reject(Outcome::Damaged);
        }
        return fail(rc);
    }
    return Outcome::Ready;
}

void SqliteStore::Disconnect() {
    for (sqlite3_stmt** stmt : {&get_, &set_, &all_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteStore::Fail(const std::string& what, int rc) {
    if (errorsLogged_ > kMaxErrorLines) return;
    if (errorsLogged_++ == kMaxErrorLines) {
        log_.Warn("Store: further errors in " + Quote(path_) + " are not logged");
        return;
    }
    std::string detail = rc == SQLITE_OK ? "bad stored value" : db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    log_.Warn("Store: " + what + " in " + Quote(path_) + " (" + detail + ")");
}

bool SqliteStore::Find(const std::string& key, Value& out) {
    if (!get_) return false;
    StmtUse use(get_);
    int rc = BindText(get_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Fail("could not read " + Quote(key), rc);
        return false;
    }
    if (!Decode(get_, 0, out)) {
        Fail("ignored entry " + Quote(key), SQLITE_OK);
        return false;
    }
    return true;
}

void SqliteStore::Put(const std::string& key, const Value& value) {
    if (closed_) {
        if (errorsLogged_++ < kMaxErrorLines)
            log_.Warn("Store: " + Quote(key) + " not saved, the store was closed as the app ended");
        return;
    }
    if (!set_) return;
    StmtUse use(set_);
    int rc = BindText(set_, 1, key);
    if (rc == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            rc = sqlite3_bind_text(set_, 2, "int", -1, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(set_, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            rc = sqlite3_bind_text(set_, 2, "float", -1, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(set_, 3, std::bit_cast<std::uint32_t>(*f));
        } else {
            rc = sqlite3_bind_text(set_, 2, "string", -1, SQLITE_STATIC);
            if (rc == SQLITE_OK) rc = BindText(set_, 3, std::get<std::string>(value));
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(set_);
    if (rc != SQLITE_DONE) Fail("could not save " + Quote(key), rc);
}

int SqliteStore::GetInt(const std::string& key, int def) {
    Value v;
    const int* i = Find(key, v) ? std::get_if<int>(&v) : nullptr;
    return i ? *i : def;
}

float SqliteStore::GetFloat(const std::string& key, float def) {
    Value v;
    const float* f = Find(key, v) ? std::get_if<float>(&v) : nullptr;
    return f ? *f : def;
}

std::string SqliteStore::GetString(const std::string& key, const std::string& def) {
    Value v;
    const std::string* s = Find(key, v) ? std::get_if<std::string>(&v) : nullptr;
    return s ? *s : def;
}

void SqliteStore::SetInt(const std::string& key, int value) { Put(key, value); }
void SqliteStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void SqliteStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

std::map<std::string, KeyValueStore::Value> SqliteStore::All() {
    std::map<std::string, Value> entries;
    if (!all_) return entries;
    StmtUse use(all_);
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
        std::string k(key ? key : "", sqlite3_column_bytes(all_, 0));
        Value v;
        if (Decode(all_, 1, v))
            entries.emplace(std::move(k), std::move(v));
        else
            Fail("ignored entry " + Quote(k), SQLITE_OK);
    }
    if (rc != SQLITE_DONE) Fail("could not list the entries", rc);
    return entries;
}

void SqliteStore::Flush() {
    if (!db_) return;
    // TRUNCATE leaves an empty side file: the main file alone holds every
    // entry, whatever happens to the process next.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail("could not fold the journal into the file", rc);
}

void SqliteStore::Close() {
    if (closed_) return;
    Flush();
    Disconnect();
    closed_ = true;
    errorsLogged_ = 0;
}

}  // namespace twinpath
