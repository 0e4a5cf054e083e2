// The same workload on SQLite with the same records, indexes and durability: the adds in one
// transaction committed at the end (and, for reference, one transaction per disc), finds by the
// identity key, a walk in artist order reading each record, close and reopen.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

#include "disc_workload.h"
#include "sqlite_api.h"

namespace {
// One exec call runs all of these statements in order. Each index ends with id, so rows with equal
// keys, such as two discs by one artist, still fall in a fixed order. UNIQUE gives identity its
// own index.
const char* const kSchema =
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE discs(id INTEGER PRIMARY KEY, identity TEXT NOT NULL UNIQUE, artist_title TEXT,"
    " title_artist TEXT, category_artist_title TEXT, record BLOB);"
    "CREATE INDEX by_artist ON discs(artist_title, id);"
    "CREATE INDEX by_title ON discs(title_artist, id);"
    "CREATE INDEX by_category ON discs(category_artist_title, id);";

class Database {
  public:
    // synchronous is a setting of each connection, not of the file, so every connection sets it
    // again; the schema's copy affects only the connection that runs it.
    Database(const SqliteApi& api, const std::string& path) : api_(api) {
        api_.open(path.c_str(), &db_);
        api_.exec(db_, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    }
    ~Database() { api_.close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    sqlite3* Handle() { return db_; }
    bool Exec(const char* sql) {
        return api_.exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // One prepared INSERT serves every disc: keys 1..4 go to parameters 1..4 and the record to
    // parameter 5. SQLITE_STATIC makes SQLite use the caller's memory, so the key strings and
    // RecordOf's buffer must stay unchanged until step returns. The buffer is overwritten only on
    // the next pass, after step and reset.
    bool AddDiscs(BenchDiscs& discs, bool transactionPerDisc) {
        const int n = discs.Count();
        sqlite3_stmt* insert = nullptr;
        api_.prepare(db_,
                     "INSERT INTO discs(identity, artist_title, title_artist,"
                     " category_artist_title, record) VALUES(?,?,?,?,?)",
                     -1, &insert, nullptr);
        // Commit-at-end mode opens one transaction around all the inserts here; per-disc mode
        // opens one in each pass instead.
        bool ok = transactionPerDisc || Exec("BEGIN");
        for (int i = 1; i <= n && ok; ++i) {
            const std::string* keys = discs.KeysOf(i);
            const std::vector<std::uint8_t>& record = discs.RecordOf(i);
            // The loop runs only while ok is true, so in commit-at-end mode this just leaves ok
            // true.
            ok = !transactionPerDisc || Exec("BEGIN");
            for (int k = 1; k <= 4; ++k) {
                api_.bindText(insert, k, keys[k].c_str(), static_cast<int>(keys[k].size()),
                              SQLITE_STATIC);
            }
            api_.bindBlob(insert, 5, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
            // A finished INSERT returns SQLITE_DONE; a repeated identity fails its UNIQUE
            // constraint. reset then readies the statement for the next disc.
            ok = ok && api_.step(insert) == SQLITE_DONE;
            api_.reset(insert);
            ok = ok && (!transactionPerDisc || Exec("COMMIT"));
        }
        ok = ok && (transactionPerDisc || Exec("COMMIT"));
        api_.finalize(insert);
        return ok;
    }

  private:
    const SqliteApi& api_;
    sqlite3* db_ = nullptr;
};

// Members are destroyed in reverse order, so `db` closes the database before `folder` deletes its
// directory.
struct FilledDatabase {
    BenchFolder folder;
    std::unique_ptr<Database> db;
};

// Keeps one filled database for each n for the whole run. Only the first benchmark that asks for n
// fills it, and it does so before its timed loop, so the read benchmarks share that file.
Database* Filled(const SqliteApi& api, int n) {
    static std::map<int, std::unique_ptr<FilledDatabase>> databases;
    auto& entry = databases[n];
    if (!entry) {
        entry = std::make_unique<FilledDatabase>();
        entry->db = std::make_unique<Database>(api, entry->folder.Path() + "/plavona.db");
        entry->db->Exec(kSchema);
        BenchDiscs discs(n);
        entry->db->AddDiscs(discs, false);
    }
    return entry->db.get();
}

void AddDiscs(benchmark::State& state, bool transactionPerDisc) {
    const SqliteApi* api = SqliteApi::Get();
    if (api == nullptr) {
        state.SkipWithError("libsqlite3 not available");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    BenchDiscs discs(n);
    BenchFolder folder;
    // A new file name in each pass means every timed add starts from an empty database. The schema
    // is created with timing paused; the open, the inserts and the close when `db` leaves scope
    // are timed.
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = folder.Path() + "/plavona" + std::to_string(round++) + ".db";
        {
            Database setup(*api, path);
            setup.Exec(kSchema);
        }
        state.ResumeTiming();
        Database db(*api, path);
        if (!db.AddDiscs(discs, transactionPerDisc)) {
            // errmsg reads the connection's message, so it must be called while `db` is still
            // open.
            state.SkipWithError(api->errmsg(db.Handle()));
        }
    }
    // Counting n items per iteration reports the rate in discs per second.
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SqliteAddDiscsCommitAtEnd(benchmark::State& state) {
    AddDiscs(state, false);
}
void BM_SqliteAddDiscsCommitEachDisc(benchmark::State& state) {
    AddDiscs(state, true);
}

void BM_SqliteFindByIdentity(benchmark::State& state) {
    const SqliteApi* api = SqliteApi::Get();
    if (api == nullptr) {
        state.SkipWithError("libsqlite3 not available");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    Database* db = Filled(*api, n);
    sqlite3_stmt* find = nullptr;
    api->prepare(db->Handle(), "SELECT id FROM discs WHERE identity = ?", -1, &find, nullptr);
    // The fixed seed and the 1..n formula match the store side's, so both look up the same discs
    // in the same order.
    std::mt19937 random(42);
    for (auto _ : state) {
        const std::string key =
            IdentityKeyOf(1 + static_cast<int>(random() % static_cast<unsigned>(n)));
        // SQLITE_TRANSIENT makes SQLite copy the key, because `key` is destroyed at the end of
        // each pass.
        api->bindText(find, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (api->step(find) == SQLITE_ROW) {
            benchmark::DoNotOptimize(api->columnInt(find, 0));
        }
        // reset makes the statement ready to run again; the next pass binds a new key before
        // stepping.
        api->reset(find);
    }
    api->finalize(find);
    state.SetItemsProcessed(state.iterations());
}

void BM_SqliteWalkArtistIndex(benchmark::State& state) {
    const SqliteApi* api = SqliteApi::Get();
    if (api == nullptr) {
        state.SkipWithError("libsqlite3 not available");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    Database* db = Filled(*api, n);
    sqlite3_stmt* walk = nullptr;
    api->prepare(db->Handle(), "SELECT id, record FROM discs ORDER BY artist_title, id", -1, &walk,
                 nullptr);
    for (auto _ : state) {
        int seen = 0;
        while (api->step(walk) == SQLITE_ROW) {
            benchmark::DoNotOptimize(api->columnBlob(walk, 1));
            ++seen;
        }
        // Rewinds the query so that the next pass walks from the first row again.
        api->reset(walk);
        // Every pass must return all n rows, or the timing would cover a shorter walk.
        if (seen != n) {
            state.SkipWithError("walk lost rows");
        }
    }
    api->finalize(walk);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SqliteCloseAndReopen(benchmark::State& state) {
    const SqliteApi* api = SqliteApi::Get();
    if (api == nullptr) {
        state.SkipWithError("libsqlite3 not available");
        return;
    }
    BenchFolder folder;
    const std::string path = folder.Path() + "/plavona.db";
    {
        Database db(*api, path);
        db.Exec(kSchema);
        // At most 1000 discs, whatever the argument.
        BenchDiscs discs(static_cast<int>(std::min<std::int64_t>(state.range(0), 1000)));
        db.AddDiscs(discs, false);
    }
    const std::string key = IdentityKeyOf(1);
    // Each pass times an open, one prepare, one lookup, the finalize and the close when `db`
    // leaves scope.
    for (auto _ : state) {
        Database db(*api, path);
        sqlite3_stmt* find = nullptr;
        api->prepare(db.Handle(), "SELECT id FROM discs WHERE identity = ?", -1, &find, nullptr);
        api->bindText(find, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        benchmark::DoNotOptimize(api->step(find));
        api->finalize(find);
    }
}
}  // namespace

// One iteration each, since one run fills a whole database; the per-disc variant below leaves out
// 100000.
BENCHMARK(BM_SqliteAddDiscsCommitAtEnd)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_SqliteAddDiscsCommitEachDisc)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_SqliteFindByIdentity)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SqliteWalkArtistIndex)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteCloseAndReopen)->Arg(1000)->Unit(benchmark::kMicrosecond);
