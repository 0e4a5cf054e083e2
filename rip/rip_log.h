#pragma once
// The log of a rip (UTF-8 text beside the files): what read the disc and how, when, and per
// track where it lies, its CRC32 and AccurateRip checksums and whether the drive had to retry, so
// that the copy can be checked against the AccurateRip database or another rip later.
#include <cstdint>
#include <string>
#include <vector>

#include "rip/rip_plan.h"

struct RipFileResult {
    int track = 0;  // 0: the hidden track
    std::string fileName;
    DiscFrame first = 0, count = 0;
    uint32_t crc32 = 0, accurateRipV1 = 0, accurateRipV2 = 0;
    int retries = 0;
    std::vector<DiscFrame> disagreed;  // sectors whose reads never agreed
    std::string loudness;              // "-6.52 dB, peak 0.981232"; empty when not measured
};

struct RipLogFacts {
    std::string program;  // "Plavona 1.0"
    std::string drive, readMode;
    int readOffset = 0;
    std::string date;
    std::string outcome;             // "All tracks saved.", or why the rip stopped
    std::string verification;        // the AccurateRip verdicts, when the database was asked
    std::vector<std::string> notes;  // written before the tracks
};

std::string RipLogText(const RipPlan& plan, const std::vector<RipFileResult>& saved,
                       const RipLogFacts& facts);

// A checksum as the log writes it: 8 upper-case hex digits.
std::string HexWord(uint32_t value);
