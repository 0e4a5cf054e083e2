#pragma once
// Rips as people have them, written into a folder for the scan's tests, each with what a scan
// must make of it: the disc's identity as the virtual drive gives it (asked through the cdaudio
// device, as the player asks) and the texts the library is to hold.
//
//   1-own/          our own rip (plavona's rip of an image with a hidden track and a pregap)
//   2-copy/         the same rip's FLAC files without its sheet: the same disc, so known
//   3-other/        one WAVE image, a sheet from another ripper: CRLF, REM lines, UTF-8 texts
//   4-tags/         per-track FLAC files with tags, no sheet; names out of track order
//   5-cp1252/       a BIN image whose sheet is written in Windows-1252
//   6-missing/      a sheet whose audio file is missing
//   7-partial/      per-track FLAC files, one not whole sectors long
#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "device/cd_audio.h"
#include "device/virtual/disc_image.h"
#include "library/disc_keys.h"
#include "library/library_text.h"
#include "rip/image_rip_source.h"
#include "rip/rip_engine.h"
#include "support/virtual_drive_for_tests.h"

namespace rip_layouts {

namespace fs = std::filesystem;

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A FLAC file of `samples` silent CD samples with `tags` ("NAME=value").
inline void WriteFlac(const fs::path& path, uint64_t samples,
                      const std::vector<std::string>& tags) {
    fs::create_directories(path.parent_path());
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, 2);
    FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    FLAC__stream_encoder_set_sample_rate(encoder, 44100);
    FLAC__stream_encoder_set_total_samples_estimate(encoder, samples);
    FLAC__StreamMetadata* comments = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    for (const std::string& tag : tags) {
        FLAC__StreamMetadata_VorbisComment_Entry entry;
        entry.length = static_cast<FLAC__uint32>(tag.size());
        entry.entry = reinterpret_cast<FLAC__byte*>(const_cast<char*>(tag.data()));
        FLAC__metadata_object_vorbiscomment_append_comment(comments, entry, true);
    }
    FLAC__StreamMetadata* blocks[] = {comments};
    FLAC__stream_encoder_set_metadata(encoder, blocks, 1);
    ASSERT_EQ(FLAC__stream_encoder_init_file(encoder, path.c_str(), nullptr, nullptr),
              FLAC__STREAM_ENCODER_INIT_STATUS_OK);
    const std::vector<FLAC__int32> silence(2 * 4096, 0);
    for (uint64_t left = samples; left > 0;) {
        const auto now = static_cast<unsigned>(std::min<uint64_t>(left, 4096));
        ASSERT_TRUE(FLAC__stream_encoder_process_interleaved(encoder, silence.data(), now));
        left -= now;
    }
    ASSERT_TRUE(FLAC__stream_encoder_finish(encoder));
    FLAC__stream_encoder_delete(encoder);
    FLAC__metadata_object_delete(comments);
}

// The disc of `cue` as the player reads it from the virtual drive through the cdaudio device: its
// track table and count, and the identity key it makes of them (formula 2, blanks trimmed).
struct DriveDisc {
    std::string identity;  // empty when the drive cannot read the disc
    TrackTable table{};
    int tracks = 0;
};

inline DriveDisc ReadInDrive(const fs::path& cue) {
    VirtualDriveForTests drive("");
    drive.Insert(cue);
    CdAudioState state;
    CdAudio::Open(state, 0);
    DriveDisc disc;
    if (state.deviceOpen && CdAudio::QueryMediaPresent(state)) {
        state.tracksOnDisc = CdAudio::QueryTrackCount(state);
        CdAudio::SetTimeFormatMsf(state);
        CdAudio::ReadTrackStarts(state);
        CdAudio::ReadTrackLengths(state);
        disc.identity = TrimBlanks(MakeDiscIdentity(state.trackTable, state.tracksOnDisc, 2));
        disc.table = state.trackTable;
        disc.tracks = state.tracksOnDisc;
    }
    CdAudio::Close(state);
    return disc;
}

// A track's times as one text, for comparisons that name what differs.
inline std::string TimesText(const TrackTimes& t) {
    return std::to_string(t.startMin) + ":" + std::to_string(t.startSec) + ":" +
           std::to_string(t.startFrame) + " +" + std::to_string(t.lengthMin) + ":" +
           std::to_string(t.lengthSec) + ":" + std::to_string(t.lengthFrame);
}

struct Layout {
    std::string name;  // the rip's path below the root (its sheet, or its folder)
    bool read = true;  // false: the scan names it with `why`
    std::string why;   // part of the reason given
    DriveDisc drive;   // for a rip that is read: as the drive reads the same disc
    std::string artist, title, category;
    std::vector<std::string> songs;
};

// An image with a hidden track (40 frames before track 1) and a 30-frame pregap before track 2.
inline fs::path WriteHiddenTrackImage(const fs::path& folder) {
    constexpr int kFrames = 40 + 230 + 230 + 120;
    WriteBytes(folder / "disc.bin", std::string(size_t(kFrames) * kBytesPerFrame, '\0'));
    WriteBytes(folder / "disc.cue",
               "FILE \"disc.bin\" BINARY\n"
               "  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:00:40\n"
               "  TRACK 02 AUDIO\n    INDEX 00 00:03:15\n    INDEX 01 00:03:45\n"
               "  TRACK 03 AUDIO\n    INDEX 01 00:06:50\n");
    return folder / "disc.cue";
}

// Writes every layout below `root` (the original image and the expectation sheets go to
// `aside`, outside the scanned tree) and returns what the scan must make of each.
inline std::vector<Layout> WriteLayouts(const fs::path& root, const fs::path& aside) {
    std::vector<Layout> layouts;

    // 1, 2: our own rip, and its files without the sheet.
    const fs::path image = WriteHiddenTrackImage(aside / "image");
    const DriveDisc imageDisc = ReadInDrive(image);
    {
        ImageRipSource source(*LoadDiscImage(image).image);
        RipRequest request;
        request.folder = root / "1-own";
        request.texts.artist = "Ærø Quartet";
        request.texts.title = "Música nocturna";
        request.texts.genre = "Jazz";
        request.texts.songs = {"Первая", "Second", "Третья"};
        std::atomic<bool> cancel{false};
        const RipResult rip = RunRip(source, request, cancel, nullptr);
        EXPECT_EQ(rip.outcome, RipOutcome::Saved) << rip.message;
        const fs::path album = rip.sheet.parent_path();
        layouts.push_back({fs::relative(rip.sheet, root).string(),
                           true,
                           "",
                           ReadInDrive(rip.sheet),
                           "Ærø Quartet",
                           "Música nocturna",
                           "Jazz",
                           {"Первая", "Second", "Третья"}});
        EXPECT_EQ(layouts.back().drive.identity, imageDisc.identity);
        fs::create_directories(root / "2-copy");
        for (const auto& entry : fs::directory_iterator(album)) {
            if (entry.path().extension() == ".flac") {
                fs::copy_file(entry.path(), root / "2-copy" / entry.path().filename());
            }
        }
        layouts.push_back({"2-copy",
                           true,
                           "",
                           imageDisc,
                           "Ærø Quartet",
                           "Música nocturna",
                           "Jazz",
                           {"Первая", "Second", "Третья"}});
    }

    // 3: another ripper's single-file WAVE image.
    {
        constexpr int kFrames = 300 + 450 + 225;
        const uint32_t data = uint32_t(kFrames) * kBytesPerFrame;
        std::string wave = "RIFF";
        const auto le32 = [](uint32_t v) {
            return std::string{char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF),
                               char(v >> 24 & 0xFF)};
        };
        wave += le32(36 + data) + "WAVEfmt " + le32(16) + std::string("\x01\x00\x02\x00", 4) +
                le32(44100) + le32(44100 * 4) + std::string("\x04\x00\x10\x00", 4) + "data" +
                le32(data) + std::string(data, '\0');
        WriteBytes(root / "3-other" / "Kino - Gruppa krovi.wav", wave);
        const std::string sheet =
            "\xEF\xBB\xBFREM GENRE \"Post-punk\"\r\nREM DATE 1988\r\n"
            "REM DISCID 2A03A503\r\nREM COMMENT \"ExactAudioCopy v1.6\"\r\n"
            "CATALOG 4600317000130\r\nPERFORMER \"Кино\"\r\nTITLE \"Группа крови\"\r\n"
            "FILE \"Kino - Gruppa krovi.wav\" WAVE\r\n"
            "  TRACK 01 AUDIO\r\n    TITLE \"Группа крови\"\r\n    PERFORMER \"Кино\"\r\n"
            "    ISRC SUA018800001\r\n    INDEX 01 00:00:00\r\n"
            "  TRACK 02 AUDIO\r\n    TITLE \"Закрой за мной дверь\"\r\n    FLAGS DCP\r\n"
            "    INDEX 00 00:03:50\r\n    INDEX 01 00:04:00\r\n"
            "  TRACK 03 AUDIO\r\n    TITLE \"夜明け\"\r\n    INDEX 01 00:10:00\r\n";
        WriteBytes(root / "3-other" / "Kino - Gruppa krovi.cue", sheet);
        const fs::path cue = root / "3-other" / "Kino - Gruppa krovi.cue";
        layouts.push_back({fs::relative(cue, root).string(),
                           true,
                           "",
                           ReadInDrive(cue),
                           "Кино",
                           "Группа крови",
                           "Post-punk",
                           {"Группа крови", "Закрой за мной дверь", "夜明け"}});
    }

    // 4: per-track files with tags, no sheet; the names sort against the track order.
    {
        const fs::path folder = root / "4-tags";
        const std::vector<std::pair<std::string, uint64_t>> files = {
            {"b-first.flac", 588 * 200}, {"a-second.flac", 588 * 321}, {"c-third.flac", 588 * 77}};
        const std::vector<std::string> titles = {"Erste", "Zweite", "Dritte"};
        std::string expectation;
        for (size_t i = 0; i < files.size(); ++i) {
            WriteFlac(folder / files[i].first, files[i].second,
                      {"ALBUMARTIST=Über Band", "ARTIST=Guest " + std::to_string(i), "ALBUM=Lieder",
                       "GENRE=Folk", "TITLE=" + titles[i],
                       "TRACKNUMBER=" + std::to_string(i + 1) + "/3"});
            expectation += "FILE \"" + (folder / files[i].first).string() + "\" WAVE\n  TRACK 0" +
                           std::to_string(i + 1) + " AUDIO\n    INDEX 01 00:00:00\n";
        }
        WriteBytes(aside / "tags.cue", expectation);
        layouts.push_back({"4-tags", true, "", ReadInDrive(aside / "tags.cue"), "Über Band",
                           "Lieder", "Folk", titles});
    }

    // 5: a sheet in Windows-1252.
    {
        WriteBytes(root / "5-cp1252" / "d.bin", std::string(size_t(600) * kBytesPerFrame, '\0'));
        const fs::path cue = root / "5-cp1252" / "d.cue";
        WriteBytes(
            cue,
            "PERFORMER \"Caf\xE9 \x93Noir\x94\"\nTITLE \"Prix \x80 5\"\n"
            "FILE \"d.bin\" BINARY\n  TRACK 01 AUDIO\n    TITLE \"D\xE9j\xE0 vu \x96 live\"\n"
            "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 00:04:00\n");
        layouts.push_back({fs::relative(cue, root).string(),
                           true,
                           "",
                           ReadInDrive(cue),
                           "Café “Noir”",
                           "Prix € 5",
                           "",
                           {"Déjà vu – live", ""}});
    }

    // 6: a sheet whose audio file is missing.
    WriteBytes(
        root / "6-missing" / "gone.cue",
        "TITLE \"Gone\"\nFILE \"gone.flac\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    layouts.push_back(
        {"6-missing/gone.cue", false, "\"gone.flac\" is missing", {}, "", "", "", {}});

    // 7: a per-track file that does not end on a sector.
    WriteFlac(root / "7-partial" / "01.flac", 588 * 100, {"TRACKNUMBER=1"});
    WriteFlac(root / "7-partial" / "02.flac", 588 * 100 + 17, {"TRACKNUMBER=2"});
    layouts.push_back({"7-partial", false, "not whole CD sectors", {}, "", "", "", {}});
    return layouts;
}

}  // namespace rip_layouts
