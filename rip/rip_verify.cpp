/*
 * Judges a rip already on disk. CheckRip loads the sheet's image, reads each audio track through
 * in one-second chunks into AccurateRip sums, rebuilds the ripped disc's table with RippedDiscToc,
 * derives the ids from it, fetches the database file when a fetcher is given, and lets JudgeTracks
 * give the verdicts. Reading uses the image's own track positions, while ids and verdicts use the
 * rebuilt table.
 */
#include "rip/rip_verify.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "device/virtual/cue_sheet.h"
#include "platform/core/atomic_file.h"
#include "rip/rip_checksums.h"
#include "rip/rip_sheet.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFramesPerRead = 75;

// "MM:SS:FF" as a frame count; -1 when it is not one.
DiscFrame ParseMsf(const std::string& text) {
    int minutes = 0, seconds = 0, frames = 0;
    char end = 0;
    // The trailing %c makes sscanf return 4 when anything follows the frames, so "03:20:10x" is
    // refused; only three fields, each within its MSF range, pass.
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &minutes, &seconds, &frames, &end) != 3 ||
        minutes < 0 || minutes > 99 || seconds < 0 || seconds > 59 || frames < 0 || frames > 74) {
        return -1;
    }
    return MsfToFrame(minutes, seconds, frames);
}

bool StartsWithNoCase(const std::string& line, const std::string& head) {
    return line.size() >= head.size() &&
           std::equal(head.begin(), head.end(), line.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool RipCheck::AllAccurate() const {
    // False when the rip was not judged or got no verdicts, so a disc without tracks never counts
    // as accurate.
    return judged && !verdicts.empty() &&
           std::all_of(verdicts.begin(), verdicts.end(),
                       [](const TrackVerdict& v) { return v.kind == TrackVerdictKind::Accurate; });
}

DiscToc RippedDiscToc(const DiscImage& image, const std::string& sheetText) {
    DiscToc toc = image.toc;
    std::vector<TocTrack> data;
    DiscFrame leadOut = -1;
    std::istringstream lines(sheetText);
    for (std::string line; std::getline(lines, line);) {
        // Strips leading blanks and trailing CRs and spaces, so sheets with CRLF line ends still
        // parse.
        line.erase(0, line.find_first_not_of(" \t"));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        const std::string dataHead = std::string(kDataTrackRem) + " ";
        const std::string leadOutHead = std::string(kLeadOutRem) + " ";
        if (StartsWithNoCase(line, dataHead)) {
            int number = 0;
            char msf[16] = {};
            // A number outside 1..99 or a start inside the lead-in skips that line rather than
            // failing the sheet.
            if (std::sscanf(line.c_str() + dataHead.size(), "%d %15s", &number, msf) == 2 &&
                number >= 1 && number <= 99 && ParseMsf(msf) >= kLeadInFrames) {
                data.push_back({number, false, ParseMsf(msf), 0});
            }
        } else if (StartsWithNoCase(line, leadOutHead)) {
            leadOut = ParseMsf(line.substr(leadOutHead.size()));
        }
    }
    // Without data tracks or a usable lead-out, the image's own table stands unchanged.
    if (data.empty() || leadOut <= 0) {
        return toc;
    }
    // The audio ends at the lead-out, or a session gap before a data track that follows it.
    const int lastAudio = toc.tracks.empty() ? 0 : toc.tracks.back().number;
    DiscFrame audioEnd = leadOut;
    for (const TocTrack& track : data) {
        // Only a data track numbered after the last audio track ends the audio early, at its start
        // less the session gap; a leading data track leaves audioEnd at the lead-out.
        if (track.number > lastAudio) {
            audioEnd = std::min(audioEnd, track.start - kSessionGapFrames);
        }
    }
    // Every audio track moves by one amount, so the image's lead-out lands on audioEnd. For
    // example, with a data track 1, a sheet lead-out of 250000 and an image lead-out of 200000,
    // each audio start moves by 50000.
    const DiscFrame shift = audioEnd - toc.leadOut;
    for (TocTrack& track : toc.tracks) {
        track.start += shift;
    }
    for (const TocTrack& track : data) {
        const auto at = std::find_if(toc.tracks.begin(), toc.tracks.end(),
                                     [&](const TocTrack& t) { return t.number > track.number; });
        toc.tracks.insert(at, track);
    }
    for (size_t t = 0; t < toc.tracks.size(); ++t) {
        TocTrack& track = toc.tracks[t];
        // Only data tracks get a new length, running to the next track's start or, for the last
        // track, to the lead-out.
        if (!track.audio) {
            const DiscFrame end = t + 1 < toc.tracks.size() ? toc.tracks[t + 1].start : leadOut;
            track.length = end - track.start;
        }
    }
    toc.firstTrack = toc.tracks.front().number;
    toc.lastTrack = toc.tracks.back().number;
    toc.leadOut = leadOut;
    return toc;
}

RipCheck CheckRip(const fs::path& sheet, const AccurateRipFetcher& fetch,
                  const std::atomic<bool>& cancel) {
    RipCheck check;
    check.sheet = sheet;
    DiscImageResult loaded = LoadDiscImage(sheet);
    if (!loaded.image) {
        check.problem = sheet.string() + ": " + loaded.error;
        return check;
    }
    const FileContents text = ReadWholeFile(sheet);
    // The raw sheet text is read again for its REM lines; the loaded image gives the audio tracks.
    check.toc = RippedDiscToc(*loaded.image, std::string(text.bytes.begin(), text.bytes.end()));
    // Copied before the image is moved into the source.
    const DiscToc imageToc = loaded.image->toc;
    ImageRipSource source(std::move(*loaded.image));
    std::vector<TrackSums> sums;
    int firstAudio = -1, lastAudio = -1;
    // Both indices stay -1 when there is no audio track, and the read loop below then does
    // nothing.
    for (size_t t = 0; t < imageToc.tracks.size(); ++t) {
        if (imageToc.tracks[t].audio) {
            firstAudio = firstAudio < 0 ? static_cast<int>(t) : firstAudio;
            lastAudio = static_cast<int>(t);
        }
    }
    std::vector<uint8_t> buffer(size_t(kFramesPerRead) * kBytesPerFrame);
    for (int t = firstAudio; t >= 0 && t <= lastAudio; ++t) {
        const TocTrack& track = imageToc.tracks[size_t(t)];
        if (!track.audio) {
            continue;
        }
        // The flags mark the tracks that open and close the audio, which AccurateRip sums
        // differently at the disc's edges.
        AccurateRipSums trackSums(uint64_t(track.length) * kSamplesPerFrame, t == firstAudio,
                                  t == lastAudio);
        for (DiscFrame done = 0; done < track.length;) {
            if (cancel.load()) {
                check.problem = sheet.string() + ": the check was cancelled";
                return check;
            }
            const int count = std::min(kFramesPerRead, track.length - done);
            if (!source.Read(track.start + done, count, buffer.data()).ok) {
                char where[64];
                std::snprintf(where, sizeof where, ": track %02d cannot be read at ", track.number);
                check.problem = sheet.string() + where + MsfText(track.start + done) +
                                " (a file is damaged or missing)";
                return check;
            }
            trackSums.Add(buffer.data(), size_t(count) * kBytesPerFrame);
            done += count;
        }
        sums.push_back({track.number, trackSums.V1(), trackSums.V2(), true});
    }
    const std::optional<DiscIds> ids = ComputeDiscIds(check.toc);
    // No ids means the rebuilt table is impossible, and the rip is then not judged.
    if (!ids) {
        check.problem = sheet.string() + ": its table of contents is not one a disc can have";
        return check;
    }
    std::vector<AccurateRipResponse> responses;
    // Without a fetcher, or when nothing is found or parsed, responses stays empty and the tracks
    // are still judged; note keeps the reason.
    if (fetch) {
        const AccurateRipFetchResult fetched = fetch(ids->accurateRip, cancel);
        if (fetched.found) {
            std::string error;
            if (auto parsed = ParseAccurateRipFile(fetched.bytes, error)) {
                responses = std::move(*parsed);
            } else {
                check.note = error + ".";
            }
        } else {
            check.note = fetched.reason;
        }
    }
    check.verdicts = JudgeTracks(responses, check.toc, ids->accurateRip, sums);
    check.judged = true;
    return check;
}

std::vector<fs::path> FindSheets(const fs::path& folder) {
    std::vector<fs::path> sheets;
    std::error_code ec;
    // An error ends the walk silently, keeping the sheets found so far.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".cue" && it->is_regular_file(ec)) {
            sheets.push_back(it->path());
        }
    }
    // Sorted so that discs are checked and printed in path order.
    std::sort(sheets.begin(), sheets.end());
    return sheets;
}
