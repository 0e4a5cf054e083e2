#include "rip/rip_sheet.h"

#include <cstdio>

#include "device/virtual/cue_sheet.h"

namespace {

std::string TrackLine(int number) {
    char text[32];
    std::snprintf(text, sizeof text, "  TRACK %02d AUDIO\n", number);
    return text;
}

std::string IndexLine(int number, DiscFrame inFile) {
    char text[32];
    std::snprintf(text, sizeof text, "    INDEX %02d ", number);
    return text + MsfText(inFile) + "\n";
}

}  // namespace

std::string CueQuoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        quoted += c == '"' ? '\'' : (byte < 0x20 || byte == 0x7F) ? ' ' : c;
    }
    return quoted + "\"";
}

std::string RipSheetText(const RipPlan& plan, const DiscToc& toc, const std::string& program) {
    std::string sheet;
    if (!plan.ids.freedb.empty()) {
        sheet += "REM DISCID " + plan.ids.freedb + "\n";
        sheet += "REM MUSICBRAINZ_DISCID " + plan.ids.musicBrainz + "\n";
    }
    // The data tracks are not saved, yet the disc ids count them: where they lie and where the
    // disc ends let a later check of the files work out the ids the rip was made under.
    for (const TocTrack& track : toc.tracks) {
        if (!track.audio) {
            char number[8];
            std::snprintf(number, sizeof number, "%02d ", track.number);
            sheet += std::string(kDataTrackRem) + " " + number + MsfText(track.start) + "\n";
        }
    }
    if (!plan.dataTracks.empty()) {
        sheet += std::string(kLeadOutRem) + " " + MsfText(toc.leadOut) + "\n";
    }
    sheet += "REM COMMENT " + CueQuoted(program) + "\n";
    if (!plan.catalog.empty()) {
        sheet += "CATALOG " + plan.catalog + "\n";
    }
    sheet += "PERFORMER " + CueQuoted(plan.artist) + "\n";
    sheet += "TITLE " + CueQuoted(plan.title) + "\n";

    size_t nextFile = 0;
    DiscFrame fileStart = 0;
    // FILE lines for every file that begins at or before `frame`. The sheet format names no type
    // for FLAC or Opus: WAVE is the one that cue readers (players, taggers, splitters) take as
    // audio that the file's own format decodes, and what rippers write for any compressed track
    // file, so a FLAC rip's sheet plays in the virtual drive and an Opus rip's in other players;
    // BINARY would be read as raw samples, MP3 as MPEG audio.
    const auto filesUpTo = [&](DiscFrame frame) {
        while (nextFile < plan.files.size() && plan.files[nextFile].first <= frame) {
            sheet += "FILE " + CueQuoted(plan.files[nextFile].fileName) + " WAVE\n";
            fileStart = plan.files[nextFile].first;
            ++nextFile;
        }
    };
    const bool hidden = !plan.files.empty() && plan.files.front().track == 0;
    for (size_t t = 0; t < toc.tracks.size(); ++t) {
        const TocTrack& track = toc.tracks[t];
        if (!track.audio) {
            continue;
        }
        DiscFrame pregap = t < plan.pregapStarts.size() ? plan.pregapStarts[t] : track.start;
        if (t == 0 && hidden && pregap >= track.start) {
            // The audio before track 1 is its pregap, and holds its TRACK line.
            pregap = kLeadInFrames;
        }
        filesUpTo(std::min(pregap, track.start));
        sheet += TrackLine(track.number);
        for (const RipFilePlan& file : plan.files) {
            if (file.track == track.number) {
                sheet += "    TITLE " + CueQuoted(file.title) + "\n";
                sheet += "    PERFORMER " + CueQuoted(file.artist) + "\n";
                if (file.preEmphasis) {
                    sheet += "    FLAGS PRE\n";
                }
                if (!file.isrc.empty()) {
                    sheet += "    ISRC " + file.isrc + "\n";
                }
            }
        }
        if (pregap < track.start) {
            sheet += IndexLine(0, pregap - fileStart);
        }
        filesUpTo(track.start);
        sheet += IndexLine(1, track.start - fileStart);
    }
    return sheet;
}
