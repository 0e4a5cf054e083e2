// The front cover of a rip: told from other bytes by its own first bytes, embedded as each file's
// front-cover picture and written beside the files, as [Rip] CoverArt= says.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/core/ini_profile.h"
#include "rip/cover_art.h"
#include "rip/image_rip_source.h"
#include "rip/rip_engine.h"
#include "rip/rip_fixture.h"
#include "rip/rip_settings.h"
#include "support/scoped_windows_directory.h"

using namespace rip_test;
namespace fs = std::filesystem;

namespace {

// Builds a blob of exactly size bytes, provided head is shorter than size. It starts with the head
// bytes, then fills the rest with byte i set to (i * 7) truncated to a char. For example,
// Bytes({1, 2}, 5) gives 1, 2, 14, 21, 28. A head longer than size is kept whole, because the loop
// then never runs.
std::string Bytes(std::initializer_list<unsigned char> head, size_t size) {
    std::string bytes(head.begin(), head.end());
    for (size_t i = bytes.size(); i < size; ++i) {
        bytes += static_cast<char>(i * 7);
    }
    return bytes;
}

// The heads of a 500x400 baseline JPEG (an APP0 segment, then its frame header: 8 bits, three
// components) and of a 300x200 RGBA PNG (its signature, then IHDR).
const std::string kJpeg =
    Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16,   'J',  'F', 'I', 'F', 0,    1,    1,    0,    0,
           1,    0,    1,    0,    0, 0xFF, 0xC0, 0,   17,  8,   0x01, 0x90, 0x01, 0xF4, 3},
          3000);
const std::string kPng =
    Bytes({0x89, 'P', 'N', 'G',  '\r', '\n', 0x1A, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
           'R',  0,   0,   0x01, 0x2C, 0,    0,    0,    0xC8, 8, 6, 0,  0,   0},
          3000);

// The front-cover PICTURE of a FLAC file: its MIME type and bytes; "(none)" without one.
std::pair<std::string, std::string> PictureOf(const fs::path& file) {
    FLAC__StreamMetadata* picture = nullptr;
    // The unsigned(-1) limits accept a picture of any width, height, depth and colour count, and
    // the null MIME type and description match any. A false return means the file has no front
    // cover or cannot be read, and it is reported as "(none)".
    if (!FLAC__metadata_get_picture(
            file.c_str(), &picture, FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER, nullptr,
            nullptr, unsigned(-1), unsigned(-1), unsigned(-1), unsigned(-1))) {
        return {"(none)", ""};
    }
    // The MIME type and data are copied into strings before the block is deleted, since both
    // fields point into that block.
    std::pair<std::string, std::string> result{
        picture->data.picture.mime_type,
        std::string(reinterpret_cast<const char*>(picture->data.picture.data),
                    picture->data.picture.data_length)};
    FLAC__metadata_object_delete(picture);
    return result;
}

// Rips the fixture's image into temp/music with the given cover and CoverArt use. It never cancels
// and passes no progress callback, so the result always covers the whole rip.
RipResult RipWithCover(const TempFolder& temp, std::optional<CoverArt> cover, CoverArtUse use) {
    const DiscImage image = *LoadDiscImage(WriteImage(temp.path() / "image")).image;
    ImageRipSource source(image);
    RipRequest request;
    request.folder = temp.path() / "music";
    request.cover = std::move(cover);
    request.coverUse = use;
    std::atomic<bool> cancel{false};
    return RunRip(source, request, cancel, nullptr);
}

}  // namespace

TEST(CoverArt, AnImageIsKnownByItsBytesNotItsName) {
    const struct {
        const char* what;
        std::string bytes;
        std::optional<CoverImageKind> kind;
    } cases[] = {
        {"a JPEG", kJpeg, CoverImageKind::Jpeg},
        {"a PNG", kPng, CoverImageKind::Png},
        {"an error page", "<html><body>Not Found</body></html>" + std::string(100, ' '),
         std::nullopt},
        {"a JPEG cut after its marker", kJpeg.substr(0, 3), std::nullopt},
        {"nothing", "", std::nullopt},
        {"a GIF", Bytes({'G', 'I', 'F', '8', '9', 'a'}, 500), std::nullopt},
    };
    // Each kind comes from the leading bytes alone. The HTML text, the three-byte cut JPEG, the
    // empty string and the GIF must all give no kind.
    for (const auto& c : cases) {
        EXPECT_EQ(CoverImageKindOf(c.bytes), c.kind) << c.what;
    }
    EXPECT_STREQ(CoverArtOf(kPng)->FileName(), "cover.png");
    EXPECT_STREQ(CoverArtOf(kJpeg)->MimeType(), "image/jpeg");
    // The size from the image's own header, as picture readers want it.
    const CoverArt jpeg = *CoverArtOf(kJpeg), png = *CoverArtOf(kPng);
    EXPECT_EQ(std::make_tuple(jpeg.width, jpeg.height, jpeg.depth),
              std::make_tuple(500u, 400u, 24u));
    EXPECT_EQ(std::make_tuple(png.width, png.height, png.depth), std::make_tuple(300u, 200u, 32u));
    // No frame header before the bytes end, or a length that runs off the end: no size, and
    // nothing read beyond.
    for (size_t cut : {12u, 21u}) {
        // Each cut head is padded with 0xFF bytes. It must still be recognised as a JPEG (the
        // result is dereferenced), but with width 0.
        std::string bytes = kJpeg.substr(0, cut) + std::string(100, '\xFF');
        EXPECT_EQ(CoverArtOf(bytes)->width, 0u) << cut;
    }
    std::string endless = kJpeg;
    // With two head bytes set to 0xFF, the size reader must stop inside the 3000 bytes and report
    // width 0 rather than read on.
    endless[4] = '\xFF';
    endless[5] = '\xFF';
    EXPECT_EQ(CoverArtOf(endless)->width, 0u);
}

TEST(CoverArt, EmbeddedInEveryFileAndWrittenBesideThemAsTheSettingSays) {
    const struct {
        CoverArtUse use;
        bool embedded, file;
    } cases[] = {{CoverArtUse::Both, true, true},
                 {CoverArtUse::Embed, true, false},
                 {CoverArtUse::File, false, true},
                 {CoverArtUse::None, false, false}};
    // Each CoverArtUse gets its own rip in a fresh TempFolder, so a cover.jpg left by one case
    // cannot satisfy the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.use));
        TempFolder temp;
        const RipResult result = RipWithCover(temp, CoverArtOf(kJpeg), c.use);
        ASSERT_EQ(result.outcome, RipOutcome::Saved) << result.message;
        for (const RipFileResult& file : result.saved) {
            const fs::path path = result.plan.albumFolder / file.fileName;
            // With embedding, each saved file's front cover must be the JPEG byte for byte;
            // without it, PictureOf gives "(none)" and no bytes.
            const auto [mime, bytes] = PictureOf(path);
            EXPECT_EQ(mime, c.embedded ? "image/jpeg" : "(none)") << file.fileName;
            EXPECT_EQ(bytes == kJpeg, c.embedded) << file.fileName;
            // The audio must still decode and keep its album peak tag after the picture block is
            // added.
            EXPECT_TRUE(DecodeFlac(path).ok);
            // The loudness tags found room after the picture.
            EXPECT_NE(Tag(TagsOf(path), "REPLAYGAIN_ALBUM_PEAK"), "(none)");
        }
        // The side file's name follows the image kind: cover.jpg here, and cover.png for a PNG.
        EXPECT_EQ(fs::exists(result.plan.albumFolder / "cover.jpg"), c.file);
        if (c.file) {
            EXPECT_TRUE(ReadText(result.plan.albumFolder / "cover.jpg") == kJpeg);
        }
    }
}

TEST(CoverArt, APngIsWrittenAsCoverPng) {
    TempFolder temp;
    const RipResult result = RipWithCover(temp, CoverArtOf(kPng), CoverArtUse::Both);
    ASSERT_EQ(result.outcome, RipOutcome::Saved) << result.message;
    EXPECT_TRUE(ReadText(result.plan.albumFolder / "cover.png") == kPng);
    // saved[1] is just one of the saved files; its embedded picture must carry the PNG MIME type.
    EXPECT_EQ(PictureOf(result.plan.albumFolder / result.saved[1].fileName).first, "image/png");
}

TEST(CoverArt, TheSettingIsReadInAnyCaseAndAWrongOneKeepsBoth) {
    ScopedWindowsDirectory windir;
    const struct {
        const char* text;
        CoverArtUse use;
    } cases[] = {{"", CoverArtUse::Both},
                 {"EMBED", CoverArtUse::Embed},
                 {"file", CoverArtUse::File},
                 {"None", CoverArtUse::None},
                 {"sometimes", CoverArtUse::Both}};
    for (const auto& c : cases) {
        // Each case rewrites the same key before reading it. The value is matched in any letter
        // case, and both an empty value and an unknown word read as Both.
        WritePrivateProfileString("Rip", "CoverArt", c.text, "PLAVONA.INI");
        EXPECT_EQ(ReadRipSettings().coverArt, c.use) << c.text;
    }
}
