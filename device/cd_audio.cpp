/*
 * Sends each drive request through mciSendCommand to state.deviceId and keeps the player's
 * playing, stopped and paused flags in step with the requests the drive accepts. Failures become a
 * box through ShowDeviceMessage, whose text DeviceFailureText builds from the return code, a
 * sentence naming the step and the device's own error text. SetTimeFormatMsf asks the drive for
 * minutes, seconds and frames, the form in which every status value here is unpacked and every
 * play position packed. The track table, read once tracksOnDisc holds the disc's count, supplies
 * the play starts and TrackEnd's sums.
 */
#include "device/cd_audio.h"

#include <algorithm>
#include <cstdio>

#include "device/device_messages_receiver.h"
#include "device/mci.h"

namespace {

constexpr const char* kCaption = "General Information";
constexpr size_t kMaxMessage = 255;
constexpr size_t kMaxErrorText = 128;

constexpr const char* kCloseFailed = ". Failure to close CD. Error Message: ";
constexpr const char* kMsfFailed = ". Failure to set MSF Format on the CD. Error Message: ";
constexpr const char* kCurrentTrackFailed =
    ". Failure to get current track number from the CD. Error Message: ";
constexpr const char* kPlayFailed = ". Failure to play the CD. Error Message: ";
constexpr const char* kStopFailed = ". Failure to stop the CD. Error Message: ";
constexpr const char* kPauseFailed = ". Failure to stop/resume the CD. Error Message: ";
constexpr const char* kTrackCountFailed =
    ". Failure to Retrieve Number of Tracks from CD. Error Message: ";
constexpr const char* kStartsFailed =
    ". Failure to get track information from the CD. Error Message: ";
constexpr const char* kLengthsFailed =
    ". Failure to get track length information from the CD. Error Message: ";
constexpr const char* kDoorFailed =
    ". Failure to Set Door Open (EJECT) for the CD. Error Message: ";
constexpr const char* kMediaFailed =
    ". Failure to check for CD Player media present. Error Message: ";

void Report(uint32_t result, const char* sentence) {
    ShowDeviceMessage(DeviceFailureText(result, sentence), kCaption);
}

MCIERROR SendStatus(const CdAudioState& state, uint32_t flags, uint32_t item, uint32_t track,
                    uint32_t& value) {
    // params starts zeroed, and value receives returnValue whatever the result, so a field the
    // device does not fill reads 0.
    MCI_STATUS_PARMS params{};
    params.item = item;
    params.track = track;
    const MCIERROR result = mciSendCommand(state.deviceId, MCI_STATUS, flags, &params);
    value = params.returnValue;
    return result;
}

MCIERROR SendPlay(const CdAudioState& state, uint32_t flags, uint32_t from, uint32_t to) {
    MCI_PLAY_PARMS params{};
    params.from = from;
    params.to = to;
    return mciSendCommand(state.deviceId, MCI_PLAY, flags, &params);
}

// A failed play is reported; a drive that cannot play the disc at all says so plainly.
bool PlayFailed(MCIERROR result) {
    // MCIERR_HARDWARE gets its own plain box in place of the coded failure text.
    if (result == MCIERR_HARDWARE) {
        ShowDeviceMessage("Non-Audio Compact Disk", "Try one more time...");
    } else {
        Report(result, kPlayFailed);
    }
    // Always false, so a caller can return this straight from its failure branch.
    return false;
}

void MarkPlaying(CdAudioState& state) {
    state.playing = true;
    state.stopped = false;
    state.paused = false;
}

void FillPosition(CdAudioState& state, DiscPosition& position) {
    // Cleared first, so a failed position request leaves 0:00:00 rather than old values, while the
    // track still comes from QueryCurrentTrack.
    position = DiscPosition{};
    position.track = CdAudio::QueryCurrentTrack(state);
    uint32_t value = 0;
    if (SendStatus(state, MCI_STATUS_ITEM, MCI_STATUS_POSITION, 0, value) == 0) {
        // Minutes sit in the low byte, seconds in the next and frames in the third, the inverse of
        // PackMsf.
        position.minutes = static_cast<int16_t>(value & 0xFF);
        position.seconds = static_cast<int16_t>((value >> 8) & 0xFF);
        position.frames = static_cast<int16_t>((value >> 16) & 0xFF);
    }
}

// Fills minute, second and frame of each track from the device; the first failure ends it.
template <typename Store>
void ReadTable(CdAudioState& state, uint32_t item, const char* sentence, Store store) {
    if (!state.deviceOpen) {
        return;
    }
    // Clamped to the table's size; a negative count reads nothing, and entries past the count stay
    // as they were.
    const int count = std::clamp<int>(state.tracksOnDisc, 0, kMaxTracks);
    for (int k = 1; k <= count; ++k) {
        uint32_t value = 0;
        const MCIERROR result =
            SendStatus(state, MCI_STATUS_ITEM | MCI_TRACK, item, static_cast<uint32_t>(k), value);
        // Stops at the first failing track with one report, leaving that track and all later ones
        // as they were.
        if (result != 0) {
            Report(result, sentence);
            return;
        }
        store(state.trackTable[k], static_cast<int16_t>(value & 0xFF),
              static_cast<int16_t>((value >> 8) & 0xFF),
              static_cast<int16_t>((value >> 16) & 0xFF));
    }
}

}  // namespace

std::string DeviceFailureText(uint32_t result, const char* sentence) {
    char code[32];
    // Right-aligned in five characters: 263 becomes "  263".
    std::snprintf(code, sizeof code, "%5u", static_cast<unsigned>(result));
    char errorText[kMaxErrorText] = {};
    // A false return and an empty text both fall back to the fixed message.
    if (!mciGetErrorString(result, errorText, sizeof errorText) || errorText[0] == '\0') {
        std::snprintf(errorText, sizeof errorText, "%s", "No Message was found.");
    }
    std::string text = std::string("Return Code: ") + code + sentence + errorText;
    // Cut to 255 characters, so the device's text may end mid-word.
    if (text.size() > kMaxMessage) {
        text.resize(kMaxMessage);
    }
    return text;
}

uint32_t PackMsf(int16_t minutes, int16_t seconds, int16_t frames) {
    // Each part keeps only its low byte: minutes 74, seconds 3 and frames 20 pack to 74 | 3<<8 |
    // 20<<16 = 0x14034A.
    return (static_cast<uint32_t>(minutes) & 0xFF) | (static_cast<uint32_t>(seconds) & 0xFF) << 8 |
           (static_cast<uint32_t>(frames) & 0xFF) << 16;
}

void TrackEnd(const CdAudioState& state, int16_t track, int16_t& minutes, int16_t& seconds,
              int16_t& frames) {
    TrackEnd(state.trackTable, track, minutes, seconds, frames);
}

void TrackEnd(const TrackTable& table, int16_t track, int16_t& minutes, int16_t& seconds,
              int16_t& frames) {
    // Out-of-range tracks give 0:00 and leave frames untouched, so the caller's own frames value
    // survives.
    if (track <= 0 || track > kMaxTracks) {
        minutes = 0;
        seconds = 0;
        return;
    }
    const TrackTimes& times = table[track];
    int m = times.startMin + times.lengthMin;
    int s = times.startSec + times.lengthSec;
    int f = times.startFrame + times.lengthFrame;
    // Each part carries at most once, which is enough while both sums stay below twice their
    // limit. Frames summing to kFramesPerSecond + 5 become 5 and carry a second; a start of 2:58
    // plus a length of 3:05 gives 63 seconds, which carries to 6:03.
    if (f >= kFramesPerSecond) {
        s += 1;
        f -= kFramesPerSecond;
    }
    if (s >= 60) {
        m += 1;
        s -= 60;
    }
    minutes = static_cast<int16_t>(m);
    seconds = static_cast<int16_t>(s);
    frames = static_cast<int16_t>(f);
}

std::string FormatMinSec(int minutes, int seconds) {
    const auto twoDigits = [](int value) {
        std::string text = std::to_string(value);
        // Pads only one-digit values: 5 gives "05", while 123 stays "123".
        return text.size() < 2 ? "0" + text : text;
    };
    std::string text = twoDigits(minutes) + ":" + twoDigits(seconds);
    // Cut to five characters, so three-digit minutes lose the last digit of seconds: 100 and 7
    // give "100:0".
    if (text.size() > 5) {
        text.resize(5);
    }
    return text;
}

namespace CdAudio {

void Open(CdAudioState& state, uintptr_t window) {
    const uint16_t previousId = state.deviceId;
    MCI_OPEN_PARMS params{};
    params.deviceType = MCI_DEVTYPE_CD_AUDIO;
    // The window goes in as the callback, but no request here asks for MCI_NOTIFY.
    params.callback = window;
    const MCIERROR result = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID, &params);
    // On MCIERR_DEVICE_OPEN, the id already in state is kept and the device still counts as open;
    // any other failure marks it closed, without a report.
    if (result == 0) {
        state.deviceId = params.deviceId;
        state.deviceOpen = true;
    } else if (result == MCIERR_DEVICE_OPEN) {
        state.deviceId = previousId;
        state.deviceOpen = true;
    } else {
        state.deviceOpen = false;
    }
}

void Close(CdAudioState& state) {
    if (!state.deviceOpen) {
        return;
    }
    MCI_GENERIC_PARMS params{};
    // deviceOpen and deviceId stay as they were, whatever the result.
    const MCIERROR result = mciSendCommand(state.deviceId, MCI_CLOSE, 0, &params);
    if (result != 0) {
        Report(result, kCloseFailed);
    }
}

void SetTimeFormatMsf(CdAudioState& state) {
    if (!state.deviceOpen) {
        return;
    }
    MCI_SET_PARMS params{};
    params.timeFormat = MCI_FORMAT_MSF;
    const MCIERROR result = mciSendCommand(state.deviceId, MCI_SET, MCI_SET_TIME_FORMAT, &params);
    if (result != 0) {
        Report(result, kMsfFailed);
    }
}

bool QueryMediaPresent(CdAudioState& state) {
    uint32_t value = 0;
    const MCIERROR result = SendStatus(state, MCI_STATUS_ITEM, MCI_STATUS_MEDIA_PRESENT, 0, value);
    if (result != 0) {
        // Counted as no disc; the next poll asks again.
        Report(result, kMediaFailed);
        return false;
    }
    return value != 0;
}

void QueryMode(CdAudioState& state) {
    uint32_t mode = 0;
    // mode starts at 0; a value that matches no case leaves the state as it was.
    SendStatus(state, MCI_STATUS_ITEM, MCI_STATUS_MODE, 0, mode);
    switch (mode) {
        case MCI_MODE_NOT_READY:
            // Not ready clears deviceOpen, so every request guarded by it does nothing until Open
            // succeeds again.
            state.deviceOpen = false;
            break;
        case MCI_MODE_PAUSE:
            // A pause seen from the drive saves the position too, so PauseOrResume can resume from
            // there.
            state.paused = true;
            SavePausePosition(state);
            state.currentTrack = QueryCurrentTrack(state);
            break;
        case MCI_MODE_PLAY:
            state.playing = true;
            state.stopped = false;
            state.currentTrack = QueryCurrentTrack(state);
            break;
        case MCI_MODE_STOP:
            // Drives report a paused disc as stopped; a pause made here outlives such reports.
            if (!state.paused) {
                state.playing = false;
                state.stopped = true;
            }
            break;
        default:
            break;
    }
}

int16_t QueryTrackCount(CdAudioState& state) {
    uint32_t count = 0;
    const MCIERROR result =
        SendStatus(state, MCI_STATUS_ITEM, MCI_STATUS_NUMBER_OF_TRACKS, 0, count);
    if (result != 0) {
        // No table can be read after this; the disc then shows no tracks.
        Report(result, kTrackCountFailed);
        return 0;
    }
    // Capped at kMaxTracks, so a disc with more tracks shows only the first kMaxTracks, and the
    // cast to int16_t cannot overflow.
    return static_cast<int16_t>(std::min<uint32_t>(count, kMaxTracks));
}

int16_t QueryCurrentTrack(CdAudioState& state) {
    uint32_t track = 0;
    const MCIERROR result = SendStatus(state, MCI_STATUS_ITEM, MCI_STATUS_CURRENT_TRACK, 0, track);
    if (result != 0) {
        Report(result, kCurrentTrackFailed);
        // On failure the last known track is returned, not 0, after the failure box.
        return state.currentTrack;
    }
    return static_cast<int16_t>(track);
}

void QueryPosition(CdAudioState& state, DiscPosition& position) {
    FillPosition(state, position);
}

void SavePausePosition(CdAudioState& state) {
    DiscPosition position;
    FillPosition(state, position);
    // Takes the same values as QueryPosition, but keeps them for PauseOrResume's resume.
    state.pausePosition = position;
}

void ReadTrackStarts(CdAudioState& state) {
    ReadTable(state, MCI_STATUS_POSITION, kStartsFailed,
              [](TrackTimes& times, int16_t m, int16_t s, int16_t f) {
                  times.startMin = m;
                  times.startSec = s;
                  times.startFrame = f;
              });
}

void ReadTrackLengths(CdAudioState& state) {
    ReadTable(state, MCI_STATUS_LENGTH, kLengthsFailed,
              [](TrackTimes& times, int16_t m, int16_t s, int16_t f) {
                  times.lengthMin = m;
                  times.lengthSec = s;
                  times.lengthFrame = f;
              });
}

bool TrackOnDisc(const CdAudioState& state, int16_t track) {
    // Both the disc's count and the table size bound the track: with 12 tracks on the disc, track
    // 13 is refused.
    if (track >= 1 && track <= std::min<int>(state.tracksOnDisc, kMaxTracks)) {
        return true;
    }
    // The table holds nothing past the disc's last track: a play from there would start at 0:00
    // or at a start left from another disc.
    Report(MCIERR_OUTOFRANGE, kPlayFailed);
    return false;
}

bool PlayTrack(CdAudioState& state, int16_t track) {
    if (!state.deviceOpen || !TrackOnDisc(state, track)) {
        return false;
    }
    const TrackTimes& times = state.trackTable[track];
    // Only MCI_FROM is given, so the drive plays from the track's start to the end of the disc.
    const MCIERROR result =
        SendPlay(state, MCI_FROM, PackMsf(times.startMin, times.startSec, times.startFrame), 0);
    if (result != 0) {
        return PlayFailed(result);
    }
    // The flags change only after the drive has accepted the request.
    MarkPlaying(state);
    return true;
}

bool PlayFrom(CdAudioState& state, int16_t minutes, int16_t seconds, int16_t frames) {
    if (!state.deviceOpen) {
        return false;
    }
    const MCIERROR result = SendPlay(state, MCI_FROM, PackMsf(minutes, seconds, frames), 0);
    if (result != 0) {
        return PlayFailed(result);
    }
    MarkPlaying(state);
    return true;
}

bool PlayRange(CdAudioState& state, int16_t minutes1, int16_t seconds1, int16_t frames1,
               int16_t minutes2, int16_t seconds2, int16_t frames2) {
    if (!state.deviceOpen) {
        return false;
    }
    // Unlike PlayTrack and PlayFrom, a successful range play leaves playing, stopped and paused as
    // they were.
    const MCIERROR result = SendPlay(state, MCI_FROM | MCI_TO, PackMsf(minutes1, seconds1, frames1),
                                     PackMsf(minutes2, seconds2, frames2));
    if (result != 0) {
        return PlayFailed(result);
    }
    return true;
}

bool PlayFromIfPlaying(CdAudioState& state, int16_t minutes, int16_t seconds, int16_t frames) {
    if (!state.deviceOpen || !state.playing) {
        return false;
    }
    // Sent only while playing; a failure returns false with no box, and the flags stay as they
    // were.
    return SendPlay(state, MCI_FROM, PackMsf(minutes, seconds, frames), 0) == 0;
}

void Stop(CdAudioState& state) {
    if (!state.deviceOpen) {
        return;
    }
    MCI_GENERIC_PARMS params{};
    const MCIERROR result = mciSendCommand(state.deviceId, MCI_STOP, 0, &params);
    if (result != 0) {
        Report(result, kStopFailed);
        return;
    }
    // A refused stop has already returned, so the flags change only when the drive stops.
    state.stopped = true;
    state.playing = false;
    state.paused = false;
}

void PauseOrResume(CdAudioState& state) {
    if (!state.deviceOpen) {
        return;
    }
    // Resume plays from the saved pause position to the end of the disc; paused is cleared
    // whatever the drive answers, and playing is not set.
    if (state.paused) {
        const DiscPosition& at = state.pausePosition;
        SendPlay(state, MCI_FROM, PackMsf(at.minutes, at.seconds, at.frames), 0);
        state.paused = false;
        return;
    }
    // The position is saved before the pause request, so the resume starts where the drive stood
    // at that moment; it is saved even when the pause then fails.
    SavePausePosition(state);
    MCI_GENERIC_PARMS params{};
    const MCIERROR result = mciSendCommand(state.deviceId, MCI_PAUSE, 0, &params);
    if (result != 0) {
        Report(result, kPauseFailed);
        return;
    }
    state.paused = true;
    state.stopped = false;
    state.playing = false;
}

void OpenDoor(CdAudioState& state) {
    if (!state.deviceOpen) {
        return;
    }
    MCI_SET_PARMS params{};
    // Opens the door only while the device counts as open, and changes none of the state flags.
    const MCIERROR result = mciSendCommand(state.deviceId, MCI_SET, MCI_SET_DOOR_OPEN, &params);
    if (result != 0) {
        Report(result, kDoorFailed);
    }
}

}  // namespace CdAudio
