#pragma once
// For tests that drive the player (or the CD audio layer) through a real cdaudio device: makes a
// private Windows directory ($PLAVONA_WINDIR, put back afterwards) with SYSTEM.INI naming the
// virtual drive, generates a tone image there and puts it in the tray, and makes MCI_OPEN open a
// virtual drive that plays on a manual clock. Time stands still until the test moves it:
//
//     VirtualDriveForTests drive("0:20.00,0:35.00");  // two tracks, already in the drive
//     ... the player opens the device and presses Play ...
//     drive.clock().AdvanceFrames(21 * 75);           // now in track 2
//     drive.Eject();                                  // the next poll finds no disc
//
// One at a time per process (it replaces process-wide settings).
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "device/cd_audio_driver.h"
#include "device/clock.h"
#include "device/clock_transport.h"
#include "device/mci.h"
#include "device/virtual/drive_state_file.h"
#include "device/virtual/tone_image.h"
#include "device/virtual/virtual_drive.h"
#include "platform/core/ini_profile.h"

class VirtualDriveForTests {
  public:
    // `trackLengths` as for plavona-drive make-image; empty: the drive starts empty.
    explicit VirtualDriveForTests(const std::string& trackLengths = "0:20.00,0:35.00,0:12.40")
        : clock_(std::make_shared<ManualPlaybackClock>()) {
        // A device left open by an earlier test would still hold that test's drive.
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, nullptr);
        if (const char* previous = std::getenv("PLAVONA_WINDIR")) {
            previousWindir_ = previous;
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "plavona-drive-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary Windows directory");
        }
        windir_ = pattern;
        ::setenv("PLAVONA_WINDIR", windir_.c_str(), 1);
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
        if (previousWindir_) {
            ::setenv("PLAVONA_WINDIR", previousWindir_->c_str(), 1);
        } else {
            ::unsetenv("PLAVONA_WINDIR");
        }
        std::error_code ignored;
        std::filesystem::remove_all(windir_, ignored);
    }

    VirtualDriveForTests(const VirtualDriveForTests&) = delete;
    VirtualDriveForTests& operator=(const VirtualDriveForTests&) = delete;

    ManualPlaybackClock& clock() { return *clock_; }
    const std::filesystem::path& windowsDirectory() const { return windir_; }
    const std::filesystem::path& tray() const { return tray_; }
    // The image put in at construction.
    const std::filesystem::path& image() const { return image_; }

    // Writes another tone image in the Windows directory and returns its sheet's path.
    std::filesystem::path MakeImage(const std::string& name, const std::string& trackLengths) {
        std::string error;
        const auto lengths = ParseTrackLengths(trackLengths, error);
        const std::filesystem::path cue = windir_ / name;
        if (!lengths || !WriteToneImage(cue, *lengths, error)) {
            throw std::runtime_error("cannot make a test disc: " + error);
        }
        return cue;
    }

    // As a hand at the tray would (the drive notices at its next status query).
    void Insert(const std::filesystem::path& cue) { DriveStateFile(tray_).Insert(cue); }
    void Eject() { DriveStateFile(tray_).Eject(); }

  private:
    std::shared_ptr<ManualPlaybackClock> clock_;
    std::optional<std::string> previousWindir_;
    std::filesystem::path windir_, tray_, image_;
    std::optional<ScopedCdAudioDeviceFactory> factory_;
};
