// plavona-rip: saves the disc in the drive as FLAC files (see rip/rip_tool.h).
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "accuraterip/accuraterip_fetch.h"
#include "cli/program_version.h"
#include "library/library_location.h"
#include "lookup/cover_art_fetch.h"
#include "lookup/release_lookup_now.h"
#include "rip/rip_tool.h"
#include "rip_library/library_rip_texts.h"
#include "stop_signals.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (AsksForVersion(args)) {
        PrintVersion("plavona-rip", std::cout);
        return 0;
    }
    static std::atomic<bool> stop{false};
    StopOnSignals(stop);
    // The lookups and the AccurateRip database are asked on Qt Network's event loop.
    QCoreApplication application(argc, argv);
    QtLookupClock clock;
    const auto lookup = [&clock](const DiscToc& toc, std::string& note) {
        ReleaseLookupNow found = LookUpReleaseNow(toc, ReadLookupSettings(), clock);
        note = found.note;
        return found.facts;
    };
    const auto cover = [&clock](const std::string& releaseId, std::string& note) {
        CoverFetched fetched = FetchCoverNow(ReadCoverArtServer(), releaseId, clock);
        note = fetched.note;
        return fetched.cover;
    };
    // The library the player and plavona-library use: DbDirectory of PLAVONA.INI.
    const auto library = [](const DiscToc& toc, std::string& note) {
        return LibraryRipTexts(DefaultLibraryPath(), toc, note);
    };
    return RunRipTool(
        args, std::cout, std::cerr, stop, ::isatty(STDERR_FILENO) != 0,
        [](const std::string& address) { return MakeAccurateRipFetcher(address); }, lookup, cover,
        library);
}
