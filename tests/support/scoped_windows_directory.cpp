/*
 * Both constructors settle path_ first and then call Enter, which keeps any earlier PLAVONA_WINDIR
 * before pointing the variable at this folder; the destructor puts the variable back and deletes
 * the folder.
 */
#include "support/scoped_windows_directory.h"

#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>

ScopedWindowsDirectory::ScopedWindowsDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "plavona-windir-XXXXXX").string();
    // mkdtemp replaces the six X's in place and makes the folder with owner-only rights; if it
    // fails, the constructor throws and no destructor runs.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary Windows directory");
    }
    path_ = pattern;
    Enter();
}

ScopedWindowsDirectory::ScopedWindowsDirectory(const std::filesystem::path& path) : path_(path) {
    std::filesystem::create_directories(path_);
    Enter();
}

void ScopedWindowsDirectory::Enter() {
    if (const char* previous = std::getenv("PLAVONA_WINDIR")) {
        previous_ = previous;
    }
    ::setenv("PLAVONA_WINDIR", path_.c_str(), 1);
}

ScopedWindowsDirectory::~ScopedWindowsDirectory() {
    if (previous_) {
        ::setenv("PLAVONA_WINDIR", previous_->c_str(), 1);
    } else {
        ::unsetenv("PLAVONA_WINDIR");
    }
    // Failures are ignored because a destructor must not throw.
    std::error_code ignored;
    // A test may have taken its own rights away to provoke a failure.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}
