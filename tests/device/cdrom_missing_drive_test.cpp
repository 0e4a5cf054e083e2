// The real libcdio drive where there is no drive (as on these build machines): every question
// gets a plain "not ready" answer and nothing crashes or prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "device/cdrom/cdrom_drive.h"
#include "device/cdrom/libcdio_port.h"

namespace {

TEST(MissingCdromDrive, IsNotReadyAndHasNoDisc) {
    const std::filesystem::path notADrive = std::filesystem::temp_directory_path() /
                                            ("plavona-not-a-drive-" + std::to_string(getpid()));
    std::ofstream(notADrive) << "just a file";
    for (const std::string& path : {std::string("/nonexistent/cdrom"), notADrive.string()}) {
        std::unique_ptr<CdDrive> drive = OpenCdromDrive(path);
        ASSERT_TRUE(drive) << path;
        EXPECT_EQ(drive->Status(), DriveStatus::NotReady) << path;
        EXPECT_FALSE(drive->Toc()) << path;
        EXPECT_FALSE(drive->OpenAudio()) << path;
        EXPECT_FALSE(drive->MediaChanged()) << path;
    }
    std::filesystem::remove(notADrive);
}

TEST(MissingCdromDrive, KeepsTheGivenPathAndFindsADefaultWithoutOne) {
    EXPECT_EQ(LibcdioPort("/dev/sr7").DevicePath(), "/dev/sr7");
    EXPECT_FALSE(LibcdioPort("").DevicePath().empty());
}

}  // namespace
