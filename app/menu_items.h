#pragma once
// The items of the player's current menu, by command number, as the timer and the commands
// enable, gray and check them.
enum MenuCommand : int {
    kSaveDiskInfo = 901,
    kSongListItem = 902,
    kLinesItem = 903,
    kDiskLibraryItem = 904,
    kWaveItem = 905,
    kPlayItem = 906,
    kStopItem = 907,
    kPauseItem = 908,
    kResumeItem = 909,
    kSkipPrevItem = 910,
    kSkipNextItem = 911,
    kEjectItem = 912,
    kCdPollingItem = 915,
    kFastForwardItem = 917,
    kStarItem = 918,
    kRestartTrackItem = 919,
    kSegmentPlayItem = 925,
    kTrackRepeatItem = 928,
    kDiskRepeatItem = 929,
    kProgramTracksItem = 930,
    kContinuousPlayItem = 931,
    kReviewProgramItem = 932,
    kLoadProgramItem = 933,
    kSaveProgramItem = 934,
    kExitItem = 24340,
};

class MenuItems {
  public:
    virtual ~MenuItems() = default;
    virtual void EnableItem(int id) = 0;
    virtual void GrayItem(int id) = 0;
    virtual void CheckItem(int id, bool checked) = 0;
    virtual bool IsGrayed(int id) const = 0;
    virtual bool IsChecked(int id) const = 0;
};
