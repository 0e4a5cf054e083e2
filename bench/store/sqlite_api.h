#pragma once
// The few SQLite calls the comparison needs, loaded at run time, so that the benchmark needs no
// build-time dependency on SQLite; without the library the SQLite side is skipped.
#include <sqlite3.h>

struct SqliteApi {
    decltype(&sqlite3_open) open = nullptr;
    decltype(&sqlite3_close) close = nullptr;
    decltype(&sqlite3_exec) exec = nullptr;
    decltype(&sqlite3_prepare_v2) prepare = nullptr;
    decltype(&sqlite3_bind_text) bindText = nullptr;
    decltype(&sqlite3_bind_blob) bindBlob = nullptr;
    decltype(&sqlite3_step) step = nullptr;
    decltype(&sqlite3_reset) reset = nullptr;
    decltype(&sqlite3_finalize) finalize = nullptr;
    decltype(&sqlite3_column_int) columnInt = nullptr;
    decltype(&sqlite3_column_blob) columnBlob = nullptr;
    decltype(&sqlite3_errmsg) errmsg = nullptr;

    // nullptr when libsqlite3 cannot be loaded.
    static const SqliteApi* Get();
};
