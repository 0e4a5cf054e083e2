/*
 * Drives CdromDrive through a FakePort whose FakeDisc the tests change between calls. The disc
 * stands in for the tray, the kernel's change flag, the table, CD-TEXT, subchannel codes and
 * audio. The drive reads the table only when the tray is Ready and keeps it until a media change
 * or eject drops it. It adds the 150-frame lead-in to each sector address. MediaChanged reports
 * each new disc once, and SubchannelCodes asks only about audio tracks and keeps only well-formed
 * codes.
 */
#include "device/cdrom/cdrom_drive.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/cdrom_fake_port.h"

using namespace cdrom_test;

namespace {

class CdromDriveTest : public ::testing::Test {
  protected:
    // disc is declared before drive, so it exists when the FakePort takes a reference to it. The
    // table is set in the body, after drive is built.
    CdromDriveTest() : drive(std::make_unique<FakePort>(disc)) { disc.toc = TwoTracks(); }

    FakeDisc disc;
    CdromDrive drive;
};

TEST_F(CdromDriveTest, ReportsTheTrayAsTheKernelSeesIt) {
    for (DriveStatus status :
         {DriveStatus::Ready, DriveStatus::NoDisc, DriveStatus::DoorOpen, DriveStatus::NotReady}) {
        disc.tray = status;
        EXPECT_EQ(drive.Status(), status);
    }
}

TEST_F(CdromDriveTest, GivesNoTableWhileTheDriveIsNotReady) {
    for (DriveStatus status : {DriveStatus::NoDisc, DriveStatus::DoorOpen, DriveStatus::NotReady}) {
        disc.tray = status;
        EXPECT_FALSE(drive.Toc());
        EXPECT_FALSE(drive.OpenAudio());
    }
    // No table read happened in any of these states, so the tray is checked before the table is
    // asked for.
    EXPECT_EQ(disc.tocReads, 0);
}

TEST_F(CdromDriveTest, ReadsTheTableOnceAndMarksADataFirstTrack) {
    disc.toc = TwoTracks(/*dataFirst=*/true);
    const std::optional<DiscToc> toc = drive.Toc();
    ASSERT_TRUE(toc);
    EXPECT_FALSE(toc->tracks[0].audio);
    // Track 2 at sector 1000 becomes frame 1150 after the lead-in, and the lead-out at 1500
    // becomes 1650.
    EXPECT_EQ(toc->tracks[1].start, 1150);
    EXPECT_EQ(toc->leadOut, 1650);
    drive.Toc();
    // The second Toc call is served from the kept table.
    EXPECT_EQ(disc.tocReads, 1);
}

TEST_F(CdromDriveTest, AnUnreadableTableIsNoDisc) {
    disc.toc.reset();
    EXPECT_FALSE(drive.Toc());
    // A table with lastTrack 1 but no track entries is refused, just like one that could not be
    // read.
    disc.toc = RawToc{.firstTrack = 1, .lastTrack = 1, .tracks = {}, .leadOutLsn = 100};
    EXPECT_FALSE(drive.Toc());
}

TEST_F(CdromDriveTest, KeepsCdTextWithOneEntryPerTrack) {
    disc.text.discTitle = "Songs";
    disc.text.discPerformer = "A Band";
    disc.text.trackTitles = {"One"};  // the disc names only its first track
    const std::optional<DiscToc> toc = drive.Toc();
    ASSERT_TRUE(toc);
    EXPECT_EQ(toc->text.discTitle, "Songs");
    EXPECT_EQ(toc->text.discPerformer, "A Band");
    // Titles are padded with empty strings to one per track, and performers get a slot per track
    // even though none were given.
    EXPECT_EQ(toc->text.trackTitles, (std::vector<std::string>{"One", ""}));
    EXPECT_EQ(toc->text.trackPerformers.size(), 2u);
}

// The subchannel's codes are asked for the audio tracks only, and only well-shaped ones are kept:
// drives answer zeros, blanks or garbage where a disc has none.
TEST_F(CdromDriveTest, SubchannelCodesKeepOnlyWellShapedOnesOfAudioTracks) {
    // The cases keep 13-digit catalogs and 12-character ISRCs of uppercase letters and digits.
    // They drop all-zero codes, wrong lengths, lowercase letters, a hyphen, and a letter in the
    // catalog.
    const struct {
        const char* what;
        std::string catalog, isrc1, isrc2;
        std::string wantCatalog, wantIsrc1, wantIsrc2;
    } cases[] = {
        {"both codes", "5099749534728", "GBAYE0000351", "USRC17607839", "5099749534728",
         "GBAYE0000351", "USRC17607839"},
        {"none", "", "", "", "", "", ""},
        {"zeros", "0000000000000", "000000000000", "GBAYE0000352", "", "", "GBAYE0000352"},
        {"wrong lengths", "509974953472", "GBAYE000035", "GBAYE00003511", "", "", ""},
        {"wrong characters", "50997495347X", "gbaye0000351", "GB-YE0000351", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        disc.codes.catalog = c.catalog;
        disc.codes.isrcs = {c.isrc1, c.isrc2};
        const DiscCodes codes = drive.SubchannelCodes();
        EXPECT_EQ(disc.codesAsked, (std::vector<int>{1, 2}));
        EXPECT_EQ(codes.catalog, c.wantCatalog);
        std::vector<std::string> isrcs = codes.isrcs;
        // Resizing to two lets a shorter or empty list still be compared against both expected
        // codes.
        isrcs.resize(2);
        EXPECT_EQ(isrcs, (std::vector<std::string>{c.wantIsrc1, c.wantIsrc2}));
    }
    // A data track has no ISRC to ask for; a drive without a disc is asked nothing.
    disc.toc = TwoTracks(true);
    drive.MediaChanged();
    // The kernel flag makes the drive drop its kept table, so the data-first table is read and
    // only track 2 is asked for.
    disc.kernelChanged = true;
    disc.codes.catalog.clear();
    disc.codes.isrcs = {"GBAYE0000351", "GBAYE0000352"};
    EXPECT_EQ(drive.SubchannelCodes().isrcs, (std::vector<std::string>{"", "GBAYE0000352"}));
    EXPECT_EQ(disc.codesAsked, (std::vector<int>{2}));
    // With no disc in the tray, the port is asked nothing and no codes come back.
    disc.tray = DriveStatus::NoDisc;
    disc.codesAsked.clear();
    EXPECT_EQ(drive.SubchannelCodes().isrcs, std::vector<std::string>{});
    EXPECT_TRUE(disc.codesAsked.empty());
}

TEST_F(CdromDriveTest, ADiscTakenOutAndPutBackIsAChangeReportedOnce) {
    // This first result is left unchecked. After the table is read, no change is pending.
    drive.MediaChanged();
    ASSERT_TRUE(drive.Toc());
    EXPECT_FALSE(drive.MediaChanged());

    disc.tray = DriveStatus::DoorOpen;
    EXPECT_FALSE(drive.MediaChanged());  // nothing to report until a disc is back
    disc.tray = DriveStatus::Ready;
    // The new disc differs from the old one by its lead-out: 1400 instead of 1500.
    disc.toc->leadOutLsn = 1400;
    EXPECT_TRUE(drive.MediaChanged());
    EXPECT_FALSE(drive.MediaChanged());
    // 1400 + 150 = 1550.
    EXPECT_EQ(drive.Toc()->leadOut, 1550);  // the new disc's table, not the old one
}

TEST_F(CdromDriveTest, TheKernelsChangeFlagDropsTheOldTable) {
    ASSERT_TRUE(drive.Toc());
    disc.kernelChanged = true;  // swapped faster than anyone looked at the tray
    disc.toc->leadOutLsn = 1200;
    // 1200 + 150 = 1350. The flag alone, with the tray Ready throughout, drops the kept table and
    // counts as one change.
    EXPECT_EQ(drive.Toc()->leadOut, 1350);
    EXPECT_TRUE(drive.MediaChanged());
    EXPECT_FALSE(drive.MediaChanged());
}

TEST_F(CdromDriveTest, EjectOpensTheTrayAndForgetsTheDisc) {
    ASSERT_TRUE(drive.Toc());
    EXPECT_TRUE(drive.Eject());
    EXPECT_EQ(disc.ejects, 1);
    EXPECT_EQ(drive.Status(), DriveStatus::DoorOpen);
    // After the eject the tray reads DoorOpen, so no table is given.
    EXPECT_FALSE(drive.Toc());
}

TEST_F(CdromDriveTest, AudioReadsSectorsAtTheirLogicalAddress) {
    std::unique_ptr<DiscAudioSource> audio = drive.OpenAudio();
    ASSERT_TRUE(audio);
    std::vector<uint8_t> frames(2 * kBytesPerFrame);
    // Frame 1150 minus the 150 lead-in frames is sector 1000, read as one request of two sectors.
    ASSERT_TRUE(audio->ReadFrames(1150, 2, frames.data()));
    EXPECT_EQ(frames.front(), SectorByte(1000));
    EXPECT_EQ(frames.back(), SectorByte(1001));
    EXPECT_EQ(disc.audioReads, (std::vector<std::pair<int32_t, int>>{{1000, 2}}));
}

}  // namespace
