/*
 * Works out a RipPlan from the table of contents, the pregap starts and the known texts before any
 * audio is read. PlanRip applies fallback names, picks an album folder that is new or holds an
 * unfinished rip of this disc, and keeps each pregap start between the previous track's start and
 * the track's own. The sheet, the log and the track files claim their names from one NameSet. Each
 * file's tags are its own, then the disc's common ones, then the song's extra ones; data tracks
 * get no file and are only listed.
 */
#include "rip/rip_plan.h"

#include <algorithm>
#include <cstdio>

#include "rip/rip_resume.h"
#include "rip/safe_file_names.h"

namespace fs = std::filesystem;

namespace {

std::string TwoDigits(int number) {
    char text[8];
    // "%02d" pads to two digits: 7 gives "07", 12 gives "12", and larger numbers print in full.
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

const std::string& Nth(const std::vector<std::string>& texts, int number) {
    static const std::string none;
    // Numbers are 1-based; 0, negatives and numbers past the end give the shared empty string,
    // which callers treat as unknown.
    return number >= 1 && size_t(number) <= texts.size() ? texts[size_t(number) - 1] : none;
}

// A folder under `parent` named after `text` that does not exist yet, or holds a rip of this
// disc that was stopped before it was whole (rip_resume.h).
fs::path FreshFolder(const fs::path& parent, const std::string& text, const char* fallback,
                     const std::string& discId, RipFormat format) {
    NameSet taken;
    for (;;) {
        const std::string name = taken.Claim(text, "", fallback);
        std::error_code ec;
        // An error from exists counts as the name not existing, so that name is returned.
        if (!fs::exists(parent / name, ec) || IsUnfinishedRipOf(parent / name, discId, format)) {
            return parent / name;
        }
    }
}

// An ISRC is 12 letters and digits; a catalogue number 13 digits. Anything else stays out of the
// sheet, whose readers expect exactly that.
bool ShapedAs(const std::string& text, size_t size, bool letters) {
    // Exact length and nothing but digits, plus capital letters when `letters`: an ISRC written
    // with lowercase letters or hyphens is left out.
    return text.size() == size && std::all_of(text.begin(), text.end(), [&](char c) {
               return (c >= '0' && c <= '9') || (letters && c >= 'A' && c <= 'Z');
           });
}

}  // namespace

std::string UntitledTrack(int number) {
    return "Track " + TwoDigits(number);
}

RipPlan PlanRip(const DiscToc& toc, const std::vector<DiscFrame>& pregapStarts,
                const RipTexts& texts, const fs::path& folder, RipFormat format) {
    RipPlan plan;
    plan.artist = texts.artist.empty() ? kUnknownArtist : texts.artist;
    plan.title = texts.title.empty() ? kUnknownTitle : texts.title;
    const fs::path artistFolder = folder / SafeFileName(plan.artist, "", kUnknownArtist);
    // When ComputeDiscIds gives nothing the ids are default ones; an empty MusicBrainz id makes
    // IsUnfinishedRipOf refuse every folder, and the id tags below are skipped.
    plan.ids = ComputeDiscIds(toc).value_or(DiscIds{});
    plan.albumFolder =
        FreshFolder(artistFolder, plan.title, kUnknownTitle, plan.ids.musicBrainz, format);
    plan.pregapStarts = pregapStarts;
    // One pregap start per track: missing entries become 0 and extras are dropped; the loop below
    // turns 0 into the track's start.
    plan.pregapStarts.resize(toc.tracks.size());
    for (size_t t = 0; t < toc.tracks.size(); ++t) {
        const DiscFrame start = toc.tracks[t].start;
        const DiscFrame previous = t > 0 ? toc.tracks[t - 1].start : kLeadInFrames;
        DiscFrame& pregap = plan.pregapStarts[t];
        // A pregap of 0 or past the start becomes the start; one before the previous track's start
        // is raised to it, e.g. 14000 with the previous track at 15000 becomes 15000.
        if (pregap <= 0 || pregap > start) {
            pregap = start;
        }
        pregap = std::max(pregap, previous);
    }

    NameSet names;
    // The sheet, log and track files share this NameSet, so a name it has handed out is not handed
    // out again.
    plan.sheetName = names.Claim(plan.title, ".cue", kUnknownTitle);
    plan.logName = names.Claim(plan.title, ".log", kUnknownTitle);

    // Both count every track in the table, data tracks included.
    VorbisComments common = {{"ALBUMARTIST", plan.artist},
                             {"ALBUM", plan.title},
                             {"TRACKTOTAL", std::to_string(toc.tracks.size())},
                             {"TOTALTRACKS", std::to_string(toc.tracks.size())}};
    if (!texts.genre.empty()) {
        common.push_back({"GENRE", texts.genre});
    }
    if (!plan.ids.musicBrainz.empty()) {
        common.push_back({"MUSICBRAINZ_DISCID", plan.ids.musicBrainz});
        // DISCID is written only together with the MusicBrainz id, as both come from the same
        // ComputeDiscIds result.
        common.push_back({"DISCID", plan.ids.freedb});
    }
    common.insert(common.end(), texts.discComments.begin(), texts.discComments.end());
    // The disc's own codes first: they are what was pressed on it.
    for (const std::string& catalog : {toc.codes.catalog, texts.catalog}) {
        // The first code of the right shape wins, so the texts' catalogue number is used only when
        // the disc's own is missing or malformed.
        if (plan.catalog.empty() && ShapedAs(catalog, 13, false)) {
            plan.catalog = catalog;
        }
    }

    const auto addFile = [&](int track, std::string title, std::string artist, DiscFrame first,
                             DiscFrame count, const VorbisComments& extra) {
        RipFilePlan file;
        file.track = track;
        file.title = std::move(title);
        file.artist = std::move(artist);
        file.first = first;
        file.count = count;
        // Track 3 titled "Intro" asks for "03 Intro" plus the format's extension; UntitledTrack(3)
        // is the fallback.
        file.fileName = names.Claim(TwoDigits(track) + " " + file.title, RipFormatExtension(format),
                                    UntitledTrack(track));
        file.tags = {
            {"ARTIST", file.artist}, {"TITLE", file.title}, {"TRACKNUMBER", std::to_string(track)}};
        file.tags.insert(file.tags.end(), common.begin(), common.end());
        file.tags.insert(file.tags.end(), extra.begin(), extra.end());
        // The hidden track (0) looks up no pre-emphasis or ISRC; the disc's code comes before the
        // texts' one.
        if (track > 0) {
            file.preEmphasis = toc.codes.PreEmphasised(track);
            for (const std::string& isrc : {Nth(toc.codes.isrcs, track), Nth(texts.isrcs, track)}) {
                if (file.isrc.empty() && ShapedAs(isrc, 12, true)) {
                    file.isrc = isrc;
                }
            }
        }
        if (!file.isrc.empty()) {
            file.tags.push_back({"ISRC", file.isrc});
        }
        plan.files.push_back(std::move(file));
    };

    // Audio after the lead-in but before track 1 becomes track 0's file: track 1 at lead-in plus
    // 3000 frames gives a 3000-frame hidden track.
    if (!toc.tracks.empty() && toc.tracks.front().start > kLeadInFrames) {
        addFile(0, kHiddenTrackTitle, plan.artist, kLeadInFrames,
                toc.tracks.front().start - kLeadInFrames, {});
    }
    for (size_t t = 0; t < toc.tracks.size(); ++t) {
        const TocTrack& track = toc.tracks[t];
        // Data tracks get no file and no name; the sheet lists them from the table.
        if (!track.audio) {
            plan.dataTracks.push_back(track.number);
            continue;
        }
        const std::string& song = Nth(texts.songs, track.number);
        const std::string& songArtist = Nth(texts.songArtists, track.number);
        // songComments is 0-based, so track k's extra tags are songComments[k - 1]; an index past
        // its end gives no extra tags.
        const size_t extra = size_t(track.number) - 1;
        addFile(track.number, song.empty() ? UntitledTrack(track.number) : song,
                songArtist.empty() ? plan.artist : songArtist, track.start, track.length,
                extra < texts.songComments.size() ? texts.songComments[extra] : VorbisComments{});
    }
    return plan;
}
