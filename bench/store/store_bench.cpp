// The library's workload on the record store: add N discs and commit, find discs by identity,
// walk the artist index reading each record, close and reopen.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

#include "disc_workload.h"
#include "store/record_store.h"

namespace {
// The widths match the key lengths MakeBenchDisc builds (25, 60, 60, 75); the second value is 0
// only for the identity index, whose keys are unique.
const std::vector<StoreIndexSpec> kIndexes = {{25, 0}, {60, 1}, {60, 1}, {75, 1}};

// StoreStartup runs once per process, through the static; its status is stored but nothing checks
// it.
void EnsureStarted() {
    static const bool started = [] {
        StoreStartup(0);
        return LastStoreStatus().ok;
    }();
    (void)started;
}

std::string CreateStore(const BenchFolder& folder) {
    const std::string name = folder.Path() + "/PLAVONA";
    // The record length 3361 matches FillRecord's record size, and 4 is the number of indexes in
    // kIndexes.
    StoreCreate(name, 3361, 4, kIndexes);
    return name;
}

// With `commitEachDisc`, each disc is made durable before the next one is added, as the player
// does after each change it makes.
bool AddDiscs(RecordStore* store, BenchDiscs& discs, bool commitEachDisc = false) {
    for (int i = 1; i <= discs.Count(); ++i) {
        const std::string* keys = discs.KeysOf(i);
        // The record number this returns links the four index entries below to the record.
        const std::int32_t record = StoreInsertRecord(store, discs.RecordOf(i));
        for (int k = 1; k <= 4; ++k) {
            // Index numbers 1..4 line up with keys[1..4].
            StoreInsertEntry(store, k, record, keys[k]);
        }
        // Commits only while the adds have succeeded; the status checked next then belongs to the
        // commit, so a failed commit also stops the adds.
        if (commitEachDisc && LastStoreStatus().ok) {
            StoreCommit(store);
        }
        if (!LastStoreStatus().ok) {
            return false;
        }
    }
    return true;
}

// One filled store per N, shared by the reading benchmarks.
struct FilledStore {
    BenchFolder folder;
    std::string name;
    RecordStore* store = nullptr;
};

// One filled, committed store for each n, left open for the rest of the run and shared by the read
// benchmarks.
RecordStore* Filled(int n) {
    static std::map<int, std::unique_ptr<FilledStore>> stores;
    auto& entry = stores[n];
    if (!entry) {
        EnsureStarted();
        entry = std::make_unique<FilledStore>();
        entry->name = CreateStore(entry->folder);
        entry->store = StoreOpen(entry->name);
        BenchDiscs discs(n);
        AddDiscs(entry->store, discs);
        StoreCommit(entry->store);
    }
    return entry->store;
}

// Creating the store is not timed; the open, the adds, the final commit and the close are. In
// per-disc mode the final commit comes after the last disc's own commit.
void AddDiscsBench(benchmark::State& state, bool commitEachDisc) {
    EnsureStarted();
    const int n = static_cast<int>(state.range(0));
    BenchDiscs discs(n);
    BenchFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string name = CreateStore(folder);
        state.ResumeTiming();
        RecordStore* store = StoreOpen(name);
        if (!AddDiscs(store, discs, commitEachDisc)) {
            state.SkipWithError("store error");
        }
        StoreCommit(store);
        StoreClose(store);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StoreAddDiscsCommitAtEnd(benchmark::State& state) {
    AddDiscsBench(state, false);
}
// Beside BM_SqliteAddDiscsCommitEachDisc: one synced transaction per disc.
void BM_StoreAddDiscsCommitEachDisc(benchmark::State& state) {
    AddDiscsBench(state, true);
}

void BM_StoreFindByIdentity(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RecordStore* store = Filled(n);
    std::mt19937 random(42);
    for (auto _ : state) {
        // Same seed and disc choice as BM_SqliteFindByIdentity.
        const int i = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
        benchmark::DoNotOptimize(StoreLocateEntry(store, 1, IdentityKeyOf(i)));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StoreWalkArtistIndex(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RecordStore* store = Filled(n);
    // One buffer of record size, reused for every read.
    std::vector<std::uint8_t> record(3361);
    for (auto _ : state) {
        std::string key;
        std::int32_t number = 0;
        int seen = 0;
        // Index 2 holds the artist-then-title keys; rewinding before each pass makes every walk
        // start from its first entry.
        StoreRewindIndex(store, 2);
        // The comma operator makes the loop test the status of StoreNextEntry, so the walk ends at
        // the first call that does not succeed.
        while (StoreNextEntry(store, 2, key, number), LastStoreStatus().ok) {
            StoreReadRecord(store, number, record);
            ++seen;
        }
        // Any walk that stops before all n entries counts as an error.
        if (seen != n) {
            state.SkipWithError("walk lost entries");
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StoreCloseAndReopen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Builds or reuses the shared filled store for n before timing. The store that is timed is a
    // separate one with at most 1000 discs.
    Filled(n);
    BenchFolder folder;
    const std::string name = CreateStore(folder);
    RecordStore* store = StoreOpen(name);
    BenchDiscs discs(std::min(n, 1000));
    AddDiscs(store, discs);
    StoreClose(store);
    for (auto _ : state) {
        // Each pass times an open, one identity lookup and a close.
        store = StoreOpen(name);
        benchmark::DoNotOptimize(StoreLocateEntry(store, 1, IdentityKeyOf(1)));
        StoreClose(store);
    }
}
}  // namespace

// One iteration each, since one run fills a whole store; the per-disc variant below leaves out
// 100000.
BENCHMARK(BM_StoreAddDiscsCommitAtEnd)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StoreAddDiscsCommitEachDisc)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_StoreFindByIdentity)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_StoreWalkArtistIndex)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreCloseAndReopen)->Arg(1000)->Unit(benchmark::kMicrosecond);
