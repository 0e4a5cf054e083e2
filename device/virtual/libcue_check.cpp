// libcue lives alone in this file: its cdtext_get() clashes with libcdio's, so no other source
// file includes both headers.
#include "device/virtual/libcue_check.h"

#include <libcue.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace {

// Frames to MM:SS:FF at 75 frames a second: 4530 frames are 60 seconds and 30 frames, "01:00:30".
std::string Time(int frames) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", frames / 75 / 60, frames / 75 % 60,
                  frames % 75);
    return text;
}

// Only what the drive uses: no CD-TEXT or REM lines, so no text of the sheet reaches libcue's
// string handling.
std::string CleanSheet(const CueSheet& sheet) {
    std::string text;
    int file = -1;
    for (const CueTrack& track : sheet.tracks) {
        // A FILE line is written only when the file changes, so consecutive tracks of one file
        // share one line.
        if (track.file != file) {
            file = track.file;
            const CueFile& f = sheet.files[file];
            text += "FILE \"" + f.name + "\" " + (f.type == CueFileType::Wave ? "WAVE" : "BINARY") +
                    "\n";
        }
        char number[8];
        std::snprintf(number, sizeof number, "%02d", track.number);
        text += "  TRACK " + std::string(number) + " " + track.type + "\n";
        if (track.pregapFrames > 0) {
            text += "    PREGAP " + Time(track.pregapFrames) + "\n";
        }
        for (const CueIndex& index : track.indexes) {
            std::snprintf(number, sizeof number, "%02d", index.number);
            text += "    INDEX " + std::string(number) + " " + Time(index.frame) + "\n";
        }
        if (track.postgapFrames > 0) {
            text += "    POSTGAP " + Time(track.postgapFrames) + "\n";
        }
    }
    return text;
}

struct CdDeleter {
    void operator()(Cd* cd) const { cd_delete(cd); }
};

// libcue's parser keeps its state in globals.
std::mutex& ParserLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

bool CheckWithLibcue(const CueSheet& sheet, std::string& error) {
    const std::string text = CleanSheet(sheet);
    // The guard lasts until return, so the parse, every query and cd_delete all run under it.
    std::lock_guard<std::mutex> guard(ParserLock());
    // CdDeleter frees the parsed Cd on every return path.
    std::unique_ptr<Cd, CdDeleter> cd(cue_parse_string(text.c_str()));
    if (!cd) {
        error = "the sheet's tracks cannot be read";
        return false;
    }
    // The counts must match before tracks are compared one by one.
    if (cd_get_ntrack(cd.get()) != static_cast<int>(sheet.tracks.size())) {
        error = "the sheet's tracks cannot be read consistently";
        return false;
    }
    for (size_t i = 0; i < sheet.tracks.size(); ++i) {
        const CueTrack& ours = sheet.tracks[i];
        // libcue numbers tracks from 1, the sheet's vector from 0.
        const Track* theirs = cd_get_track(cd.get(), static_cast<int>(i) + 1);
        const char* fileName = theirs != nullptr ? track_get_filename(theirs) : nullptr;
        // Compared: file name, audio mode and INDEX 01. INDEX 00 is compared only when the sheet
        // has one, since a negative Index(0) skips it.
        const bool agree = theirs != nullptr && fileName != nullptr &&
                           sheet.files[ours.file].name == fileName &&
                           (track_get_mode(theirs) == MODE_AUDIO) == ours.audio &&
                           track_get_index(theirs, 1) == ours.Index(1) &&
                           (ours.Index(0) < 0 || track_get_index(theirs, 0) == ours.Index(0));
        if (!agree) {
            error = "track " + std::to_string(ours.number) + " cannot be read consistently";
            return false;
        }
    }
    return true;
}
