#include "rip/rip_tool.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "rip/rip_drive.h"
#include "rip/rip_engine.h"
#include "rip/rip_settings.h"

namespace {

constexpr const char* kUsage = "usage: plavona-rip [--folder DIR] [--level 0-8]\n";

bool ParseLevel(const std::string& text, int& level) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    return error == std::errc() && end == text.data() + text.size() && level >= kFlacLevelMin &&
           level <= kFlacLevelMax;
}

RipTexts TextsOfCdText(const CdText& text) {
    RipTexts texts;
    texts.artist = text.discPerformer;
    texts.title = text.discTitle;
    texts.songs = text.trackTitles;
    texts.songArtists = text.trackPerformers;
    return texts;
}

}  // namespace

int RunRipTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const std::atomic<bool>& cancel, bool terminal) {
    const RipSettings settings = ReadRipSettings();
    RipRequest request;
    request.folder = settings.folder;
    request.level = settings.level;
    request.program = RipProgramName();
    // Only a signal stops plavona-rip (stop_signals.h).
    request.stoppedMessage = "Saving the disc was stopped.";
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--folder" && i + 1 < args.size() && !args[i + 1].empty()) {
            request.folder = args[++i];
        } else if (args[i] == "--level" && i + 1 < args.size() &&
                   ParseLevel(args[i + 1], request.level)) {
            ++i;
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
    request.texts = TextsOfCdText(source->Toc().text);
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
