// The facts of the release a disc was looked up as, read from a real-shaped MusicBrainz answer
// and carried into the tags of a rip as Picard names them.
#include <gtest/gtest.h>

#include "disc/disc_ids.h"
#include "lookup/disc_lookup.h"
#include "lookup/local_http_server.h"
#include "lookup/musicbrainz_reply.h"
#include "lookup/release_fixture.h"
#include "rip/image_rip_source.h"
#include "rip/release_tags.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

struct ImageDisc {
    TempFolder temp;
    // The image is loaded from a file written into temp's folder. That only works because temp is
    // declared first and so is initialised before image.
    DiscImage image = *LoadDiscImage(WriteImage(temp.path() / "image")).image;
    LookupDisc Lookup() const {
        // The lookup disc is built from the image's table of contents: each track's start, the
        // lead-out, and both disc ids computed from that same table.
        LookupDisc disc;
        for (const TocTrack& track : image.toc.tracks) {
            disc.trackStarts.push_back(track.start);
        }
        disc.leadOut = image.toc.leadOut;
        disc.musicBrainzId = ComputeDiscIds(image.toc)->musicBrainz;
        disc.freedbId = ComputeDiscIds(image.toc)->freedb;
        return disc;
    }
};

using Tags = std::multimap<std::string, std::string>;

std::vector<std::string> All(const Tags& tags, const std::string& field) {
    // Every value stored under one field, in multimap order, for fields written more than once
    // such as RELEASETYPE.
    std::vector<std::string> values;
    for (auto [it, end] = tags.equal_range(field); it != end; ++it) {
        values.push_back(it->second);
    }
    return values;
}

}  // namespace

TEST(ReleaseFacts, ReadFromTheMediumThatHoldsTheDiscWithTextsWhole) {
    const ImageDisc disc;
    const LookupDisc lookup = disc.Lookup();
    // The release has two media, and the facts must come from the one holding this disc, which
    // makes it disc 2 of 2. Non-Latin and long texts must come through unchanged.
    const MusicBrainzReply reply =
        ReadMusicBrainzReply(TwoMediaRelease(lookup.musicBrainzId), lookup);
    ASSERT_EQ(reply.releases.size(), 1u);
    const ReleaseFacts& facts = reply.releases[0].facts;
    EXPECT_EQ(facts.releaseId, "3a8b6c0e-58f4-4a6c-9e86-6f0d3b1c2a11");
    EXPECT_EQ(facts.releaseGroupId, "5f5e4e89-6e9a-4c0a-9fba-4a5acb3e1c05");
    EXPECT_EQ(facts.title, "Пісні та Songs: 歌の本");
    EXPECT_EQ(facts.artist,
              "Океан Ельзи & The Long-Named Orchestra of the Northern Lights and Its Many Friends");
    EXPECT_EQ(facts.artistIds, (std::vector<std::string>{"1c1a0a45-2a5c-4e6c-9b8c-0d1c8d9a7e01",
                                                         "2d2b1b56-3b6d-4f7d-8c9d-1e2d9e0b8f02"}));
    EXPECT_EQ(facts.date, "2003-04-22");
    EXPECT_EQ(facts.originalDate, "1999-11-02");
    EXPECT_EQ(facts.label, "Лейбл Records");
    EXPECT_EQ(facts.catalogNumber, "CDLAB 42");
    EXPECT_EQ(facts.barcode, "5099749534728");
    EXPECT_EQ(facts.media, "CD");
    EXPECT_EQ(facts.country, "XE");
    EXPECT_EQ(facts.status, "official");
    EXPECT_EQ(facts.types, (std::vector<std::string>{"album", "live"}));
    EXPECT_EQ(facts.genre, "rock");
    EXPECT_EQ(facts.discNumber, 2);
    EXPECT_EQ(facts.discTotal, 2);
    ASSERT_EQ(facts.tracks.size(), 3u);
    const ReleaseTrackFacts& first = facts.tracks[0];
    EXPECT_EQ(first.title, "Обійми (Embrace)");
    EXPECT_EQ(first.artist, "Океан Ельзи feat. 宇多田ヒカル");
    EXPECT_EQ(first.artists, (std::vector<std::string>{"Океан Ельзи", "宇多田ヒカル"}));
    EXPECT_EQ(first.trackId, "a1a0f0de-1def-4b5f-8e0f-9f0f1a8d6b10");
    EXPECT_EQ(first.recordingId, "c3c2b2f0-3f01-4d7b-8a2b-1b2b3caf8d12");
    EXPECT_EQ(first.isrcs, (std::vector<std::string>{"UAB120300001", "UAB120300099"}));
    // A track without its own credit has the release's.
    EXPECT_EQ(facts.tracks[1].artist, facts.artist);
    // A title longer than thirty characters is kept whole, not cut.
    EXPECT_EQ(facts.tracks[1].title, "A Title Much Longer Than Thirty Characters, Kept Whole");
}

TEST(ReleaseFacts, ValuesOfTheWrongShapeAreLeftOut) {
    const ImageDisc disc;
    const LookupDisc lookup = disc.Lookup();
    // Four values in the fixture body are given the wrong shape: the release id becomes a path,
    // the date becomes words, one ISRC becomes an object, and the medium position becomes a
    // string.
    QByteArray body = TwoMediaRelease(lookup.musicBrainzId);
    body.replace("\"3a8b6c0e-58f4-4a6c-9e86-6f0d3b1c2a11\"", "\"../../etc/passwd\"");
    body.replace("\"2003-04-22\",\"country\"", "\"22 April\",\"country\"");
    body.replace("\"UAB120300002\"", "{\"isrc\":1}");
    body.replace("\"position\":2,\"format\"", "\"position\":\"2\",\"format\"");
    const MusicBrainzReply reply = ReadMusicBrainzReply(body, lookup);
    ASSERT_EQ(reply.releases.size(), 1u);
    const ReleaseFacts& facts = reply.releases[0].facts;
    // Each malformed value is dropped to empty or 0 rather than read loosely. The untouched
    // release-group id shows that the rest of the release is still read.
    EXPECT_EQ(facts.releaseId, "");
    EXPECT_EQ(facts.date, "");
    EXPECT_EQ(facts.discNumber, 0);
    // The second track's ISRC list is expected empty after UAB120300002 was replaced by an object.
    EXPECT_TRUE(facts.tracks.at(1).isrcs.empty());
    EXPECT_EQ(facts.releaseGroupId, "5f5e4e89-6e9a-4c0a-9fba-4a5acb3e1c05");
}

// Looked up on a server of the test's own, then ripped: every file has every tag.
TEST(ReleaseFacts, ALookedUpRipCarriesEveryTagPicardWritesOnEveryFile) {
    const ImageDisc disc;
    const LookupDisc lookup = disc.Lookup();
    // Every request gets the same release, so the lookup finds this disc whatever it asks for.
    LocalHttpServer server([&](const HttpRequestSeen&) {
        return CannedReply{200, TwoMediaRelease(lookup.musicBrainzId)};
    });
    const LookupSettings settings = ParseLookupSettings(
        QStringLiteral("1"), server.Root(), server.Root(), QStringLiteral("musicbrainz"));
    ManualLookupClock clock;
    // The lookup reads its settings through the lambda and keeps time by the manual clock. Start
    // reports each outcome through the callback and returns false, with why filled, if it cannot
    // start.
    DiscLookup online([&] { return settings; }, clock);
    std::vector<LookupOutcome> outcomes;
    QString why;
    ASSERT_TRUE(online.Start(
        lookup, [&](const LookupOutcome& outcome) { outcomes.push_back(outcome); }, &why));
    ASSERT_TRUE(SpinUntil([&] { return !outcomes.empty(); }));
    ASSERT_EQ(outcomes[0].releases.size(), 1u) << outcomes[0].reason.toStdString();

    RipRequest request;
    request.folder = disc.temp.path() / "music";
    // The found release's facts are added to request.texts, which the rip writes into each file as
    // tags.
    AddReleaseFacts(outcomes[0].releases[0].facts, request.texts);
    ImageRipSource source(disc.image);
    std::atomic<bool> cancel{false};
    // The cancel flag is never set, so the rip runs to the end.
    const RipResult result = RunRip(source, request, cancel, nullptr);
    ASSERT_EQ(result.outcome, RipOutcome::Saved) << result.message;
    // Four files are saved for three tracks. The one whose track is 0 gets every disc-wide tag but
    // none of the per-song tags, as the loop below checks.
    ASSERT_EQ(result.saved.size(), 4u);

    const char* everyFile[] = {"ARTIST",
                               "ALBUMARTIST",
                               "ALBUM",
                               "TITLE",
                               "TRACKNUMBER",
                               "TRACKTOTAL",
                               "TOTALTRACKS",
                               "DISCNUMBER",
                               "DISCTOTAL",
                               "TOTALDISCS",
                               "DATE",
                               "ORIGINALDATE",
                               "LABEL",
                               "CATALOGNUMBER",
                               "BARCODE",
                               "MEDIA",
                               "RELEASECOUNTRY",
                               "RELEASESTATUS",
                               "RELEASETYPE",
                               "GENRE",
                               "MUSICBRAINZ_ALBUMID",
                               "MUSICBRAINZ_RELEASEGROUPID",
                               "MUSICBRAINZ_ALBUMARTISTID",
                               "MUSICBRAINZ_DISCID"};
    const char* everySong[] = {"ARTISTS", "ISRC", "MUSICBRAINZ_ARTISTID",
                               "MUSICBRAINZ_RELEASETRACKID", "MUSICBRAINZ_TRACKID"};
    for (const RipFileResult& file : result.saved) {
        SCOPED_TRACE(file.fileName);
        const Tags tags = TagsOf(result.plan.albumFolder / file.fileName);
        for (const char* field : everyFile) {
            EXPECT_EQ(tags.count(field) > 0, true) << field;
        }
        for (const char* field : everySong) {
            EXPECT_EQ(tags.count(field) > 0, file.track > 0) << field;
        }
        EXPECT_EQ(Tag(tags, "ALBUM"), "Пісні та Songs: 歌の本");
        EXPECT_EQ(Tag(tags, "DISCNUMBER"), "2");
        EXPECT_EQ(Tag(tags, "TOTALDISCS"), "2");
        EXPECT_EQ(Tag(tags, "TRACKTOTAL"), "3");
        EXPECT_EQ(Tag(tags, "LABEL"), "Лейбл Records");
        EXPECT_EQ(Tag(tags, "CATALOGNUMBER"), "CDLAB 42");
        EXPECT_EQ(Tag(tags, "ORIGINALDATE"), "1999-11-02");
        EXPECT_EQ(Tag(tags, "MUSICBRAINZ_DISCID"), lookup.musicBrainzId);
        // Multi-valued facts are written as repeated fields: one RELEASETYPE per type and one
        // album-artist id per artist.
        EXPECT_EQ(All(tags, "RELEASETYPE"), (std::vector<std::string>{"album", "live"}));
        EXPECT_EQ(All(tags, "MUSICBRAINZ_ALBUMARTISTID").size(), 2u);
    }
    // saved[1] is the first track's file and saved[2] the second's.
    const Tags first = TagsOf(result.plan.albumFolder / result.saved[1].fileName);
    EXPECT_EQ(Tag(first, "TITLE"), "Обійми (Embrace)");
    EXPECT_EQ(Tag(first, "ARTIST"), "Океан Ельзи feat. 宇多田ヒカル");
    EXPECT_EQ(All(first, "ARTISTS"), (std::vector<std::string>{"Океан Ельзи", "宇多田ヒカル"}));
    EXPECT_EQ(Tag(first, "ISRC"), "UAB120300001");
    EXPECT_EQ(Tag(first, "MUSICBRAINZ_TRACKID"), "c3c2b2f0-3f01-4d7b-8a2b-1b2b3caf8d12");
    EXPECT_EQ(Tag(first, "MUSICBRAINZ_RELEASETRACKID"), "a1a0f0de-1def-4b5f-8e0f-9f0f1a8d6b10");
    const Tags second = TagsOf(result.plan.albumFolder / result.saved[2].fileName);
    EXPECT_EQ(Tag(second, "TITLE"), "A Title Much Longer Than Thirty Characters, Kept Whole");

    const std::string sheet = ReadText(result.sheet);
    // The cue sheet gains a CATALOG line from the barcode and an ISRC line under each track that
    // has one.
    EXPECT_NE(sheet.find("CATALOG 5099749534728\n"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("  TRACK 01 AUDIO\n"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("    ISRC UAB120300001\n"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("    ISRC UAB120300003\n"), std::string::npos) << sheet;
    // The sheet, with its new lines, is still a disc the virtual drive reads.
    EXPECT_TRUE(LoadDiscImage(result.sheet).image);
}
