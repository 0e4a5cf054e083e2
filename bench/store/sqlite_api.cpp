/*
 * Resolves the SQLite entry points from libsqlite3.so.0 at run time with dlopen and dlsym. Get
 * loads the library only on its first call, through a function-local static. It caches either a
 * pointer to a filled table or nullptr when the library or any one symbol is missing, and later
 * calls return that same result without trying again. The library handle is never closed, so the
 * function pointers stay valid for the rest of the program.
 */
#include "sqlite_api.h"

#include <dlfcn.h>

namespace {
template <typename F>
bool Load(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}
}  // namespace

const SqliteApi* SqliteApi::Get() {
    static const SqliteApi* api = []() -> const SqliteApi* {
        void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            return nullptr;
        }
        // Static, so the returned pointer outlives the lambda.
        static SqliteApi loaded;
        // && stops at the first missing symbol, and then the whole table is rejected, not just
        // that entry.
        const bool ok = Load(library, "sqlite3_open", loaded.open) &&
                        Load(library, "sqlite3_close", loaded.close) &&
                        Load(library, "sqlite3_exec", loaded.exec) &&
                        Load(library, "sqlite3_prepare_v2", loaded.prepare) &&
                        Load(library, "sqlite3_bind_text", loaded.bindText) &&
                        Load(library, "sqlite3_bind_blob", loaded.bindBlob) &&
                        Load(library, "sqlite3_step", loaded.step) &&
                        Load(library, "sqlite3_reset", loaded.reset) &&
                        Load(library, "sqlite3_finalize", loaded.finalize) &&
                        Load(library, "sqlite3_column_int", loaded.columnInt) &&
                        Load(library, "sqlite3_column_blob", loaded.columnBlob) &&
                        Load(library, "sqlite3_errmsg", loaded.errmsg);
        return ok ? &loaded : nullptr;
    }();
    return api;
}
