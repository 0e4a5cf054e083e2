/*
 * Turns a list of folders into the rips below them. Each given folder is checked and walked once,
 * and every CUE or FLAC file found is filed under its own parent folder. A folder with any sheet
 * then gives one place per sheet and nothing for its FLAC files. A folder with FLAC files and no
 * sheet gives one TrackFiles place listing them. Problems with roots or subfolders are collected
 * rather than stopping the walk.
 */
#include "rip_scan/rip_places.h"

#include <algorithm>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// Compares case-blind, so "Track.FLAC" and "DISC.CUE" both count; the expected extension must be
// given lower-case with its dot.
bool HasExtension(const fs::path& path, const std::string& lowerExtension) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == lowerExtension;
}

struct FolderContents {
    std::set<fs::path> sheets, flacs;  // a folder walked twice holds them once
};

// Walks `root` without following links to folders (a link back up would never end); files
// reached through a link are taken as they are.
void Walk(const fs::path& root, std::map<fs::path, FolderContents>& folders,
          std::vector<FolderProblem>& problems) {
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        problems.push_back({root, "cannot be read (" + ec.message() + ")"});
        return;
    }
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            problems.push_back({it->path(), "cannot be read (" + ec.message() + ")"});
            ec.clear();
            continue;
        }
        const fs::path& path = it->path();
        std::error_code typeError;
        // Follows a link to a file; an entry whose type cannot be read is passed over, like
        // folders and anything that is not a regular file.
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        if (HasExtension(path, ".cue")) {
            folders[path.parent_path()].sheets.insert(path);
        } else if (HasExtension(path, ".flac")) {
            folders[path.parent_path()].flacs.insert(path);
        }
    }
}

}  // namespace

RipPlaces FindRipPlaces(const std::vector<fs::path>& roots) {
    RipPlaces found;
    std::map<fs::path, FolderContents> folders;
    std::set<fs::path> walked;
    for (const fs::path& root : roots) {
        std::error_code ec;
        const fs::file_status status = fs::status(root, ec);
        // A missing root, one whose status cannot be read and one that is a file each get their
        // own reason, and the next root is tried.
        if (!fs::is_directory(status)) {
            const bool missing = status.type() == fs::file_type::not_found;
            found.problems.push_back({root, missing ? "does not exist"
                                            : ec    ? "cannot be read (" + ec.message() + ")"
                                                    : "is not a folder"});
            continue;
        }
        // The same folder given twice is walked once; one inside another gives its rips once.
        const fs::path canonical = fs::weakly_canonical(root, ec);
        // When the canonical form cannot be had, the root as given is used, both as the key of the
        // walked set and for the walk itself.
        if (!walked.insert(ec ? root : canonical).second) {
            continue;
        }
        Walk(ec ? root : canonical, folders, found.problems);
    }
    for (auto& [folder, contents] : folders) {
        if (!contents.sheets.empty()) {
            for (const fs::path& sheet : contents.sheets) {
                found.places.push_back({RipKind::Sheet, sheet, {}});
            }
        } else if (!contents.flacs.empty()) {
            found.places.push_back(
                {RipKind::TrackFiles, folder, {contents.flacs.begin(), contents.flacs.end()}});
        }
    }
    // The map already orders folders, but a folder's sheets and other folders' paths interleave,
    // so the places are sorted on their own paths.
    std::sort(found.places.begin(), found.places.end(),
              [](const RipPlace& a, const RipPlace& b) { return a.path < b.path; });
    return found;
}
