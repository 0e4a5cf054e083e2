#pragma once
// What the player window asks of the windows and tools that sit around it: the disk title pane
// and the song list, the disks window and the displays, the fast forward and program review
// windows, the track program and the Tools menu. Each operation keeps the name
// the player uses for it; until its window exists in the program the default does the least that
// keeps the player's own bookkeeping right (a pane and a song list that exist or not).
#include <array>
#include <cstdint>
#include <string>

#include "device/track_times.h"

// The pane's two fields hold 29 characters and each song list field 49, with their terminators.
constexpr size_t kPaneFieldLength = 29;
constexpr size_t kSongFieldLength = 49;

// Song k (1..50) is entry k - 1.
using SongTitles = std::array<std::string, kMaxTracks>;

class LaterParts {
  public:
    virtual ~LaterParts() = default;

    // The disk title pane and the song list: created at a disc's arrival, closed at its removal.
    // The pane's fields hold at most 29 characters, the list's at most 49 (see the player).
    virtual bool TitlePaneExists() const { return titlePane_; }
    virtual bool SongListExists() const { return songList_; }
    virtual bool SongListShowing() const { return songList_; }
    virtual void CreateTitlePane(const std::string& artist, const std::string& title) {
        titlePane_ = true;
        paneArtist_ = artist;
        paneTitle_ = title;
    }
    virtual void CreateSongList(const SongTitles& titles) {
        songList_ = true;
        songTitles_ = titles;
    }
    virtual void CloseTitlePane() { titlePane_ = false; }
    virtual void CloseSongList() { songList_ = false; }
    // The fields as the user has edited them.
    virtual std::string PaneArtist() const { return paneArtist_; }
    virtual std::string PaneTitle() const { return paneTitle_; }
    virtual std::string SongTitle(int track) const { return songTitles_[track - 1]; }
    virtual void ClearDiscFields() {
        paneArtist_.clear();
        paneTitle_.clear();
        songTitles_ = {};
    }
    virtual void HideSongList() {}
    // The library menu replaces the closed-library menu (a library opened by a disc's arrival).
    virtual void InstallLibraryMenu() {}
    virtual void SetTrackButtonsEnabled(int16_t /*tracks*/, bool /*enabled*/) {}
    virtual void FollowTrack(int16_t /*oldTrack*/, int16_t /*newTrack*/) {}
    virtual void KeepInView() {}
    virtual void FocusSongList() {}

    // The middle area's other windows, laid out again under a new pane.
    virtual bool DisksWindowShowing() const { return false; }
    virtual void FocusDisksWindow() {}
    virtual void RebuildDisksWindow() {}
    // After a disc was deleted: the disks window is rebuilt, or closed when the library is empty.
    virtual void RecountDisks(bool /*libraryHasDiscs*/) {}
    // After a disc was changed: the disc in the drive is loaded again when it is the one edited.
    virtual void ReloadEditedDisc(int16_t /*tracks*/) {}
    virtual void RebuildDisplays() {}
    virtual bool AnyDisplayExists() const { return false; }

    // The fast forward window (open while PlayerState::ffwdWindow is set).
    virtual void ResetFastForward() {}
    virtual void FastForwardFollow(const DiscPosition& /*position*/) {}
    virtual bool FastForwardTrackMarked() const { return false; }
    virtual void SetSeekTrack() {}
    virtual void CloseFastForward() {}

    // The track program and its review window.
    virtual int16_t ProgramTrack(int /*entry*/) const { return 1; }
    virtual int ProgramSeconds(int /*entry*/) const { return 0; }
    virtual int ProgramCount() const { return 0; }
    virtual int ProgramPosition() const { return 0; }
    virtual void SetProgramPosition(int /*position*/) {}
    virtual void ClearProgram() {}
    virtual void ReviewSelect(int /*step*/) {}
    virtual void CloseReviewWindow() {}

    // The Tools menu.
    virtual void FillToolsMenu() {}

  private:
    bool titlePane_ = false;
    bool songList_ = false;
    std::string paneArtist_, paneTitle_;
    SongTitles songTitles_{};
};
