/*
 * Turns MCI commands into calls on a drive and a playback transport. Command checks each parameter
 * block and routes the command to Status, Play, Set, Info, Pause or Stop. Most of these first call
 * FollowDrive, which polls the drive and keeps toc_ and the transport's loaded audio in step with
 * the disc. When FollowDrive returns true, toc_ holds at least one track, and the position and
 * track helpers rely on that when they dereference it. Times cross the interface in the format
 * last chosen by MCI_SET, packed and unpacked by the Encode and Decode helpers, while everything
 * inside works in absolute DiscFrames. discReplaced_ carries a disc swap seen by FollowDrive to
 * the next media-present query.
 */
#include "device/cd_audio_device.h"

#include <algorithm>
#include <utility>

#include "disc/disc_ids.h"
#include "disc/disc_time.h"

// The device owns both the drive and the transport, and times start out in MSF until MCI_SET
// chooses another format.
CdAudioDevice::CdAudioDevice(std::unique_ptr<CdDrive> drive,
                             std::unique_ptr<PlaybackTransport> transport)
    : drive_(std::move(drive)), transport_(std::move(transport)), timeFormat_(MCI_FORMAT_MSF) {}

CdAudioDevice::~CdAudioDevice() {
    // The program itself plays the disc: when its device closes, nothing may go on sounding.
    transport_->Stop();
}

MCIERROR CdAudioDevice::Command(uint32_t command, uint32_t flags, void* params) {
    switch (command) {
        case MCI_STATUS:
            if (params == nullptr) {
                return MCIERR_NULL_PARAMETER_BLOCK;
            }
            return Status(flags, *static_cast<MCI_STATUS_PARMS*>(params));
        case MCI_PLAY: {
            // A null block is read as a zeroed one. Play looks at from and to only under MCI_FROM
            // and MCI_TO, so a bare play runs from the current position to the lead-out.
            const MCI_PLAY_PARMS none{};
            return Play(flags, params != nullptr ? *static_cast<MCI_PLAY_PARMS*>(params) : none);
        }
        case MCI_SET: {
            // Only the time format reads a field of the block, so door flags go through with an
            // empty block.
            if (params == nullptr && (flags & MCI_SET_TIME_FORMAT) != 0) {
                return MCIERR_NULL_PARAMETER_BLOCK;
            }
            const MCI_SET_PARMS none{};
            return Set(flags, params != nullptr ? *static_cast<MCI_SET_PARMS*>(params) : none);
        }
        case MCI_INFO:
            if (params == nullptr) {
                return MCIERR_NULL_PARAMETER_BLOCK;
            }
            return Info(flags, *static_cast<MCI_INFO_PARMS*>(params));
        case MCI_PAUSE:
            return Pause();
        case MCI_STOP:
            return Stop();
        default:
            return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

// The drive's status is read before its change flag, and the flag is read on every poll. A change
// raised while the drive is empty is therefore used up here, and the Ready branch still reloads
// because toc_ was reset.
bool CdAudioDevice::FollowDrive() {
    driveStatus_ = drive_->Status();
    const bool changed = drive_->MediaChanged();
    if (driveStatus_ != DriveStatus::Ready) {
        discReplaced_ = false;  // seen empty: the change shows by itself
        // The transport is unloaded only on the poll that drops a loaded disc, so repeated polls
        // of an empty drive do nothing.
        if (toc_) {
            toc_.reset();
            transport_->Load(nullptr);
        }
        return false;
    }
    if (changed || !toc_) {
        // A change with a disc already loaded is a swap that was never seen as an empty drive. A
        // first load, or a load after an empty drive, sets no flag.
        if (changed && toc_) {
            discReplaced_ = true;
        }
        toc_ = drive_->Toc();
        // A table without tracks counts as no disc, because the helpers below call tracks.front().
        if (toc_ && toc_->tracks.empty()) {
            toc_.reset();
        }
        // If the table could not be read, the transport gets no audio, so it never keeps playing
        // the previous disc.
        transport_->Load(toc_ ? drive_->OpenAudio() : nullptr);
    }
    return toc_.has_value();
}

// A Ready drive whose table is missing or empty reports not ready, not stopped. Playing is checked
// before paused.
uint32_t CdAudioDevice::Mode() {
    const bool disc = FollowDrive();
    switch (driveStatus_) {
        case DriveStatus::NotReady:
            return MCI_MODE_NOT_READY;
        case DriveStatus::DoorOpen:
        case DriveStatus::NoDisc:
            return MCI_MODE_OPEN;
        case DriveStatus::Ready:
            break;
    }
    if (!disc) {
        return MCI_MODE_NOT_READY;
    }
    if (transport_->IsPlaying()) {
        return MCI_MODE_PLAY;
    }
    return transport_->IsPaused() ? MCI_MODE_PAUSE : MCI_MODE_STOP;
}

// Clamps the transport's position into the disc's music. A transport that reports 0 before
// anything has played reads as the start of the first track.
DiscFrame CdAudioDevice::CurrentPosition() const {
    const DiscFrame first = toc_->tracks.front().start;
    return std::clamp(transport_->Position(), first, toc_->leadOut);
}

// With tracks in ascending start order, this finds the last track starting at or before frame.
// Frames in the lead-in map to the first track. For example, with starts 150 and 20000, frame
// 19999 gives the first track and frame 20000 the second.
const TocTrack* CdAudioDevice::TrackAt(DiscFrame frame) const {
    const TocTrack* found = &toc_->tracks.front();
    for (const TocTrack& track : toc_->tracks) {
        if (track.start <= frame) {
            found = &track;
        }
    }
    return found;
}

// Matches by track number, not by position, so on a disc whose first track is 3, number 1 finds
// nothing.
const TocTrack* CdAudioDevice::TrackNumbered(uint32_t number) const {
    for (const TocTrack& track : toc_->tracks) {
        if (static_cast<uint32_t>(track.number) == number) {
            return &track;
        }
    }
    return nullptr;
}

uint32_t CdAudioDevice::EncodeAbsolute(DiscFrame frame) const {
    switch (timeFormat_) {
        case MCI_FORMAT_MILLISECONDS:
            // The 64-bit product keeps frame * 1000 from overflowing before the division. The
            // division truncates to whole milliseconds.
            return static_cast<uint32_t>(int64_t{frame} * 1000 / kFramesPerSecond);
        case MCI_FORMAT_TMSF: {
            // TMSF packs the track number in the low byte, then minutes, seconds and frames
            // counted from that track's start. The offset is clamped at 0 for lead-in frames
            // before the first track.
            const TocTrack* track = TrackAt(frame);
            const Msf msf = FrameToMsf(std::max(0, frame - track->start));
            return static_cast<uint32_t>(track->number) | (msf.minutes & 0xFF) << 8 |
                   (msf.seconds << 16) | (msf.frames << 24);
        }
        default: {
            // MSF packs minutes, seconds and frames into the low three bytes of an absolute
            // address. For example, 2:30:10 becomes 0x000A1E02.
            const Msf msf = FrameToMsf(frame);
            return static_cast<uint32_t>(msf.minutes & 0xFF) | (msf.seconds << 8) |
                   (msf.frames << 16);
        }
    }
}

// A length belongs to no track, so TMSF falls through to the MSF packing here.
uint32_t CdAudioDevice::EncodeLength(DiscFrame frames) const {
    if (timeFormat_ == MCI_FORMAT_MILLISECONDS) {
        return static_cast<uint32_t>(int64_t{frames} * 1000 / kFramesPerSecond);
    }
    const Msf msf = FrameToMsf(frames);
    return static_cast<uint32_t>(msf.minutes & 0xFF) | (msf.seconds << 8) | (msf.frames << 16);
}

// Reverses the packing. Milliseconds truncate down to a whole frame. Packed forms with seconds or
// frames out of range are rejected, but minutes are not checked.
std::optional<DiscFrame> CdAudioDevice::DecodeAbsolute(uint32_t value) const {
    if (timeFormat_ == MCI_FORMAT_MILLISECONDS) {
        return static_cast<DiscFrame>(int64_t{value} * kFramesPerSecond / 1000);
    }
    if (timeFormat_ == MCI_FORMAT_TMSF) {
        // A track number that is not on the disc fails, and the result is that track's start plus
        // the given offset.
        const TocTrack* track = TrackNumbered(value & 0xFF);
        const int minutes = (value >> 8) & 0xFF, seconds = (value >> 16) & 0xFF,
                  frames = (value >> 24) & 0xFF;
        if (track == nullptr || seconds >= 60 || frames >= kFramesPerSecond) {
            return std::nullopt;
        }
        return track->start + MsfToFrame(minutes, seconds, frames);
    }
    // An MSF address is absolute, so 00:00:00 lies in the lead-in. Play raises such a start to the
    // first track.
    const int minutes = value & 0xFF, seconds = (value >> 8) & 0xFF, frames = (value >> 16) & 0xFF;
    if (seconds >= 60 || frames >= kFramesPerSecond) {
        return std::nullopt;
    }
    return MsfToFrame(minutes, seconds, frames);
}

MCIERROR CdAudioDevice::Status(uint32_t flags, MCI_STATUS_PARMS& params) {
    if ((flags & MCI_STATUS_ITEM) == 0) {
        return MCIERR_MISSING_PARAMETER;
    }
    // These four items answer even with no disc. Every other item needs FollowDrive to succeed.
    switch (params.item) {
        case MCI_STATUS_MEDIA_PRESENT: {
            const bool present = FollowDrive();
            // Reports the disc as absent exactly once after a swap and then clears the flag. With
            // disc A loaded and disc B put in between two polls, the first query gives 0 and the
            // next gives 1.
            const bool replaced = std::exchange(discReplaced_, false);
            params.returnValue = present && !replaced ? 1 : 0;
            return 0;
        }
        case MCI_STATUS_READY:
            params.returnValue = FollowDrive() ? 1 : 0;
            return 0;
        case MCI_STATUS_MODE:
            params.returnValue = Mode();
            return 0;
        case MCI_STATUS_TIME_FORMAT:
            params.returnValue = timeFormat_;
            return 0;
        default:
            break;
    }
    if (!FollowDrive()) {
        return MCIERR_DEVICE_NOT_READY;
    }
    // MCI_TRACK is checked before the item, so an unknown track number fails even for items that
    // ignore it.
    const bool byTrack = (flags & MCI_TRACK) != 0;
    const TocTrack* track = byTrack ? TrackNumbered(params.track) : nullptr;
    if (byTrack && track == nullptr) {
        return MCIERR_OUTOFRANGE;
    }
    switch (params.item) {
        case MCI_STATUS_NUMBER_OF_TRACKS:
            params.returnValue = static_cast<uint32_t>(toc_->tracks.size());
            return 0;
        case MCI_STATUS_CURRENT_TRACK:
            params.returnValue = static_cast<uint32_t>(TrackAt(CurrentPosition())->number);
            return 0;
        case MCI_STATUS_POSITION:
            // With a track given, this is its start, which in TMSF reads as that track at
            // 00:00:00.
            params.returnValue = EncodeAbsolute(byTrack ? track->start : CurrentPosition());
            return 0;
        case MCI_STATUS_LENGTH:
            params.returnValue =
                EncodeLength(byTrack ? track->length : toc_->leadOut - toc_->tracks.front().start);
            return 0;
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

MCIERROR CdAudioDevice::Info(uint32_t flags, MCI_INFO_PARMS& params) {
    if (params.returnBuffer == nullptr || params.returnSize == 0) {
        return MCIERR_NULL_PARAMETER_BLOCK;
    }
    // The buffer is emptied first, so every error below leaves an empty string behind.
    params.returnBuffer[0] = '\0';
    if (!FollowDrive()) {
        return MCIERR_DEVICE_NOT_READY;
    }
    const bool byTrack = (flags & MCI_TRACK) != 0;
    const TocTrack* track = byTrack ? TrackNumbered(params.track) : nullptr;
    if (byTrack && track == nullptr) {
        return MCIERR_OUTOFRANGE;
    }
    const CdText& text = toc_->text;
    // The track's position in the table indexes the CD-Text vectors. Texts shorter than the table
    // give empty strings.
    const size_t index = track != nullptr ? static_cast<size_t>(track - toc_->tracks.data()) : 0;
    const auto ofTrack = [&](const std::vector<std::string>& texts) {
        return index < texts.size() ? texts[index] : std::string();
    };
    std::string answer;
    // Masking leaves the item flags alone, so giving two items at once falls to the default case.
    switch (flags & ~(MCI_TRACK | MCI_WAIT | MCI_NOTIFY)) {
        case MCI_INFO_MEDIA_IDENTITY:
            if (byTrack) {
                return MCIERR_FLAGS_NOT_COMPATIBLE;
            }
            // A disc whose ids cannot be computed answers an empty string without an error.
            if (const std::optional<DiscIds> ids = ComputeDiscIds(*toc_)) {
                answer = ids->musicBrainz;
            }
            break;
        case MCI_INFO_CDTEXT_TITLE:
            answer = byTrack ? ofTrack(text.trackTitles) : text.discTitle;
            break;
        case MCI_INFO_CDTEXT_PERFORMER:
            answer = byTrack ? ofTrack(text.trackPerformers) : text.discPerformer;
            break;
        case 0:
            return MCIERR_MISSING_PARAMETER;
        default:
            return MCIERR_FLAGS_NOT_COMPATIBLE;
    }
    // Leaves room for the terminator. For example, "abé" is the bytes 61 62 C3 A9; with returnSize
    // 4, length 3 would split é, so the loop below backs off to "ab". Nothing backs off when the
    // whole answer fits.
    size_t length = std::min<size_t>(answer.size(), params.returnSize - 1);
    // Never half a UTF-8 character: back off over continuation bytes.
    while (length < answer.size() && length > 0 &&
           (static_cast<unsigned char>(answer[length]) & 0xC0) == 0x80) {
        --length;
    }
    answer.copy(params.returnBuffer, length);
    params.returnBuffer[length] = '\0';
    return 0;
}

// Defaults to playing from the current position to the lead-out. MCI_FROM and MCI_TO replace
// either end.
MCIERROR CdAudioDevice::Play(uint32_t flags, const MCI_PLAY_PARMS& params) {
    if (!FollowDrive()) {
        return MCIERR_DEVICE_NOT_READY;
    }
    DiscFrame from = CurrentPosition();
    DiscFrame to = toc_->leadOut;
    if ((flags & MCI_FROM) != 0) {
        const std::optional<DiscFrame> decoded = DecodeAbsolute(params.from);
        if (!decoded) {
            return MCIERR_OUTOFRANGE;
        }
        // The lead-in holds no music: a play from there starts where track 1 does.
        from = std::max(*decoded, toc_->tracks.front().start);
    }
    if ((flags & MCI_TO) != 0) {
        const std::optional<DiscFrame> decoded = DecodeAbsolute(params.to);
        if (!decoded) {
            return MCIERR_OUTOFRANGE;
        }
        to = *decoded;
    }
    // The range must be non-empty and end at or before the lead-out.
    if (from >= toc_->leadOut || to > toc_->leadOut || to <= from) {
        return MCIERR_OUTOFRANGE;
    }
    const TocTrack* first = TrackAt(from);
    // A start inside a data track is refused outright.
    if (!first->audio) {
        return MCIERR_HARDWARE;
    }
    // Like a drive, play stops where data begins rather than sending data to the speakers.
    for (const TocTrack& track : toc_->tracks) {
        if (track.start > from && !track.audio) {
            to = std::min(to, track.start);
            break;
        }
    }
    // The end may already have been shortened to the start of the first data track after from.
    transport_->Play(from, to);
    return 0;
}

MCIERROR CdAudioDevice::Set(uint32_t flags, const MCI_SET_PARMS& params) {
    // At least one known flag is needed, and open and closed together conflict. A closed flag
    // alone is accepted and changes nothing.
    if ((flags & (MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED | MCI_SET_TIME_FORMAT)) == 0) {
        return MCIERR_MISSING_PARAMETER;
    }
    if ((flags & MCI_SET_DOOR_OPEN) != 0 && (flags & MCI_SET_DOOR_CLOSED) != 0) {
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    }
    // The time format is checked and set before the door. A failed eject still keeps the new
    // format.
    if ((flags & MCI_SET_TIME_FORMAT) != 0) {
        if (params.timeFormat != MCI_FORMAT_MSF && params.timeFormat != MCI_FORMAT_TMSF &&
            params.timeFormat != MCI_FORMAT_MILLISECONDS) {
            return MCIERR_BAD_TIME_FORMAT;
        }
        timeFormat_ = params.timeFormat;
    }
    if ((flags & MCI_SET_DOOR_OPEN) != 0) {
        // Playback is stopped and the table dropped before ejecting. If the eject fails, the next
        // FollowDrive on a Ready drive reads the disc again.
        transport_->Stop();
        transport_->Load(nullptr);
        toc_.reset();
        if (!drive_->Eject()) {
            return MCIERR_HARDWARE;
        }
    }
    return 0;
}

MCIERROR CdAudioDevice::Pause() {
    // Pause and stop both need a readable disc and then just pass on to the transport.
    if (!FollowDrive()) {
        return MCIERR_DEVICE_NOT_READY;
    }
    transport_->Pause();
    return 0;
}

MCIERROR CdAudioDevice::Stop() {
    if (!FollowDrive()) {
        return MCIERR_DEVICE_NOT_READY;
    }
    transport_->Stop();
    return 0;
}
