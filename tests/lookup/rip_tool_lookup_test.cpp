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
#include "lookup/cover_art_fetch.h"
#include "lookup/local_http_server.h"
#include "lookup/release_fixture.h"
#include "lookup/release_lookup_now.h"
#include "platform/core/ini_profile.h"
#include "rip/rip_fixture.h"
#include "rip/rip_tool.h"
#include "support/scoped_windows_directory.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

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
    FLAC__StreamMetadata* picture = nullptr;
    if (!FLAC__metadata_get_picture(
            file.c_str(), &picture, FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER, nullptr,
            nullptr, unsigned(-1), unsigned(-1), unsigned(-1), unsigned(-1))) {
        return {};
    }
    std::string bytes(reinterpret_cast<const char*>(picture->data.picture.data),
                      picture->data.picture.data_length);
    FLAC__metadata_object_delete(picture);
    return bytes;
}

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
        WritePrivateProfileString("MCI", "CDAudio", "virtual", "SYSTEM.INI");
        const fs::path cue = WriteImage(temp_.path() / "image");
        EXPECT_TRUE(DriveStateFile(DefaultDriveStateFile()).Insert(cue));
        const DiscImage image = *LoadDiscImage(cue).image;
        discId_ = ComputeDiscIds(image.toc)->musicBrainz;
        reply_ = CannedReply{200, TwoMediaRelease(discId_)};
        settings_ = ParseLookupSettings(QStringLiteral("1"), server_.Root(), server_.Root(),
                                        QStringLiteral("musicbrainz"));
    }
    int Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--folder", (temp_.path() / "out").string()});
        const auto lookup = [this](const DiscToc& toc, std::string& note) {
            ReleaseLookupNow found = LookUpReleaseNow(toc, settings_, clock_);
            note = found.note;
            return found.facts;
        };
        const auto cover = [this](const std::string& releaseId, std::string& note) {
            CoverFetched fetched = FetchCoverNow(QUrl(server_.Root()), releaseId, clock_);
            note = fetched.note;
            return fetched.cover;
        };
        return RunRipTool(args, out_, err_, cancel_, false, nullptr, lookup, cover);
    }

    ScopedWindowsDirectory windir_;
    TempFolder temp_;
    LocalHttpServer server_;
    static CannedReply Redirect(int status, const QByteArray& to) {
        return CannedReply{status, {}, "text/plain"}.With("Location", to);
    }

    QByteArray jpeg_ = JpegImage();
    CannedReply reply_, cover_{200, jpeg_, "image/jpeg"};
    LookupSettings settings_;
    QtLookupClock clock_;
    std::string discId_;
    std::ostringstream out_, err_;
    std::atomic<bool> cancel_{false};
};

}  // namespace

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
    EXPECT_EQ(Tag(tags, "ISRC"), "UAB120300001");
    EXPECT_EQ(Tag(tags, "DISCNUMBER"), "2");
    const std::string log = ReadText(album / "Пісні та Songs: 歌の本.log");
    EXPECT_NE(log.find("Found on MusicBrainz: "), std::string::npos) << log;
    EXPECT_EQ(log.find("No cover"), std::string::npos) << log;
    // The front cover, behind its redirect, in every file and beside them.
    const std::string served = jpeg_.toStdString();
    for (const char* name : {"01 Обійми (Embrace).flac", "03 Тиша.flac", "00 Hidden Track.flac"}) {
        EXPECT_TRUE(PictureBytes(album / name) == served) << name;
    }
    EXPECT_TRUE(ReadText(album / "cover.jpg") == served);
}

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
        std::error_code ignored;
        fs::remove_all(out, ignored);
        ASSERT_EQ(Run({}), 0) << err_.str();
        const fs::path album = out /
                               "Океан Ельзи & The Long-Named Orchestra of the Northern Lights and "
                               "Its Many Friends" /
                               "Пісні та Songs: 歌の本";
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
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_TRUE(
        fs::exists(temp_.path() / "out" / "Image Artist" / "Image Title" / "01 Track 01.flac"));
}

TEST_F(RipToolLookup, ALookupThatNeverAnswersLetsTheRipGoOnAndTheLogSaysSo) {
    reply_ = HeldReply();
    ASSERT_EQ(Run({}), 0) << err_.str();
    EXPECT_EQ(server_.Requests().size(), 1u);
    const fs::path album = temp_.path() / "out" / "Image Artist" / "Image Title";
    EXPECT_TRUE(DecodeFlac(album / "02 Track 02.flac").ok);
    const std::string log = ReadText(album / "Image Title.log");
    EXPECT_NE(log.find("The online lookup failed: MusicBrainz: no answer within 10 seconds"),
              std::string::npos)
        << log;
    EXPECT_NE(err_.str().find("no answer within 10 seconds"), std::string::npos) << err_.str();
}
