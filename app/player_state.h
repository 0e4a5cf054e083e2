#pragma once
// Everything the player knows about the device, the disc and the user's playing modes. One
// record for the life of the player window; the CD audio layer works on its device half.
#include <cstdint>
#include <string>

#include "device/cd_audio_state.h"

enum class CaptionShown { None, Playing, Stopped, Paused, NoDisc };

// An absolute disc time (minutes, seconds, frames) at which the next Play starts.
struct PendingStart {
    int16_t minutes = 0, seconds = 0, frames = 0;
};

struct PlayerState : CdAudioState {
    static constexpr int16_t kPollEvery = 13;
    static constexpr int16_t kNeverPoll = -1;

    bool pollingOn = true;
    uint8_t tickCount = 0;
    int16_t pollEvery = kPollEvery;
    uint8_t blinkCount = 0;
    int16_t diskFrame = 0;
    bool discInfoRead = false;
    bool stopPanelShown = false;
    int16_t shownTrack = 1;
    int16_t nextTrack = 1;
    bool startPending = false;
    PendingStart pendingStart;
    bool trackRepeat = false;
    bool diskRepeat = false;
    bool programMode = false;
    int32_t programTicks = 0;
    bool programEnded = false;
    bool playStarted = false;
    bool songChosen = false;
    bool skippedWhileStopped = false;
    bool lockTrackButtons = false;
    int16_t rowToShow = 0;
    bool segmentPlayGrayed = false;
    bool recountPending = false;
    bool reloadPending = false;
    bool libraryOpen = false;
    bool libraryFailed = false;
    bool libraryMenu = true;
    int32_t libraryRecordCount = 0;
    int16_t sortOrder = 2;  // 2 artist, 3 title, 4 category
    CaptionShown captionShown = CaptionShown::None;
    std::string captionArtist;  // at most 30 characters
    bool songListHidden = false;
    bool disksWindowHidden = false;

    void ClearPendingStart() {
        startPending = false;
        pendingStart = {};
    }
};
