#include "rip/rip_tool.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ostream>

#include "rip/release_tags.h"
#include "rip/rip_drive.h"
#include "rip/rip_engine.h"
#include "rip/rip_settings.h"

namespace {

constexpr const char* kUsage =
    "usage: plavona-rip [--folder DIR] [--level 0-8] [--offline]\n"
    "Saves the disc in the drive as FLAC files, with a CUE sheet and a log, under\n"
    "DIR/ARTIST/TITLE/.\n"
    "  --folder DIR   where the files go (default: Folder of [Rip] in PLAVONA.INI, else the\n"
    "                 music folder)\n"
    "  --level 0-8    the FLAC compression level (default: Level of [Rip], else 5)\n"
    "  --offline      ask no online service (the release, its tags and its cover)\n"
    "  --help         show this help; --version shows the version\n"
    "Exit codes: 0 saved, 1 failed or cancelled, 2 usage.\n";

bool ParseLevel(const std::string& text, int& level) {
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

}  // namespace

int RunRipTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const std::atomic<bool>& cancel, bool terminal, const RipReleaseLookup& lookup,
               const RipCoverFetch& cover) {
    const RipSettings settings = ReadRipSettings();
    RipRequest request;
    request.folder = settings.folder;
    request.level = settings.level;
    request.program = RipProgramName();
    request.coverUse = settings.coverArt;
    bool offline = false;
    // Only a signal stops plavona-rip (stop_signals.h).
    request.stoppedMessage = "Saving the disc was stopped.";
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--folder" && i + 1 < args.size() && !args[i + 1].empty()) {
            request.folder = args[++i];
        } else if (args[i] == "--level" && i + 1 < args.size() &&
                   ParseLevel(args[i + 1], request.level)) {
            ++i;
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
    std::string error;
    std::unique_ptr<RipSource> source = OpenConfiguredRipSource(settings.readOffset, error);
    if (!source) {
        err << "plavona-rip: " << error << "\n";
        return 1;
    }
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
    AddCdText(source->Toc().text, request.texts);
    const auto progress = [&](const RipProgress& p) {
        if (!terminal) {
            return;
        }
        char line[96];
        std::snprintf(
            line, sizeof line, "\rSaving %s (%d of %d)  %3d%%",
            p.track == 0 ? "the hidden track" : ("track " + std::to_string(p.track)).c_str(),
            p.file, p.files, p.percent);
        err << line << std::flush;
    };
    const RipResult result = RunRip(*source, request, cancel, progress);
    if (terminal) {
        err << "\n";
    }
    if (result.outcome != RipOutcome::Saved) {
        err << "plavona-rip: " << result.message << "\n";
        return 1;
    }
    out << result.message << "\n";
    for (const RipFileResult& file : result.saved) {
        out << (result.plan.albumFolder / file.fileName).string() << "\n";
    }
    out << result.sheet.string() << "\n" << result.log.string() << "\n";
    return 0;
}
