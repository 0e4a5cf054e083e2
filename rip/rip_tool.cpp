/*
 * Runs the plavona-rip command: it reads the [Rip] settings, hands "verify" and "--find-offset" to
 * their own paths, and otherwise parses options into a RipRequest, gathers texts, cover and an
 * AccurateRip fetcher, runs the rip and prints the result. Texts come in layers: the library's
 * typed texts, then what the online lookup adds, then the disc's CD-Text for whatever is still
 * empty. Each note for the person goes to the error stream and into the request's notes. Exit code
 * 0 means saved with no track found not accurate and no disagreeing sectors, 1 anything else, 2 a
 * usage error.
 */
#include "rip/rip_tool.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ostream>

#include "platform/core/ini_profile.h"
#include "rip/find_offset.h"
#include "rip/release_tags.h"
#include "rip/rip_drive.h"
#include "rip/rip_engine.h"
#include "rip/rip_settings.h"
#include "rip/rip_verify_tool.h"

namespace {

constexpr const char* kUsage =
    "usage: plavona-rip [--folder DIR] [--format flac|opus] [--level 0-8] [--offline]\n"
    "       plavona-rip --find-offset [--store]\n"
    "       plavona-rip verify SHEET.cue|FOLDER...\n"
    "Saves the disc in the drive as FLAC (or Opus) files, with a CUE sheet and a log, under\n"
    "DIR/ARTIST/TITLE/, and checks every track against the AccurateRip database.\n"
    "  --folder DIR   where the files go (default: Folder of [Rip] in PLAVONA.INI, else the\n"
    "                 music folder)\n"
    "  --format flac|opus  FLAC, or Opus for portable players at OpusBitrate of [Rip]\n"
    "                 (default: Format of [Rip], else flac)\n"
    "  --level 0-8    the FLAC compression level (default: Level of [Rip], else 5)\n"
    "  --offline      ask no online service (the release, its tags and its cover)\n"
    "  --find-offset  find the drive's read offset with a disc the database knows;\n"
    "                 --store keeps it as [Rip] ReadOffset=\n"
    "  verify PATH... judge rips on disk (a sheet with its files, or a folder of them)\n"
    "                 against the database; nothing is written\n"
    "  --help         show this help; --version shows the version\n"
    "Exit codes: 0 saved (or every track accurate), 1 failed, cancelled or a track not\n"
    "accurate, 2 usage.\n";

bool ParseLevel(const std::string& text, int& level) {
    // The whole text must be a number in kFlacLevelMin..kFlacLevelMax with no sign or spaces: "5"
    // passes, while "5x" and " 5" fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    return error == std::errc() && end == text.data() + text.size() && level >= kFlacLevelMin &&
           level <= kFlacLevelMax;
}

void FillIn(std::string& text, const std::string& from) {
    if (text.empty()) {
        text = from;
    }
}

void FillIn(std::vector<std::string>& texts, const std::vector<std::string>& from) {
    // The list grows to the longer of the two, so CD-Text can name tracks the lookup left out;
    // entries already known are kept.
    texts.resize(std::max(texts.size(), from.size()));
    for (size_t k = 0; k < from.size(); ++k) {
        FillIn(texts[k], from[k]);
    }
}

// What the lookup left unknown, from the disc's CD-Text.
void AddCdText(const CdText& text, RipTexts& texts) {
    FillIn(texts.artist, text.discPerformer);
    FillIn(texts.title, text.discTitle);
    FillIn(texts.songs, text.trackTitles);
    FillIn(texts.songArtists, text.trackPerformers);
}

// --find-offset [--store]: the drive's read offset from a disc the database knows.
int FindOffset(bool store, std::ostream& out, std::ostream& err, const AccurateRipFetcher& fetch,
               const std::atomic<bool>& cancel) {
    // The search compares reads against the database's sums, so without a fetcher there is nothing
    // to search with.
    if (!fetch) {
        err << "plavona-rip: the AccurateRip database is turned off ([Rip] AccurateRip= is "
               "empty); the offset is found with it\n";
        return 1;
    }
    std::string error;
    // A read offset of 0 is applied, so what is found is the drive's own offset.
    std::unique_ptr<RipSource> source = OpenConfiguredRipSource(0, error);
    if (!source) {
        err << "plavona-rip: " << error << "\n";
        return 1;
    }
    const std::optional<DiscIds> ids = ComputeDiscIds(source->Toc());
    if (!ids) {
        err << "plavona-rip: the disc's table of contents is not one a disc can have\n";
        return 1;
    }
    const AccurateRipFetchResult fetched = fetch(ids->accurateRip, cancel);
    std::string why = fetched.reason;
    // When the fetch finds nothing, `why` keeps its reason; when a found file does not parse, the
    // parser's reason replaces it.
    std::optional<std::vector<AccurateRipResponse>> responses;
    if (fetched.found) {
        responses = ParseAccurateRipFile(fetched.bytes, why);
    }
    if (!responses) {
        err << "plavona-rip: no read offset can be found with this disc: " << why << "\n";
        return 1;
    }
    const OffsetSearch search = FindReadOffset(*source, *responses, ids->accurateRip, cancel);
    if (!search.found) {
        out << "No read offset was found: " << search.note << ".\n";
        return 1;
    }
    // Positive offsets get an explicit '+', as in "+6" beside "-12".
    out << "Read offset: " << (search.offset >= 0 ? "+" : "") << search.offset << "\n";
    if (store) {
        if (!WritePrivateProfileString("Rip", "ReadOffset", std::to_string(search.offset),
                                       "PLAVONA.INI")) {
            err << "plavona-rip: PLAVONA.INI cannot be written\n";
            return 1;
        }
        out << "Stored as [Rip] ReadOffset=" << search.offset << "\n";
    } else {
        out << "To store it as [Rip] ReadOffset=" << search.offset
            << ": plavona-rip --find-offset --store\n";
    }
    return 0;
}

}  // namespace

int RunRipTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const std::atomic<bool>& cancel, bool terminal,
               const AccurateRipFetcherMaker& makeFetcher, const RipReleaseLookup& lookup,
               const RipCoverFetch& cover, const RipLibraryTexts& library) {
    const RipSettings settings = ReadRipSettings();
    // The fetcher is made only when a mode asks for it; an empty AccurateRip= or no maker gives
    // null, which turns verification off.
    const auto fetcher = [&]() -> AccurateRipFetcher {
        return !settings.accurateRip.empty() && makeFetcher ? makeFetcher(settings.accurateRip)
                                                            : nullptr;
    };
    // "verify" counts only as the first argument; the rest go to the verify tool unchecked here.
    if (!args.empty() && args[0] == "verify") {
        return RunVerifyTool({args.begin() + 1, args.end()}, out, err, fetcher(), cancel, terminal);
    }
    // Any other argument after --find-offset falls through to the rip options below and ends in
    // the usage message.
    if (!args.empty() && args[0] == "--find-offset" &&
        (args.size() == 1 || (args.size() == 2 && args[1] == "--store"))) {
        return FindOffset(args.size() == 2, out, err, fetcher(), cancel);
    }
    RipRequest request;
    request.folder = settings.folder;
    request.level = settings.level;
    request.program = RipProgramName();
    request.coverUse = settings.coverArt;
    request.format = settings.format;
    request.opusBitrate = settings.opusBitrate;
    bool offline = false;
    // Only a signal stops plavona-rip (stop_signals.h).
    request.stoppedMessage = "Saving the disc was stopped.";
    for (size_t i = 0; i < args.size(); ++i) {
        // An option with a missing or invalid value falls to the last branch, so "--level 9" or a
        // trailing "--folder" prints the usage and returns 2.
        if (args[i] == "--folder" && i + 1 < args.size() && !args[i + 1].empty()) {
            request.folder = args[++i];
        } else if (args[i] == "--level" && i + 1 < args.size() &&
                   ParseLevel(args[i + 1], request.level)) {
            ++i;
        } else if (args[i] == "--format" && i + 1 < args.size() && ParseRipFormat(args[i + 1])) {
            request.format = *ParseRipFormat(args[++i]);
        } else if (args[i] == "--offline") {
            offline = true;
        } else if (args[i] == "--help" || args[i] == "help") {
            out << kUsage;
            return 0;
        } else {
            err << kUsage;
            return 2;
        }
    }
    // A wrong Format= matters only when --format did not choose.
    const bool formatGiven = std::find(args.begin(), args.end(), "--format") != args.end();
    if (!settings.note.empty() && !formatGiven) {
        err << "plavona-rip: " << settings.note << "\n";
        request.notes.push_back(settings.note);
    }
    std::string error;
    // The configured read offset is applied, unlike --find-offset, which opens with 0.
    std::unique_ptr<RipSource> source = OpenConfiguredRipSource(settings.readOffset, error);
    if (!source) {
        err << "plavona-rip: " << error << "\n";
        return 1;
    }
    if (library) {
        std::string note;
        // request.texts is still empty here, so the library's texts become the base layer.
        if (std::optional<RipTexts> typed = library(source->Toc(), note)) {
            request.texts = std::move(*typed);  // the lookup fills in only what it left empty
        }
        if (!note.empty()) {
            err << "plavona-rip: " << note << "\n";
            request.notes.push_back(note);
        }
    }
    // --offline skips the release lookup and with it the cover, which needs the release id.
    if (lookup && !offline) {
        std::string note;
        const std::optional<ReleaseFacts> facts = lookup(source->Toc(), note);
        if (facts) {
            AddReleaseFacts(*facts, request.texts);
        }
        if (!note.empty()) {
            err << "plavona-rip: " << note << "\n";
            request.notes.push_back(note);
        }
        if (facts && cover && request.coverUse != CoverArtUse::None) {
            std::string why;
            request.cover = cover(facts->releaseId, why);
            if (!why.empty()) {
                err << "plavona-rip: " << why << "\n";
                request.notes.push_back(why);
            }
        }
    }
    // FillIn writes only into empty texts, so CD-Text fills only what the library and lookup left
    // unknown.
    AddCdText(source->Toc().text, request.texts);
    // A null fetcher means no verification, and the verdict lines below are not printed.
    request.accurateRip = fetcher();
    request.retries = settings.retries;
    const auto progress = [&](const RipProgress& p) {
        if (!terminal) {
            return;
        }
        // Each line starts with '\r' so it overwrites the last; e.g. "Saving track 3 (4 of 12)
        // 50%" when a hidden track is file 1. snprintf cuts a longer line at the buffer.
        char line[96];
        std::snprintf(
            line, sizeof line, "\rSaving %s (%d of %d)  %3d%%",
            p.track == 0 ? "the hidden track" : ("track " + std::to_string(p.track)).c_str(),
            p.file, p.files, p.percent);
        err << line << std::flush;
    };
    const RipResult result = RunRip(*source, request, cancel, progress);
    if (terminal) {
        // Ends the progress line so the next output starts on a line of its own.
        err << "\n";
    }
    if (result.outcome != RipOutcome::Saved) {
        err << "plavona-rip: " << result.message << "\n";
        return 1;
    }
    out << result.message << "\n";
    // Saved file paths come one per line on out, followed by the sheet's and the log's.
    for (const RipFileResult& file : result.saved) {
        out << (result.plan.albumFolder / file.fileName).string() << "\n";
    }
    out << result.sheet.string() << "\n" << result.log.string() << "\n";
    if (request.accurateRip) {
        if (!result.accurateRipNote.empty()) {
            out << result.accurateRipNote << "\n";
        }
        out << VerdictText(result.verdicts);
    }
    bool disagreed = false;
    for (const RipFileResult& file : result.saved) {
        // Such a file is still saved; its unagreed sectors only make the exit code 1.
        if (!file.disagreed.empty()) {
            err << "plavona-rip: " << file.fileName
                << ": some sectors never read the same twice (named in the log)\n";
            disagreed = true;
        }
    }
    // A track not accurate, or any file with sectors that never agreed, gives 1 even though every
    // file was saved.
    return AnyNotAccurate(result.verdicts) || disagreed ? 1 : 0;
}
