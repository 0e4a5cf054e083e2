#pragma once
// Judging a rip already on disk against the AccurateRip database: a CUE sheet with its audio (one
// FLAC or WAV image, or one file per track, as the virtual drive reads them), read through,
// nothing written. The sheet's "REM DATATRACK" and "REM LEADOUT" lines (rip/rip_sheet.h) put
// back the data tracks a rip leaves out, so that the disc's ids are the ones it was ripped under;
// other REM lines are ignored.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "rip/accuraterip_database.h"
#include "rip/image_rip_source.h"

struct RipCheck {
    std::filesystem::path sheet;
    bool judged = false;  // false: the files could not be read through (`problem` says why)
    std::string problem;  // names the file
    std::string note;     // why the database gave nothing, when it did not
    DiscToc toc;          // as the disc was, data tracks included
    std::vector<TrackVerdict> verdicts;
    bool AllAccurate() const;
};

// The table of contents of the disc a sheet was ripped from: `image`'s audio tracks, moved to
// where they lay, and the data tracks of its REM lines.
DiscToc RippedDiscToc(const DiscImage& image, const std::string& sheetText);

RipCheck CheckRip(const std::filesystem::path& sheet, const AccurateRipFetcher& fetch,
                  const std::atomic<bool>& cancel);

// The sheets in `folder` and below it, in name order.
std::vector<std::filesystem::path> FindSheets(const std::filesystem::path& folder);
