/*
 * Builds the rip log as one string, in a fixed order. First come the program, date, drive, read
 * mode and offset, then the disc's identity and ids, and then any notes. Each data track gets one
 * line saying it was not saved. Each saved file gets a block with its position, CRC32, AccurateRip
 * sums, pre-emphasis, loudness and retries. The outcome line comes last.
 */
#include "rip/rip_log.h"

#include <cstdio>

#include "device/virtual/cue_sheet.h"

std::string HexWord(uint32_t value) {
    char text[16];
    // Zero-padded to eight digits, so 0x1A2B is written "00001A2B".
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

namespace {

std::string TrackName(int track) {
    char text[32];
    // Track 0 is the hidden track; other numbers are padded to two digits, so 7 is written "Track
    // 07".
    std::snprintf(text, sizeof text, track == 0 ? "Hidden track" : "Track %02d", track);
    return text;
}

}  // namespace

std::string RipLogText(const RipPlan& plan, const std::vector<RipFileResult>& saved,
                       const RipLogFacts& facts) {
    std::string log;
    log += facts.program + " disc log\n\n";
    log += "Date:            " + facts.date + "\n";
    log += "Drive:           " + facts.drive + "\n";
    log += "Read mode:       " + facts.readMode + "\n";
    log += "Read offset:     " + std::to_string(facts.readOffset) + " samples\n\n";
    log += "Artist:          " + plan.artist + "\n";
    log += "Title:           " + plan.title + "\n";
    log += "MusicBrainz id:  " + plan.ids.musicBrainz + "\n";
    log += "freedb id:       " + plan.ids.freedb + "\n";
    log += "AccurateRip id:  " + plan.accurateRip.Text() + "\n\n";
    for (const std::string& note : facts.notes) {
        log += note + "\n";
    }
    if (!facts.notes.empty()) {
        log += "\n";
    }
    for (const int data : plan.dataTracks) {
        log += TrackName(data) + ": a data track, not saved\n\n";
    }
    for (const RipFileResult& file : saved) {
        log += TrackName(file.track) + "\n";
        log += "  File:          " + file.fileName + "\n";
        log += "  Start:         " + MsfText(file.first) + " (sector " +
               std::to_string(file.first - kLeadInFrames) + ")\n";
        log += "  Length:        " + MsfText(file.count) + " (" + std::to_string(file.count) +
               " sectors)\n";
        log += "  CRC32:         " + HexWord(file.crc32) + "\n";
        // The hidden track gets no AccurateRip line, because only numbered tracks are checked
        // against the database.
        if (file.track > 0) {
            log += "  AccurateRip:   v1 " + HexWord(file.accurateRipV1) + ", v2 " +
                   HexWord(file.accurateRipV2) + "\n";
        }
        // The saved result does not carry pre-emphasis, so it is looked up in the plan by track
        // number.
        for (const RipFilePlan& planned : plan.files) {
            if (planned.track == file.track && planned.preEmphasis) {
                log += "  Pre-emphasis:  yes; the audio is saved as read, FLAGS PRE in the sheet\n";
            }
        }
        if (!file.loudness.empty()) {
            log += "  ReplayGain:    " + file.loudness + "\n";
        }
        log += "  Retries:       " +
               (file.retries == 0 ? std::string("none") : std::to_string(file.retries)) + "\n\n";
    }
    log += facts.outcome + "\n";
    return log;
}
