#pragma once
// Where the rips below some folders are: every CUE sheet, and every folder of FLAC files that
// holds no sheet (its files one a track). A folder with a sheet leaves its audio files to the
// sheet. Only names are read here: no file is opened.
#include <filesystem>
#include <string>
#include <vector>

enum class RipKind { Sheet, TrackFiles };

struct RipPlace {
    RipKind kind = RipKind::Sheet;
    std::filesystem::path path;                // the sheet, or the folder
    std::vector<std::filesystem::path> files;  // TrackFiles: its FLAC files, by name
};

struct FolderProblem {
    std::filesystem::path path;
    std::string reason;
};

struct RipPlaces {
    std::vector<RipPlace> places;         // by path, so that a scan goes the same way every time
    std::vector<FolderProblem> problems;  // a folder given or found that cannot be read
};

RipPlaces FindRipPlaces(const std::vector<std::filesystem::path>& folders);
