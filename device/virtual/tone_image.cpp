/*
 * Turns comma-separated track lengths into frame counts and writes a test disc image from them.
 * The image is a raw BIN of 16-bit stereo frames, where each track is either all zero or a sine
 * tone at its own pitch, plus a cue sheet with one AUDIO track per length. ParseTrackLengths
 * produces the lengths that WriteToneImage takes. ToneSample rebuilds any tone sample from the
 * same helpers the writer uses. The BIN is written first, and the sheet is replaced only after the
 * BIN is written.
 */
#include "device/virtual/tone_image.h"

#include <cmath>
#include <fstream>
#include <numbers>

#include "disc/disc_time.h"
#include "platform/core/atomic_file.h"
#include "platform/core/decimal_digits.h"

namespace fs = std::filesystem;

namespace {

// Needs a colon before a dot, and each field must pass ParseDecimalDigits. For example, "3:41.70"
// becomes (3*60+41)*75+70 = 16645 frames.
std::optional<DiscFrame> ParseLength(std::string_view text) {
    const size_t colon = text.find(':');
    const size_t dot = text.find('.');
    if (colon == std::string_view::npos || dot == std::string_view::npos || dot < colon) {
        return std::nullopt;
    }
    const int minutes = ParseDecimalDigits(text.substr(0, colon), 2);
    const int seconds = ParseDecimalDigits(text.substr(colon + 1, dot - colon - 1), 2);
    const int frames = ParseDecimalDigits(text.substr(dot + 1), 2);
    // Seconds must lie in 0..59 and frames in 0..74, so "1:60.00" and "0:10.75" are refused.
    if (minutes < 0 || seconds < 0 || seconds >= 60 || frames < 0 || frames >= kFramesPerSecond) {
        return std::nullopt;
    }
    return MsfToFrame(minutes, seconds, frames);
}

}  // namespace

std::optional<std::vector<DiscFrame>> ParseTrackLengths(std::string_view text, std::string& error) {
    std::vector<DiscFrame> lengths;
    // Starting at the lead-in makes total the absolute address just past the last track, which is
    // what the disc limit is checked against.
    DiscFrame total = kLeadInFrames;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // An empty item, from an empty text or a doubled or trailing comma, has no colon, so
        // ParseLength refuses it.
        const std::string_view item = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const std::optional<DiscFrame> length = ParseLength(item);
        if (!length) {
            error = "\"" + std::string(item) + "\" is not a length M:SS.FF (e.g. 3:41.70)";
            return std::nullopt;
        }
        if (*length == 0) {
            error = "a track cannot be empty";
            return std::nullopt;
        }
        total += *length;
        lengths.push_back(*length);
        // The check runs after the push, so the 100th track is the one that fails.
        if (lengths.size() > 99 || total > kLastDiscFrame + 1) {
            error = "a disc holds at most 99 tracks and ends by 99:59:74";
            return std::nullopt;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return lengths;
}

namespace {

// Pitches a whole tone apart from 220 Hz.
double ToneFrequency(int track) {
    // Track 1 is at 220 Hz and track 7 at 440 Hz, because (7-1)/6 gives one doubling.
    return 220.0 * std::pow(2.0, (track - 1) / 6.0);
}

int16_t ToneSampleAt(double frequency, int64_t n) {
    // n counts samples at 44100 Hz from the track's own start, so phase 0 falls on each track's
    // first sample.
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(n) / 44100.0;
    return static_cast<int16_t>(std::lround(8192.0 * std::sin(phase)));  // a quarter of full scale
}

}  // namespace

// Uses the same frequency and sample helpers as WriteToneImage, so a test gets exactly the value
// written.
int16_t ToneSample(int track, int64_t n) {
    return ToneSampleAt(ToneFrequency(track), n);
}

bool WriteToneImage(const fs::path& cuePath, const std::vector<DiscFrame>& lengths,
                    std::string& error, ImageSound sound) {
    fs::path binPath = cuePath;
    binPath.replace_extension(".bin");
    {
        // The stream lives in its own block so it is closed before the sheet that names it is
        // written.
        std::ofstream bin(binPath, std::ios::binary | std::ios::trunc);
        // Starts zero-filled, and Silence writes this same zero frame for every frame of every
        // track.
        std::vector<char> frame(kBytesPerFrame);
        if (sound == ImageSound::Silence) {
            for (size_t t = 0; t < lengths.size() && bin; ++t) {
                for (DiscFrame f = 0; f < lengths[t]; ++f) {
                    bin.write(frame.data(), kBytesPerFrame);
                }
            }
        }
        // The sound test inside the condition makes this loop do nothing for Silence. A failed
        // write stops it at the next track.
        for (size_t t = 0; t < lengths.size() && bin && sound == ImageSound::Tones; ++t) {
            const double frequency = ToneFrequency(static_cast<int>(t) + 1);
            // n restarts at 0 for each track, matching the n that ToneSample takes.
            int64_t n = 0;
            for (DiscFrame f = 0; f < lengths[t]; ++f) {
                for (int s = 0; s < kSamplesPerFrame; ++s, ++n) {
                    // The cast to unsigned gives the two's-complement bytes, so -1 is written as
                    // FF FF. Each sample takes 4 bytes: left then right, low byte first.
                    const auto sample = static_cast<uint16_t>(ToneSampleAt(frequency, n));
                    for (int channel = 0; channel < 2; ++channel) {
                        frame[size_t(s) * 4 + channel * 2] = static_cast<char>(sample & 0xFF);
                        frame[size_t(s) * 4 + channel * 2 + 1] = static_cast<char>(sample >> 8);
                    }
                }
                bin.write(frame.data(), kBytesPerFrame);
            }
        }
        // Flushing before the test makes a failure of the buffered tail show up in the stream's
        // state.
        bin.flush();
        if (!bin) {
            error = "cannot write " + binPath.string();
            return false;
        }
    }
    // The sheet uses CRLF line endings, and FILE gives only the BIN's file name, so the BIN must
    // sit beside the sheet.
    std::string sheet =
        "REM made by plavona-drive\r\nFILE \"" + binPath.filename().string() + "\" BINARY\r\n";
    // Offsets count from the BIN's start, without the lead-in. So for "0:20.00,0:35.00", track 1
    // is at 00:00:00 and track 2 at 1500 frames, which is 00:20:00.
    DiscFrame at = 0;
    for (size_t t = 0; t < lengths.size(); ++t) {
        const Msf msf = FrameToMsf(at);
        char line[128];
        std::snprintf(line, sizeof line, "  TRACK %02zu AUDIO\r\n    INDEX 01 %02d:%02d:%02d\r\n",
                      t + 1, msf.minutes, msf.seconds, msf.frames);
        sheet += line;
        at += lengths[t];
    }
    // If this fails, the BIN written above stays on disk.
    if (!ReplaceFileAtomically(cuePath, sheet)) {
        error = "cannot write " + cuePath.string();
        return false;
    }
    return true;
}
