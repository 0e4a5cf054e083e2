// plavona-rip looking the disc up itself with the [Lookup] settings, against the test's own
// server: the release's tags on the files, --offline asking nothing, and a lookup that never
// answers leaving the rip to go on with the disc's own texts and a line in the log.
#include <gtest/gtest.h>

#include <FLAC/metadata.h>

#include <QBuffer>
#include <QImage>
#include <sstream>

#include "device/virtual/drive_state_file.h"
#include "disc/disc_ids.h"
#include "library/library.h"
#include "library/library_location.h"
#include "library/record_originals.h"
#include "library/record_texts.h"
#include "lookup/cover_art_fetch.h"
#include "lookup/local_http_server.h"
#include "lookup/release_fixture.h"
#include "lookup/release_lookup_now.h"
#include "platform/core/ini_profile.h"
#include "rip/rip_fixture.h"
#include "rip/rip_tool.h"
#include "rip_library/library_rip_texts.h"
#include "rip_scan/rip_disc.h"
#include "support/scoped_windows_directory.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

// An 80×60 image of one colour, saved as JPEG into memory. These exact bytes are served as the
// cover and compared with what ends up in the files and in cover.jpg.
QByteArray JpegImage() {
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(QColor(20, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The bytes of a FLAC file's front-cover picture; empty without one.
std::string PictureBytes(const fs::path& file) {
    // libFLAC allocates the picture block. It is copied out and then freed with
    // FLAC__metadata_object_delete.
    FLAC__StreamMetadata* picture = nullptr;
    // Null MIME type and description match any picture. The four unsigned(-1) limits leave width,
    // height, depth and colour count unbounded, so only the front-cover type filters.
    if (!FLAC__metadata_get_picture(
            file.c_str(), &picture, FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER, nullptr,
            nullptr, unsigned(-1), unsigned(-1), unsigned(-1), unsigned(-1))) {
        // A missing file or a file without a front cover both give empty bytes, which the no-cover
        // test relies on.
        return {};
    }
    std::string bytes(reinterpret_cast<const char*>(picture->data.picture.data),
                      picture->data.picture.data_length);
    FLAC__metadata_object_delete(picture);
    return bytes;
}

// The handler reads `cover_` and `reply_` when each request arrives, not when the server is built.
// A test can therefore reassign them before calling Run. The front-cover path answers with a 307
// redirect, the redirect's target answers with `cover_`, and every other target answers with
// `reply_`.
class RipToolLookup : public ::testing::Test {
  protected:
    RipToolLookup()
        : server_([this](const HttpRequestSeen& request) {
              if (request.target.startsWith(
                      u"/release/3a8b6c0e-58f4-4a6c-9e86-6f0d3b1c2a11/front")) {
                  return Redirect(307, "/images/front.jpg");
              }
              if (request.target == u"/images/front.jpg") {
                  return cover_;
              }
              return reply_;
          }) {
        // Selects the virtual CD audio device, whose inserted disc is the image recorded in the
        // default drive state file on the next lines.
        WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI");
        const fs::path cue = WriteImage(temp_.path() / "image");
        EXPECT_TRUE(DriveStateFile(DefaultDriveStateFile()).Insert(cue));
        // The image was just written, so the load is assumed to succeed and is dereferenced
        // without a check.
        const DiscImage image = *LoadDiscImage(cue).image;
        toc_ = image.toc;
        discId_ = ComputeDiscIds(image.toc)->musicBrainz;
        // Because this reply names the image's own MusicBrainz id in medium 2, the rip matches
        // that medium. This gives DISCNUMBER 2 and "01 Обійми (Embrace)" as the first file.
        reply_ = CannedReply{200, TwoMediaRelease(discId_)};
        settings_ = ParseLookupSettings(QStringLiteral("1"), server_.Root(), server_.Root(),
                                        QStringLiteral("musicbrainz"));
    }
    // `args` is taken by value, so appending `--folder` never changes the caller's list. Each of
    // the three callbacks returns its result and hands back a note through its out-parameter.
    int Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--folder", (temp_.path() / "out").string()});
        const auto lookup = [this](const DiscToc& toc, std::string& note) {
            // Uses the fixture's settings and clock. A timeout therefore depends on `clock_`, and
            // the held-reply test depends on that timeout.
            ReleaseLookupNow found = LookUpReleaseNow(toc, settings_, clock_);
            note = found.note;
            return found.facts;
        };
        const auto cover = [this](const std::string& releaseId, std::string& note) {
            // Cover fetches go to the same test server. Its handler supplies the redirect and the
            // image.
            CoverFetched fetched = FetchCoverNow(QUrl(server_.Root()), releaseId, clock_);
            note = fetched.note;
            return fetched.cover;
        };
        // As plavona-rip asks it: the library of PLAVONA.INI's DbDirectory.
        const auto library = [](const DiscToc& toc, std::string& note) {
            return LibraryRipTexts(DefaultLibraryPath(), toc, note);
        };
        return RunRipTool(args, out_, err_, cancel_, false, nullptr, lookup, cover, library);
    }
    // The disc as a person saved it in the library: an artist longer than its 30-character field,
    // a title in Cyrillic (the record holds its Latin form), a category, the first two songs typed
    // and the third left empty.
    void SaveDiscInLibrary() {
        // Builds the record as a person would type it. The library is created and closed again, so
        // the rip tool's library callback later opens it itself.
        DiscRecord record;
        SetRecordText(record, kArtistField, kTypedArtist);
        SetRecordText(record, kTitleField, "Набрана назва");
        SetRecordText(record, kCategoryField, "Folk");
        const TrackTable table = TrackTableOfToc(toc_);
        record.songCount = static_cast<uint8_t>(TrackCountOfToc(toc_));
        for (int k = 1; k <= record.songCount; ++k) {
            // The track table is indexed from 1 and the song table from 0. Song k takes its times
            // from `table[k]` and is stored at `songTable[k-1]`.
            record.songTable[size_t(k) - 1].times = table[size_t(k)];
        }
        SetRecordText(record, SongField(1), "Перша пісня");
        SetRecordText(record, SongField(2), "Second Song, Typed");
        ASSERT_TRUE(LibraryStartup());
        // Requires that no library exists yet at the default path, since any other outcome fails
        // the test.
        ASSERT_EQ(LibraryOpenOrCreate(DefaultLibraryPath()).outcome, LibraryOpenOutcome::created);
        ASSERT_TRUE(LibraryAddDisc(record, table).stored);
        LibraryClose();
        LibraryShutdown();
    }
    // This text is 44 characters long. Tests expect it whole in folder names and tags, not cut to
    // the record's 30-character field.
    static constexpr const char* kTypedArtist = "The Typed Artist Whose Name Runs Past Thirty";

    ScopedWindowsDirectory windir_;
    TempFolder temp_;
    LocalHttpServer server_;
    // A redirect carries an empty body. Only the status and the Location header matter.
    static CannedReply Redirect(int status, const QByteArray& to) {
        return CannedReply{status, {}, "text/plain"}.With("Location", to);
    }

    QByteArray jpeg_ = JpegImage();
    // `jpeg_` is declared before `cover_`, so it is already filled when `cover_` copies it.
    // `reply_` stays default until the constructor body sets it.
    CannedReply reply_, cover_{200, jpeg_, "image/jpeg"};
    LookupSettings settings_;
    QtLookupClock clock_;
    DiscToc toc_;
    std::string discId_;
    // The streams are never cleared. Within one test they collect the output of every Run.
    std::ostringstream out_, err_;
    std::atomic<bool> cancel_{false};
};

}  // namespace

// Exactly three requests are expected: the disc id, the release's front cover, and the image it
// redirects to. Any extra lookup request fails the count.
TEST_F(RipToolLookup, TheReleaseFoundNamesAndTagsTheFiles) {
    ASSERT_EQ(Run({}), 0) << err_.str();
    // The disc id, then the release's front cover and the image it redirects to.
    ASSERT_EQ(server_.Requests().size(), 3u);
    EXPECT_TRUE(
        server_.Requests()[0].target.startsWith(QString::fromStdString("/ws/2/discid/" + discId_)));
    EXPECT_EQ(server_.Requests()[1].target,
              QStringLiteral("/release/3a8b6c0e-58f4-4a6c-9e86-6f0d3b1c2a11/front"));
    EXPECT_EQ(server_.Requests()[2].target, QStringLiteral("/images/front.jpg"));
    const fs::path album = temp_.path() / "out" /
                           "Океан Ельзи & The Long-Named Orchestra of the Northern Lights and Its "
                           "Many Friends" /
                           "Пісні та Songs: 歌の本";
    const auto tags = TagsOf(album / "01 Обійми (Embrace).flac");
    EXPECT_EQ(Tag(tags, "MUSICBRAINZ_ALBUMID"), "3a8b6c0e-58f4-4a6c-9e86-6f0d3b1c2a11");
    // Track 1's recording lists two ISRCs. The ISRC tag holds only the first.
    EXPECT_EQ(Tag(tags, "ISRC"), "UAB120300001");
    EXPECT_EQ(Tag(tags, "DISCNUMBER"), "2");
    const std::string log = ReadText(album / "Пісні та Songs: 歌の本.log");
    EXPECT_NE(log.find("Found on MusicBrainz: "), std::string::npos) << log;
    EXPECT_EQ(log.find("No cover"), std::string::npos) << log;
    // The front cover, behind its redirect, in every file and beside them.
    const std::string served = jpeg_.toStdString();
    for (const char* name : {"01 Обійми (Embrace).flac", "03 Тиша.flac", "00 Hidden Track.flac"}) {
        // Compared as a bool, so a mismatch reports the file name rather than binary bytes.
        EXPECT_TRUE(PictureBytes(album / name) == served) << name;
    }
    EXPECT_TRUE(ReadText(album / "cover.jpg") == served);
}

// Covers a cover request that fails and one that succeeds with a body that is no image. In both
// cases the rip must still exit 0 and log its reason.
TEST_F(RipToolLookup, NoCoverOrNoImageLetsTheRipGoOnAndTheLogSaysWhy) {
    const struct {
        CannedReply cover;
        const char* said;
    } cases[] = {
        {CannedReply{404, "Not Found", "text/plain"},
         "No cover: the release has no front cover (404)."},
        {CannedReply{200, QByteArray(500, '<'), "image/jpeg"},
         "No cover: what the cover server sent is no JPEG or PNG image."},
    };
    for (const auto& c : cases) {
        cover_ = c.cover;
        const fs::path out = temp_.path() / "out";
        // Each case clears the output folder first, so one case's cover.jpg or log cannot satisfy
        // the next. The error_code overload keeps a missing folder from throwing.
        std::error_code ignored;
        fs::remove_all(out, ignored);
        ASSERT_EQ(Run({}), 0) << err_.str();
        const fs::path album = out /
                               "Океан Ельзи & The Long-Named Orchestra of the Northern Lights and "
                               "Its Many Friends" /
                               "Пісні та Songs: 歌の本";
        // Decoding a later track shows the rip ran past the missing cover.
        EXPECT_TRUE(DecodeFlac(album / "02 A Title Much Longer Than Thirty Characters, Kept "
                                       "Whole.flac")
                        .ok);
        EXPECT_FALSE(fs::exists(album / "cover.jpg"));
        EXPECT_TRUE(PictureBytes(album / "01 Обійми (Embrace).flac").empty());
        const std::string log = ReadText(album / "Пісні та Songs: 歌の本.log");
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
    }
}

TEST_F(RipToolLookup, OfflineAsksNothingAndTakesTheCdText) {
    ASSERT_EQ(Run({"--offline"}), 0) << err_.str();
    // With `--offline` the server receives nothing. Names come from the image's own CD-Text.
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(
        fs::exists(temp_.path() / "out" / "Image Artist" / "Image Title" / "01 Track 01.flac"));
}

TEST_F(RipToolLookup, ALookupThatNeverAnswersLetsTheRipGoOnAndTheLogSaysSo) {
    // The server holds this request unanswered. The single request seen is the disc-id lookup, and
    // no cover is asked because no release id is known.
    reply_ = HeldReply();
    ASSERT_EQ(Run({}), 0) << err_.str();
    EXPECT_EQ(server_.Requests().size(), 1u);
    // The rip falls back to the disc's own texts. The timeout is named both in the album's log and
    // on the error stream.
    const fs::path album = temp_.path() / "out" / "Image Artist" / "Image Title";
    EXPECT_TRUE(DecodeFlac(album / "02 Track 02.flac").ok);
    const std::string log = ReadText(album / "Image Title.log");
    EXPECT_NE(log.find("The online lookup failed: MusicBrainz: no answer within 10 seconds"),
              std::string::npos)
        << log;
    EXPECT_NE(err_.str().find("no answer within 10 seconds"), std::string::npos) << err_.str();
}

// What the person typed in the library wins over the lookup's texts and the disc's CD-Text, whole
// and in its own script; the lookup still gives the ids and the titles the person left empty.
TEST_F(RipToolLookup, TheTextsTypedInTheLibraryNameAndTagTheFiles) {
    SaveDiscInLibrary();
    // Runs once looked up and once offline against the same saved disc. The output folder is
    // cleared before each pass.
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "--offline" : "looked up");
        const fs::path out = temp_.path() / "out";
        std::error_code ignored;
        fs::remove_all(out, ignored);
        ASSERT_EQ(Run(offline ? std::vector<std::string>{"--offline"} : std::vector<std::string>{}),
                  0)
            << err_.str();
        const fs::path album = out / kTypedArtist / "Набрана назва";
        // The third song was left empty in the library. Offline it takes the CD-Text name, and
        // looked up it takes the release's title.
        const std::string third = offline ? "03 Track 03.flac" : "03 Тиша.flac";
        std::vector<std::string> names = {"00 Hidden Track.flac", "01 Перша пісня.flac",
                                          "02 Second Song, Typed.flac", third};
        // Only the looked-up pass has a release id, so only that pass fetches a cover.
        if (!offline) {
            names.push_back("cover.jpg");
        }
        names.insert(names.end(), {"Набрана назва.cue", "Набрана назва.log"});
        EXPECT_EQ(NamesIn(album), names) << err_.str();
        const auto first = TagsOf(album / "01 Перша пісня.flac");
        EXPECT_EQ(Tag(first, "ALBUMARTIST"), kTypedArtist);
        const auto second = TagsOf(album / "02 Second Song, Typed.flac");
        // Track 2 has no credit of its own in the release, so the typed album artist stands in for
        // the release's artist.
        EXPECT_EQ(Tag(second, "ARTIST"), kTypedArtist) << "the release's artist, as typed";
        EXPECT_EQ(Tag(second, "TITLE"), "Second Song, Typed");
        EXPECT_EQ(Tag(first, "ALBUM"), "Набрана назва");
        EXPECT_EQ(Tag(first, "TITLE"), "Перша пісня");
        EXPECT_EQ(Tag(first, "GENRE"), "Folk");
        if (offline) {
            EXPECT_EQ(Tag(first, "ARTIST"), kTypedArtist);
            EXPECT_EQ(Tag(first, "MUSICBRAINZ_ALBUMID"), "(none)");
        } else {
            // A song the release credits to more artists keeps its credit.
            EXPECT_EQ(Tag(first, "ARTIST"), "Океан Ельзи feat. 宇多田ヒカル");
            EXPECT_EQ(Tag(first, "MUSICBRAINZ_ALBUMID"), "3a8b6c0e-58f4-4a6c-9e86-6f0d3b1c2a11");
            EXPECT_EQ(Tag(first, "ISRC"), "UAB120300001");
            EXPECT_EQ(Tag(TagsOf(album / third), "TITLE"), "Тиша") << "left empty: the lookup's";
        }
    }
}

// A library that cannot be read is named, and the rip goes on with the lookup's texts.
TEST_F(RipToolLookup, ALibraryThatCannotBeReadIsNamedAndTheRipGoesOn) {
    // Deleting the ".IXC" file beside the library makes it unreadable. The error names the
    // library's path, and the folder name shows that the release's texts were used.
    SaveDiscInLibrary();
    fs::remove(DefaultLibraryPath() + ".IXC");
    ASSERT_EQ(Run({}), 0) << err_.str();
    EXPECT_NE(err_.str().find("the library " + DefaultLibraryPath() + " cannot be read"),
              std::string::npos)
        << err_.str();
    EXPECT_TRUE(fs::exists(temp_.path() / "out" /
                           "Океан Ельзи & The Long-Named Orchestra of the Northern Lights and Its "
                           "Many Friends" /
                           "Пісні та Songs: 歌の本" / "01 Обійми (Embrace).flac"));
}
