// The store opening a damaged file: the input is written as the database
// file, then the store opens it, reads and writes a few keys and closes. A
// file it cannot use is moved aside; either way the file left behind opens
// as a working store holding what was written.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using namespace twinpath;

// A folder of this process's own, in memory where there is such a place
// (every set is synced to disk), removed when the run ends.
struct WorkFolder {
    fs::path path;
    WorkFolder() {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = base / ("twinpath-store-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

bool IsMemoryStore(KeyValueStore& store) { return dynamic_cast<SqliteStore*>(&store) == nullptr; }

[[noreturn]] void Fail(const char* what, const Log& log) {
    std::fprintf(stderr, "store_fuzz: %s; the store's log:\n", what);
    for (const auto& line : log.Lines()) std::fprintf(stderr, "  %s\n", line.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const WorkFolder work;
    const fs::path& folder = work.path;
    static Log log;
    log.SetQuiet(true);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "twinpath.sqlite";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    {
        auto store = SqliteStore::Open(file.string(), log);
        // A damaged file in a writable folder is moved aside, never given up on.
        if (IsMemoryStore(*store)) Fail("the file was given up on", log);
        store->GetInt("SelStyle");
        store->GetFloat("BestTime1_3");
        store->GetString("Lang");
        store->All();
        store->SetInt("SelStyle", 3);
        store->SetFloat("BestTime1_3", 12.5f);
        store->SetString("Lang", "en");
        store->All();
    }
    auto again = SqliteStore::Open(file.string(), log);
    if (IsMemoryStore(*again)) Fail("the file left behind does not open", log);
    if (again->GetInt("SelStyle") != 3 || again->GetFloat("BestTime1_3") != 12.5f || again->GetString("Lang") != "en")
        Fail("what was written is not there", log);
    log.Clear();
    return 0;
}
