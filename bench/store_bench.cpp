// What a win costs the store on a real file, every change durable: the
// whole win as one transaction, beside the same entries written one commit
// each (how a win was stored before).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/SqliteStore.h"
#include "state/StoreKeys.h"
#include "state/TopTenTable.h"

namespace twinpath {
namespace {

namespace fs = std::filesystem;

// A store file in a folder of its own, with a full top-ten table to move.
struct BenchStore {
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "twinpath-store-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : "";
        log.SetQuiet(true);
        store = SqliteStore::Open((fs::path(dir) / "settings.db").string(), log);
        for (int i = 0; i < TopTenTable::Size; ++i) {
            store->SetFloat(StoreKeys::TopTenTime(1, i), 30.0f + i);
            store->SetString(StoreKeys::TopTenDate(1, i), "2026-01-01");
        }
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
    Log log;
    std::unique_ptr<KeyValueStore> store;
};

const std::string kScore = StoreKeys::RecordScore("", 1);
const std::string kTime = StoreKeys::RecordTime("", 1);
const std::string kCount = StoreKeys::RecordCount("", 1);

void WinAsOneTransaction(benchmark::State& state) {
    BenchStore bench;
    int n = 0;
    for (auto _ : state) {
        const float seconds = 10.0f + static_cast<float>(n++ % 20);
        StoreChange win("the win");
        win.AtLeast(kScore, n);
        win.Then([seconds](StoreView& v) {
            v.SetFloat(kTime, seconds);
            v.SetInt(kCount, v.GetInt(kCount) + 1);
        });
        win.Add(StoreKeys::RecordAllCount, 1);
        win.Then([seconds](StoreView& v) { TopTenTable::Insert(v, 1, seconds, "2026-02-02"); });
        bench.store->Commit(std::move(win));
    }
}

void WinKeyByKey(benchmark::State& state) {
    BenchStore bench;
    KeyValueStore& store = *bench.store;
    int n = 0;
    for (auto _ : state) {
        const float seconds = 10.0f + static_cast<float>(n++ % 20);
        store.SetInt(kScore, n);
        store.SetFloat(kTime, seconds);
        store.SetInt(kCount, store.GetInt(kCount) + 1);
        store.SetInt(StoreKeys::RecordAllCount, store.GetInt(StoreKeys::RecordAllCount) + 1);
        // The table moved down one entry at a time, as the old code did.
        const auto times = TopTenTable::ReadTimes(store, 1);
        for (int i = TopTenTable::Size - 1; i > 0; --i) {
            store.SetFloat(StoreKeys::TopTenTime(1, i), times[i - 1]);
            store.SetString(StoreKeys::TopTenDate(1, i), store.GetString(StoreKeys::TopTenDate(1, i - 1)));
        }
        store.SetFloat(StoreKeys::TopTenTime(1, 0), seconds);
        store.SetString(StoreKeys::TopTenDate(1, 0), "2026-02-02");
    }
}

BENCHMARK(WinAsOneTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(WinKeyByKey)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace twinpath
