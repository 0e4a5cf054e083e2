#pragma once
// Which drive the cdaudio device opens: SYSTEM.INI [MCI] CDAudio= names the driver, as an
// installer registered it: "virtual" (the disc-image drive) or "cdrom" (a physical drive, whose
// device path may be given as [cdaudio] Device=, /dev/cdrom by default).
#include <functional>
#include <memory>
#include <string>

#include "device/cd_audio_device.h"

constexpr const char* kCdAudioDriverVirtual = "virtual";
constexpr const char* kCdAudioDriverCdrom = "cdrom";
constexpr const char* kDefaultCdromPath = "/dev/cdrom";

// Makes the device that MCI_OPEN opens, or null with the MCI error to return.
using CdAudioDeviceFactory = std::function<std::unique_ptr<CdAudioDevice>(MCIERROR& error)>;

std::unique_ptr<CdAudioDevice> OpenConfiguredCdAudioDevice(MCIERROR& error);

// Makes MCI_OPEN use `factory` instead of SYSTEM.INI for the life of the object (tests, and the
// helper that puts a virtual drive on a manual clock).
class ScopedCdAudioDeviceFactory {
  public:
    explicit ScopedCdAudioDeviceFactory(CdAudioDeviceFactory factory);
    ~ScopedCdAudioDeviceFactory();
    ScopedCdAudioDeviceFactory(const ScopedCdAudioDeviceFactory&) = delete;
    ScopedCdAudioDeviceFactory& operator=(const ScopedCdAudioDeviceFactory&) = delete;

  private:
    CdAudioDeviceFactory previous_;
};

// The factory in force (the installed one, or the SYSTEM.INI one).
std::unique_ptr<CdAudioDevice> MakeCdAudioDevice(MCIERROR& error);
