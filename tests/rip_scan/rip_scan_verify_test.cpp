// Scanned rips judged against the AccurateRip database (here a fetcher of the test's own that
// serves the database's file made from the test's audio): the verdict each layout gets, kept in
// the disc's facts, and what is kept when the rip or the database cannot be read.
#include "rip_scan/rip_scan_verify.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "library/library.h"
#include "library/library_disc_facts.h"
#include "rip/image_rip_source.h"
#include "rip/rip_fixture.h"
#include "rip_scan/library_rip_locations.h"
#include "support/scoped_windows_directory.h"

namespace {

namespace fs = std::filesystem;
using namespace rip_test;

// The database's file for the audible image: every track known by its v1, with confidence 5.
AccurateRipFetchResult KnownDisc(const AccurateRipDiscIds& ids) {
    const std::string audio = AudibleImageBytes();
    std::vector<DbarEntry> entries;
    for (int track = 1; track <= 3; ++track) {
        entries.push_back({5, ImageTrackSums(audio, track).first, 0});
    }
    return {true,
            DbarResponse(ids.id1, ids.id2, uint32_t(std::stoul(ids.freedb, nullptr, 16)), entries),
            {}};
}

// The audible image as a sheet with its BIN.
fs::path ImageRip(const fs::path& folder) {
    return WriteAudibleImage(folder);
}

// The same image with one sample of track 2 changed.
fs::path DamagedRip(const fs::path& folder) {
    const fs::path cue = WriteAudibleImage(folder);
    std::fstream bin(folder / "disc.bin", std::ios::in | std::ios::out | std::ios::binary);
    bin.seekp(std::streamoff(kImageTracks[1].from + 100) * kBytesPerFrame + 7);
    bin.put('\x5A');
    return cue;
}

// The image ripped by our own rip into per-track FLAC files, its sheet and log taken away.
fs::path TrackFilesRip(const fs::path& folder) {
    const fs::path image = WriteAudibleImage(folder.parent_path() / "image-source");
    ImageRipSource source(*LoadDiscImage(image).image);
    RipRequest request;
    request.folder = folder / "music";
    request.texts.artist = "A";
    request.texts.title = "T";
    const std::atomic<bool> cancel{false};
    const RipResult ripped = RunRip(source, request, cancel, nullptr);
    EXPECT_EQ(ripped.outcome, RipOutcome::Saved) << ripped.message;
    fs::remove(ripped.sheet);
    fs::remove(ripped.log);
    fs::remove_all(folder.parent_path() / "image-source");
    return ripped.sheet.parent_path();
}

struct Case {
    const char* what;
    fs::path (*write)(const fs::path& folder);
    AccurateRipFetchResult (*answer)(const AccurateRipDiscIds& ids);
    bool removeAudio;     // the rip's audio gone after the scan
    std::string verdict;  // kept with the disc; empty: none
    std::string problem;  // a part of the problem's text; empty: none
};

TEST(RipScanVerify, EachRipIsJudgedAndItsVerdictKeptWithTheDisc) {
    const Case cases[] = {
        {"a sheet and its image", ImageRip, KnownDisc, false, "accurate (confidence 5)", ""},
        {"per-track files without a sheet", TrackFilesRip, KnownDisc, false,
         "accurate (confidence 5)", ""},
        {"a damaged track", DamagedRip, KnownDisc, false, "not accurate (2 of 3 tracks accurate)",
         ""},
        {"a disc the database does not know", ImageRip,
         [](const AccurateRipDiscIds&) {
             return AccurateRipFetchResult{false, {}, kAccurateRipUnknownDisc};
         },
         false, "not in the database", ""},
        {"a database that does not answer", ImageRip,
         [](const AccurateRipDiscIds&) {
             return AccurateRipFetchResult{false, {}, "The database did not answer in time."};
         },
         false, "", "did not answer in time"},
        {"a database file cut short", ImageRip,
         [](const AccurateRipDiscIds& ids) {
             AccurateRipFetchResult known = KnownDisc(ids);
             known.bytes.resize(known.bytes.size() - 3);
             return known;
         },
         false, "", "disc.cue"},
        {"audio gone since the scan", ImageRip, KnownDisc, true, "", "disc.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedWindowsDirectory temp;
        const fs::path rip = c.write(temp.path() / "rips" / "rip");
        ASSERT_TRUE(LibraryStartup());
        ASSERT_EQ(LibraryOpenOrCreate((temp.path() / "PLAVONA").string()).outcome,
                  LibraryOpenOutcome::created);
        LibraryRipLocations locations;
        const ScanReport scanned =
            ScanRipsIntoLibrary(FindRipPlaces({temp.path() / "rips"}).places, &locations, nullptr);
        ASSERT_EQ(scanned.discs.size(), 1u);
        EXPECT_EQ(scanned.discs[0].rip, rip);
        if (c.removeAudio) {
            fs::remove(rip.parent_path() / "disc.bin");
        }
        int asked = 0;
        const auto answer = c.answer;
        const AccurateRipFetcher fetch = [&](const AccurateRipDiscIds& ids,
                                             const std::atomic<bool>&) {
            ++asked;
            return answer(ids);
        };
        const std::atomic<bool> cancel{false};
        const std::vector<RipJudged> judged =
            VerifyScannedRips(scanned.discs, fetch, cancel, nullptr);
        ASSERT_EQ(judged.size(), 1u);
        EXPECT_EQ(judged[0].kept, !c.verdict.empty());
        EXPECT_EQ(judged[0].verdict, c.verdict);
        if (c.problem.empty()) {
            EXPECT_EQ(judged[0].problem, "");
        } else {
            EXPECT_NE(judged[0].problem.find(c.problem), std::string::npos) << judged[0].problem;
        }
        EXPECT_EQ(asked, c.removeAudio ? 0 : 1);
        DiscFacts facts;
        ASSERT_TRUE(LibraryDiscFactsOfIdentity(scanned.discs[0].identityKey, facts));
        EXPECT_EQ(facts.ripSheet, rip.string());
        EXPECT_EQ(facts.ripVerdict, c.verdict);
        LibraryShutdown();
    }
}

// A second copy of a disc is not judged: the disc keeps the first rip, and its verdict is that
// rip's; no scratch sheet is left behind.
TEST(RipScanVerify, OnlyTheRipADiscKeepsIsJudged) {
    ScopedWindowsDirectory temp;
    const fs::path first = ImageRip(temp.path() / "rips" / "a");
    DamagedRip(temp.path() / "rips" / "b");
    TrackFilesRip(temp.path() / "rips" / "c");
    ASSERT_TRUE(LibraryStartup());
    ASSERT_EQ(LibraryOpenOrCreate((temp.path() / "PLAVONA").string()).outcome,
              LibraryOpenOutcome::created);
    LibraryRipLocations locations;
    const ScanReport scanned =
        ScanRipsIntoLibrary(FindRipPlaces({temp.path() / "rips"}).places, &locations, nullptr);
    ASSERT_EQ(scanned.discs.size(), 3u);
    // Scratch sheets are counted in a folder of this test's own: tests running beside it make
    // theirs in the shared one.
    const fs::path scratchFolder = temp.path() / "tmp";
    fs::create_directories(scratchFolder);
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string keptTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", scratchFolder.c_str(), 1);
    const auto scratch = [&scratchFolder] {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(scratchFolder)) {
            count += entry.path().filename().string().rfind("plavona-verify-", 0) == 0 ? 1 : 0;
        }
        return count;
    };
    const int scratchBefore = scratch();
    const std::atomic<bool> cancel{false};
    const std::vector<RipJudged> judged = VerifyScannedRips(
        scanned.discs,
        [](const AccurateRipDiscIds& ids, const std::atomic<bool>&) { return KnownDisc(ids); },
        cancel, nullptr);
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0].rip, first);
    EXPECT_EQ(judged[0].verdict, "accurate (confidence 5)");
    EXPECT_EQ(scratch(), scratchBefore);
    if (oldTmp) {
        ::setenv("TMPDIR", keptTmp.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    LibraryShutdown();
}

}  // namespace
