#pragma once
// Saving a disc as files: reads the source track by track, encodes each to FLAC or Opus under a
// temporary name (".NAME.part") and gives it its name only when it is whole, then writes the
// sheet and the log. Runs on whatever thread calls it (the loudness is measured beside it, on a
// thread of its own); progress goes to a callback and a flag stops it between two reads. Every
// file finished before a stop or a failure is kept.
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rip/accuraterip_database.h"
#include "rip/cover_art.h"
#include "rip/rip_log.h"
#include "rip/rip_output_file.h"
#include "rip/rip_plan.h"
#include "rip/rip_settings.h"
#include "rip/rip_source.h"
#include "rip/track_writer.h"

constexpr int kDefaultFlacLevel = 5;

struct RipRequest {
    std::filesystem::path folder;  // the artist folders go under it
    int level = kDefaultFlacLevel;
    RipFormat format = RipFormat::Flac;
    int opusBitrate = kDefaultOpusBitrate;  // kbit/s
    RipTexts texts;
    std::string program = "Plavona";
    std::optional<CoverArt> cover;  // the release's front cover, when one was found
    CoverArtUse coverUse = CoverArtUse::Both;
    // Measured while reading, tagged when the disc is done: ReplayGain in FLAC, the R128 gains in
    // Opus.
    bool replayGain = true;
    std::vector<std::string> notes;  // for the log: where the texts came from, what was missing
    RipFileOpener open = CreatePosixOutputFile;
    AccurateRipFetcher accurateRip;    // empty: the rip is not checked against the database
    int retries = kDefaultRipRetries;  // [Rip] Retries=
    // What the result and the log say when the cancel flag stops the rip.
    std::string stoppedMessage = "Saving the disc was cancelled.";
};

struct RipProgress {
    int track = 0;            // being read; 0: the hidden track
    int file = 0, files = 0;  // from 1
    int percent = 0;          // of the whole disc
};

enum class RipOutcome { Saved, Cancelled, Failed };

struct RipResult {
    RipOutcome outcome = RipOutcome::Failed;
    std::string message;  // for the person: what happened, and what was kept
    RipPlan plan;
    std::vector<RipFileResult> saved;
    std::filesystem::path sheet, log;  // empty when not written
    // Per audio track, against the AccurateRip database; empty when it was not asked.
    std::vector<TrackVerdict> verdicts;
    std::string accurateRipNote;  // why the database gave nothing, when it did not
};

RipResult RunRip(RipSource& source, const RipRequest& request, const std::atomic<bool>& cancel,
                 const std::function<void(const RipProgress&)>& progress);
