// The virtual drive follows its tray file and the files of the image in it.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/virtual/drive_state_file.h"
#include "device/virtual/virtual_drive.h"
#include "image_files.h"

namespace {

class VirtualDriveTray : public ::testing::Test {
  protected:
    VirtualDriveTray() {
        // a.bin holds 200 frames, and the sheet starts its one audio track at the start of it.
        folder.Write("a.bin", ImageFolder::Frames(200, 1));
        cue = folder.Write("a.cue", "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
    }
    ImageFolder folder;
    std::filesystem::path cue;
    // It is declared after folder, which it reads, and before drive and tray, which take it.
    // Members are built in declaration order, so moving it breaks the fixture.
    std::filesystem::path trayFile = folder.path() / "TRAY";
    VirtualDrive drive{trayFile};
    DriveStateFile tray{trayFile};
};

TEST_F(VirtualDriveTray, IsEmptyWithoutATrayFile) {
    EXPECT_EQ(drive.Status(), DriveStatus::NoDisc);
    EXPECT_FALSE(drive.Toc());
    EXPECT_EQ(drive.OpenAudio(), nullptr);
}

TEST_F(VirtualDriveTray, SeesADiscInsertedAndEjectedByAnotherHand) {
    ASSERT_TRUE(tray.Insert(cue));
    EXPECT_EQ(drive.Status(), DriveStatus::Ready);
    ASSERT_TRUE(drive.Toc());
    // The lead-out counts the 150-frame lead-in before the 200 frames of a.bin: 150 + 200 = 350.
    EXPECT_EQ(drive.Toc()->leadOut, 350);
    // MediaChanged reports a change once and then clears it. The Status call between reads the
    // tray again without raising the change anew.
    EXPECT_TRUE(drive.MediaChanged());
    EXPECT_FALSE(drive.MediaChanged());
    EXPECT_EQ(drive.Status(), DriveStatus::Ready);
    EXPECT_FALSE(drive.MediaChanged());
    ASSERT_TRUE(tray.Eject());
    EXPECT_EQ(drive.Status(), DriveStatus::NoDisc);
    EXPECT_TRUE(drive.MediaChanged());
}

TEST_F(VirtualDriveTray, AnImageThatBecomesUnreadableIsNoDiscUntilItIsBack) {
    ASSERT_TRUE(tray.Insert(cue));
    ASSERT_EQ(drive.Status(), DriveStatus::Ready);
    drive.MediaChanged();
    // The sheet now names a file that is gone.
    std::filesystem::rename(folder.path() / "a.bin", folder.path() / "moved.bin");
    EXPECT_EQ(drive.Status(), DriveStatus::NoDisc);
    EXPECT_NE(drive.Problem().find("missing"), std::string::npos) << drive.Problem();
    EXPECT_TRUE(drive.MediaChanged());
    // Putting the file back counts as a second change of medium.
    std::filesystem::rename(folder.path() / "moved.bin", folder.path() / "a.bin");
    EXPECT_EQ(drive.Status(), DriveStatus::Ready);
    EXPECT_TRUE(drive.MediaChanged());
}

TEST_F(VirtualDriveTray, ASheetDamagedInTheTrayIsNoDisc) {
    ASSERT_TRUE(tray.Insert(cue));
    ASSERT_EQ(drive.Status(), DriveStatus::Ready);
    // Frame 99 is past the 75 frames of a second, so the rewritten sheet yields no table of
    // contents.
    folder.Write("a.cue", "FILE a.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:99\n");
    EXPECT_EQ(drive.Status(), DriveStatus::NoDisc);
    EXPECT_FALSE(drive.Toc());
}

TEST_F(VirtualDriveTray, AGarbledTrayFileIsAnEmptyTray) {
    // Binary garbage here, and below a well-formed disc line naming a missing sheet: neither
    // counts as a disc.
    folder.Write("TRAY", std::string("\0\1garbage", 9));
    EXPECT_EQ(drive.Status(), DriveStatus::NoDisc);
    folder.Write("TRAY", "disc " + (folder.path() / "nosuch.cue").string() + "\n");
    EXPECT_EQ(drive.Status(), DriveStatus::NoDisc);
}

TEST_F(VirtualDriveTray, EjectEmptiesTheTrayForEveryone) {
    ASSERT_TRUE(tray.Insert(cue));
    ASSERT_EQ(drive.Status(), DriveStatus::Ready);
    // The drive's own Eject rewrites the shared tray file, so a fresh reader of that file sees no
    // disc.
    EXPECT_TRUE(drive.Eject());
    EXPECT_TRUE(DriveStateFile(trayFile).Disc().empty());
    EXPECT_EQ(drive.Status(), DriveStatus::NoDisc);
}

TEST_F(VirtualDriveTray, AudioOpenedBeforeAFileIsCutShortReportsTheFailedRead) {
    ASSERT_TRUE(tray.Insert(cue));
    ASSERT_EQ(drive.Status(), DriveStatus::Ready);
    auto audio = drive.OpenAudio();
    ASSERT_NE(audio, nullptr);
    // The file is cut to 10 frames after the audio stream was opened on the 200-frame file.
    std::filesystem::resize_file(folder.path() / "a.bin", 10 * kBytesPerFrame);
    std::vector<uint8_t> frames(2 * kBytesPerFrame, 0xAA);
    // Address 250 is file frame 100 (250 - 150), which is past the 10 frames left.
    EXPECT_FALSE(audio->ReadFrames(150 + 100, 2, frames.data()));
    EXPECT_EQ(frames[0], 0);  // silence, not stale bytes
    // The shorter file is another disc now.
    drive.MediaChanged();
    // Status reads the shortened file as a new disc, with a lead-out of 150 + 10 = 160, and raises
    // MediaChanged again.
    EXPECT_EQ(drive.Status(), DriveStatus::Ready);
    EXPECT_TRUE(drive.MediaChanged());
    EXPECT_EQ(drive.Toc()->leadOut, 160);
}

}  // namespace
