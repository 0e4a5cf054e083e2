#pragma once
// The MCI cdaudio device: answers the commands of the MCI layer from a drive (its status and table
// of contents) and a transport (what plays and where it is). Positions are absolute disc
// addresses counting the lead-in, as a drive reports them.
#include <cstdint>
#include <memory>
#include <optional>

#include "device/cd_drive.h"
#include "device/mci.h"
#include "device/playback_transport.h"

class CdAudioDevice {
  public:
    CdAudioDevice(std::unique_ptr<CdDrive> drive, std::unique_ptr<PlaybackTransport> transport);
    ~CdAudioDevice();
    CdAudioDevice(const CdAudioDevice&) = delete;
    CdAudioDevice& operator=(const CdAudioDevice&) = delete;

    // Every command but MCI_OPEN and MCI_CLOSE, which the MCI layer handles.
    MCIERROR Command(uint32_t command, uint32_t flags, void* params);

  private:
    MCIERROR Status(uint32_t flags, MCI_STATUS_PARMS& params);
    MCIERROR Play(uint32_t flags, const MCI_PLAY_PARMS& params);
    MCIERROR Set(uint32_t flags, const MCI_SET_PARMS& params);
    MCIERROR Info(uint32_t flags, MCI_INFO_PARMS& params);
    MCIERROR Pause();
    MCIERROR Stop();

    // Follows the drive: loads the audio of a new disc, forgets a disc that has gone. True while
    // a readable disc is in the drive.
    bool FollowDrive();
    uint32_t Mode();
    DiscFrame CurrentPosition() const;
    const TocTrack* TrackAt(DiscFrame frame) const;
    const TocTrack* TrackNumbered(uint32_t number) const;
    uint32_t EncodeAbsolute(DiscFrame frame) const;
    uint32_t EncodeLength(DiscFrame frames) const;
    std::optional<DiscFrame> DecodeAbsolute(uint32_t value) const;

    std::unique_ptr<CdDrive> drive_;
    std::unique_ptr<PlaybackTransport> transport_;
    DriveStatus driveStatus_ = DriveStatus::NoDisc;
    std::optional<DiscToc> toc_;
    // A disc took the place of the one loaded without the drive being seen empty (an image put
    // in over another, a swap between two looks at a real drive). Until the media-present query
    // has reported it once as no disc, a caller that only polls would take the new disc for the
    // old one.
    bool discReplaced_ = false;
    uint32_t timeFormat_;
};
