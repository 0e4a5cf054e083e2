#include "library/clean_stamp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace {

constexpr const char* kStampHeading = "plavona clean data file 1";

std::filesystem::path CacheFolder() {
    // A relative $XDG_CACHE_HOME is to be ignored: it would name a folder under wherever the
    // program was started.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
        return std::filesystem::path(cache) / "plavona";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::filesystem::path(home) / ".cache" / "plavona";
    }
    return {};
}

std::string CanonicalName(const std::string& path) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path, error).lexically_normal().string()
                 : canonical.string();
}

// FNV-1a: stable from run to run and build to build, unlike std::hash.
uint64_t NameHash(const std::string& text) {
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The note's text: the canonical name is kept in it too, so that two names that hash alike never
// take each other's note.
std::string StampText(const std::string& canonicalName, const FileStamp& stamp) {
    std::ostringstream text;
    text << kStampHeading << '\n'
         << canonicalName << '\n'
         << stamp.device << ' ' << stamp.inode << ' ' << stamp.size << ' ' << stamp.modifiedNs
         << ' ' << stamp.changedNs << '\n';
    return text.str();
}

}  // namespace

std::optional<FileStamp> StampOfFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    const auto ns = [](const timespec& t) {
        return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return FileStamp{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                     static_cast<int64_t>(status.st_size), ns(status.st_mtim), ns(status.st_ctim)};
}

std::filesystem::path CleanStampFile(const std::string& dataPath) {
    const std::filesystem::path folder = CacheFolder();
    if (folder.empty()) {
        return {};
    }
    std::ostringstream name;
    name << "clean-" << std::hex << NameHash(CanonicalName(dataPath));
    return folder / name.str();
}

bool CleanStampFits(const std::string& dataPath) {
    const std::filesystem::path file = CleanStampFile(dataPath);
    const std::optional<FileStamp> now = StampOfFile(dataPath);
    if (file.empty() || !now) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return kept == StampText(CanonicalName(dataPath), *now);
}

void KeepCleanStamp(const std::string& dataPath) {
    const std::filesystem::path file = CleanStampFile(dataPath);
    const std::optional<FileStamp> now = StampOfFile(dataPath);
    if (file.empty() || !now) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Written aside and renamed over the old note, so that a reader sees one note or the other
    // whole. Not synced: a note lost in a crash costs one more reading of the file, no more.
    std::filesystem::path aside = file;
    aside += "." + std::to_string(::getpid()) + ".new";
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        out << StampText(CanonicalName(dataPath), *now);
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(aside, error);
            return;
        }
    }
    std::filesystem::rename(aside, file, error);
    if (error) {
        std::filesystem::remove(aside, error);
    }
}

void DropCleanStamp(const std::string& dataPath) {
    const std::filesystem::path file = CleanStampFile(dataPath);
    if (!file.empty()) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}
