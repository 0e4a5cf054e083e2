/*
 * Picks the source a rip reads from the CD audio driver named in SYSTEM.INI. A physical drive is
 * opened through ParanoiaRipSource at the [cdaudio] Device path. The virtual driver loads the disc
 * image recorded in the drive state file into an ImageRipSource. Any other setting is an error
 * with a message for the person.
 */
#include "rip/rip_drive.h"

#include <algorithm>
#include <cctype>

#include "device/cd_audio_driver.h"
#include "device/virtual/disc_image.h"
#include "device/virtual/drive_state_file.h"
#include "platform/core/ini_profile.h"
#include "rip/image_rip_source.h"
#include "rip/paranoia_rip_source.h"

namespace {

std::string Driver() {
    // The key is read with an empty default, and the value is lowercased before it is compared
    // with the driver names.
    std::string driver = GetPrivateProfileString("MCI", "CDAudio", "", "SYSTEM.INI");
    std::transform(driver.begin(), driver.end(), driver.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return driver;
}

}  // namespace

std::string RipProgramName() {
    return std::string("Plavona ") + PLAVONA_VERSION;
}

bool RipReadsPhysicalDrive() {
    return Driver() == kCdAudioDriverCdrom;
}

std::unique_ptr<RipSource> OpenConfiguredRipSource(int readOffset, std::string& error) {
    const std::string driver = Driver();
    if (driver == kCdAudioDriverCdrom) {
        return ParanoiaRipSource::Open(
            GetPrivateProfileString("cdaudio", "Device", kDefaultCdromPath, "SYSTEM.INI"),
            readOffset, error);
    }
    // Any other value, including the empty one from a missing key, is refused here.
    if (driver != kCdAudioDriverVirtual) {
        error = "no CD audio driver is registered in SYSTEM.INI ([MCI] CDAudio=)";
        return nullptr;
    }
    DriveStateFile tray(DefaultDriveStateFile());
    const std::filesystem::path disc = tray.Disc();
    // An empty path means no disc is in the virtual tray.
    if (disc.empty()) {
        error = "the virtual drive is empty";
        return nullptr;
    }
    DiscImageResult loaded = LoadDiscImage(disc);
    if (!loaded.image) {
        error = "the disc in the virtual drive cannot be read: " + loaded.error;
        return nullptr;
    }
    // The image source gets the tray's own offset and unreliable flag as well as the requested
    // offset.
    return std::make_unique<ImageRipSource>(std::move(*loaded.image), tray.ReadOffset(), readOffset,
                                            tray.Unreliable());
}
