/*
 * Chooses what builds the device each time MCI_OPEN runs. MakeCdAudioDevice uses an installed
 * factory when there is one and otherwise reads SYSTEM.INI. ScopedCdAudioDeviceFactory swaps the
 * installed factory in and puts the previous one back when it is destroyed, so scopes nest in
 * last-in, first-out order.
 */
#include "device/cd_audio_driver.h"

#include "device/cdrom/cdrom_drive.h"
#include "device/transport_factory.h"
#include "device/virtual/virtual_drive.h"
#include "platform/core/ini_profile.h"

namespace {

// A function-local static is built on first use, so it exists whenever a scope installs a factory.
CdAudioDeviceFactory& InstalledFactory() {
    static CdAudioDeviceFactory factory;
    return factory;
}

// Lowers ASCII letters only, so "CDROM" and "cdrom" name the same driver.
std::string LowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

std::unique_ptr<CdAudioDevice> OpenConfiguredCdAudioDevice(MCIERROR& error) {
    const std::string driver =
        LowerCase(GetPrivateProfileString("MCI", "CDAudio", "", "SYSTEM.INI"));
    std::unique_ptr<CdDrive> drive;
    // An empty or unknown driver name means no device is installed.
    if (driver == kCdAudioDriverVirtual) {
        drive = std::make_unique<VirtualDrive>();
    } else if (driver == kCdAudioDriverCdrom) {
        drive = OpenCdromDrive(
            GetPrivateProfileString("cdaudio", "Device", kDefaultCdromPath, "SYSTEM.INI"));
        if (!drive) {
            error = MCIERR_CANNOT_LOAD_DRIVER;
            return nullptr;
        }
    } else {
        error = MCIERR_DEVICE_NOT_INSTALLED;
        return nullptr;
    }
    // The error is cleared only on success, and each transport is made fresh for each device.
    error = 0;
    return std::make_unique<CdAudioDevice>(std::move(drive), MakePlaybackTransport());
}

ScopedCdAudioDeviceFactory::ScopedCdAudioDeviceFactory(CdAudioDeviceFactory factory)
    : previous_(std::move(InstalledFactory())) {
    InstalledFactory() = std::move(factory);
}

ScopedCdAudioDeviceFactory::~ScopedCdAudioDeviceFactory() {
    InstalledFactory() = std::move(previous_);
}

std::unique_ptr<CdAudioDevice> MakeCdAudioDevice(MCIERROR& error) {
    // An empty std::function tests false, which falls back to SYSTEM.INI.
    if (InstalledFactory()) {
        return InstalledFactory()(error);
    }
    return OpenConfiguredCdAudioDevice(error);
}
