#pragma once
// For tests that drive the player (or the CD audio layer) through a real cdaudio device: makes a
// private Windows directory with SYSTEM.INI naming the virtual drive, writes a silent image there
// and puts it in the tray, and makes MCI_OPEN open a
// virtual drive that plays on a manual clock. Time stands still until the test moves it:
//
//     VirtualDriveForTests drive("0:20.00,0:35.00");  // two tracks, already in the drive
//     ... the player opens the device and presses Play ...
//     drive.clock().AdvanceFrames(21 * 75);           // now in track 2
//     drive.Eject();                                  // the next poll finds no disc
//
// One at a time per process (it replaces process-wide settings).
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/cd_audio_driver.h"
#include "device/clock.h"
#include "device/clock_transport.h"
#include "device/mci.h"
#include "device/virtual/drive_state_file.h"
#include "device/virtual/virtual_drive.h"
#include "platform/core/ini_profile.h"
#include "support/scoped_windows_directory.h"
#include "support/test_images.h"

class VirtualDriveForTests {
  public:
    // `trackLengths` as for plavona-drive make-image; empty: the drive starts empty.
    explicit VirtualDriveForTests(const std::string& trackLengths = "0:20.00,0:35.00,0:12.40")
        : clock_(std::make_shared<ManualPlaybackClock>()) {
        // A device left open by an earlier test would still hold that test's drive.
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, nullptr);
        WritePrivateProfileString("MCI", "CDAudio", kCdAudioDriverVirtual, "SYSTEM.INI");
        tray_ = DefaultDriveStateFile();
        factory_.emplace([this](MCIERROR& error) {
            error = 0;
            return std::make_unique<CdAudioDevice>(std::make_unique<VirtualDrive>(tray_),
                                                   std::make_unique<ClockTransport>(clock_));
        });
        if (!trackLengths.empty()) {
            image_ = MakeImage("DISC.cue", trackLengths);
            Insert(image_);
        }
    }

    ~VirtualDriveForTests() {
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, nullptr);
        factory_.reset();
    }

    VirtualDriveForTests(const VirtualDriveForTests&) = delete;
    VirtualDriveForTests& operator=(const VirtualDriveForTests&) = delete;

    ManualPlaybackClock& clock() { return *clock_; }
    const std::filesystem::path& windowsDirectory() const { return windir_.path(); }
    const std::filesystem::path& tray() const { return tray_; }
    // The image put in at construction.
    const std::filesystem::path& image() const { return image_; }

    // Writes another silent image in the Windows directory and returns its sheet's path.
    std::filesystem::path MakeImage(const std::string& name, const std::string& trackLengths) {
        return MakeTestImage(windir_.path() / name, trackLengths);
    }

    // As MakeImage, with CD-Text in the sheet: the disc's TITLE and PERFORMER first, and a
    // TITLE line for each of the first `songTitles.size()` tracks. Texts are written as given
    // (UTF-8), quoted.
    std::filesystem::path MakeImageWithText(const std::string& name,
                                            const std::string& trackLengths,
                                            const std::string& performer, const std::string& title,
                                            const std::vector<std::string>& songTitles) {
        const std::filesystem::path cue = MakeImage(name, trackLengths);
        std::ifstream in(cue, std::ios::binary);
        std::string sheet = "PERFORMER \"" + performer + "\"\nTITLE \"" + title + "\"\n";
        size_t track = 0;
        for (std::string line; std::getline(in, line);) {
            sheet += line + "\n";
            if (line.find("TRACK ") != std::string::npos && track < songTitles.size()) {
                sheet += "    TITLE \"" + songTitles[track++] + "\"\n";
            }
        }
        in.close();
        std::ofstream(cue, std::ios::binary | std::ios::trunc) << sheet;
        return cue;
    }

    // As a hand at the tray would (the drive notices at its next status query).
    void Insert(const std::filesystem::path& cue) { DriveStateFile(tray_).Insert(cue); }
    void Eject() { DriveStateFile(tray_).Eject(); }

  private:
    std::shared_ptr<ManualPlaybackClock> clock_;
    ScopedWindowsDirectory windir_;
    std::filesystem::path tray_, image_;
    std::optional<ScopedCdAudioDeviceFactory> factory_;
};
