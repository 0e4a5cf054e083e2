#pragma once
// The main window: owns the player's state, polls the drive on its timer, carries out the
// transport commands and keeps panel, buttons, menu and caption in step with the drive.
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/library_message_box.h"
#include "app/model_player_menu.h"
#include "app/panel_buttons.h"
#include "app/panel_display.h"
#include "app/player_device.h"
#include "app/player_display.h"
#include "app/player_menu.h"
#include "app/player_state.h"
#include "app/player_windows.h"
#include "app/transport_buttons.h"
#include "app/window_placement.h"
#include "library/disc_record.h"
#include "library_ui/song_list_host.h"
#include "lookup/online_lookup.h"
#include "platform/menu_item.h"
#include "platform/window_timers.h"
#include "playback/program_dialog.h"
#include "playback/track_program.h"
#include "rip/rip_engine.h"
#include "rip/rip_plan.h"
#include "visuals/displays.h"

class MenuBarView;
class MenuModel;
class PlayerPanel;
class RipProgressWindow;
class SplashWindow;
class WaitWindow;

// The drive and the surrounding windows the player works with; empty ones get the program's own.
struct PlayerParts {
    std::unique_ptr<PlayerDevice> device;
    PlayerWindows windows;
    // Looks discs up online; left empty, the player never goes online.
    std::unique_ptr<OnlineLookup> lookup;
};

class PlayerWindow : public QMainWindow, public TimerTarget, public SongListHost {
  public:
    static constexpr int kPollTimer = 1;
    static constexpr int kProgramTimer = 2;
    static constexpr int kPollPeriodMs = 25;

    // Construction: placement, settings, the driver check (skipped by "/NC" or "/nc").
    PlayerWindow(PlayerParts parts, const QStringList& arguments);
    ~PlayerWindow() override;

    // Set-up after creation; 0 to run on, otherwise the exit code the program ends with.
    int Setup();

    void OnTimer(int timerId) override;

    // Transport and mode commands (buttons 201..206 and the Control and Tools items).
    void PlayCommand();
    void StopCommand();
    void PauseCommand();
    void SkipBackCommand();
    void SkipForwardCommand();
    void EjectCommand();
    void RestartTrackCommand();
    void TrackRepeatCommand();
    void DiskRepeatCommand();
    void PollingCommand();
    void SaveDiskCommand();
    // Disk > Look Up Disc Online: the disc in the drive, known or not, looked up at once.
    void LookUpDiscCommand();
    void LeaveProgramMode();
    // The track program (program_commands.cpp): 930, 932, 933 and 934.
    void ProgramTracksCommand();
    void ReviewProgramCommand();
    void LoadProgramCommand();
    void SaveProgramCommand();
    void FocusAfterCommand();
    // Runs a command by button id or menu command number, then moves the focus; false for a
    // number nothing answers to. After F1 on a menu it gives that item's help instead.
    bool RunCommand(int id);
    // F1 pressed on an open menu with item `command` highlighted (0: a popup or nothing).
    void MenuHelp(int command);

    // Saving the disc as FLAC files, and putting a disc image in the virtual drive
    // (rip_commands.cpp): the Disk menu's "Save Disc as &Files..." and "Open Disc &Image...".
    void SaveDiscAsFilesCommand();
    void OpenDiscImageCommand();
    // "Open Disc &Image..." can be chosen only where images play: with the virtual drive.
    void ShowDriveKindInMenu();
    // Library > "Play from Fi&les" (play_from_files.cpp): the rip of the disks window's current
    // disc put in the virtual drive, as Open Disc Image puts a sheet there, and played as Play
    // plays it once it has arrived. Enabled while that disc has a rip and the virtual drive is in
    // use.
    void PlayFromFilesCommand();
    void ShowPlayFromFilesState();
    // The texts a rip tags its files with: the library's, or the fields as the player shows
    // them where the disc is not in the library or the user has edited them.
    RipTexts RipTextsOfDisc() const;
    // The rip under way, null when there is none.
    RipProgressWindow* RipUnderWay() const;
    // The front cover of the release chosen for the disc in the drive, as a file; empty when none
    // was fetched.
    std::string CoverFile() const;

    // Closing and opening the disc library from the Disk menu's Options (926, 927).
    void CloseLibrary();
    void OpenLibrary();

    // Close query: false when the user cancels.
    bool CanClose();

    // What the title pane and the song list ask of the player.
    QWidget* Area() override;
    void ReturnFocus() override;
    int16_t TracksOnDisc() const override;
    const TrackTable& Tracks() const override;
    int16_t CurrentTrack() const override;
    void PlayChosenTrack(int16_t track) override;
    void SetRowToShow(int16_t row) override;
    // Tab past the end of the title pane or the song list goes on along the player's route.
    bool FocusOnFrom(QWidget* from, bool forward) override;

    // For the desktop's media controls (desktop_commands.cpp): where the drive is now; a move to
    // `frames` into the current track while playing (false when not playing); the disc's
    // MusicBrainz id (empty without a disc).
    DiscPosition DrivePosition();
    bool SeekCommand(int32_t frames);
    std::string DiscIdentity();
    // Shuffle: the disc played out of its order, by a track program (the only way the player
    // has). Set on, every track in a random order, as the program dialog's Shuffle and OK make
    // it, when a program could be made now (stopped, the Tools item not grayed); set off,
    // Continuous Play.
    bool Shuffling() const { return state_.programMode; }
    void SetShuffle(bool on);

    PlayerState& State() { return state_; }
    const std::string& LibraryPath() const { return libraryPath_; }
    WindowPlacement Placement() const { return placement_; }
    SplashWindow* Splash() const { return splash_; }
    const DiscRecord& Record() const { return record_; }
    const TrackProgram& Program() const { return trackProgram_; }
    const PlayerMenu& Menu() const { return menu_; }
    MenuBarView* MenuBar() const { return menuBarView_; }
    const PanelButtons& Buttons() const { return *buttons_; }
    PlayerPanel* Panel() const { return panel_; }
    // Where the wait window showed during the last reading of a disc's table.
    std::optional<QPoint> WaitWindowShownAt() const { return waitWindowShownAt_; }
    // How often a disc's table has been read, and how often the caption was set.
    int DiscReadCount() const { return discReadCount_; }
    int CaptionSetCount() const { return captionSetCount_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Tab and Shift+Tab follow the player's route (focus_route.h) rather than Qt's chain.
    bool focusNextPrevChild(bool next) override;

  private:
    // Timer and polling (player_timer.cpp).
    void Poll();
    void QuietTick();
    void OnStopped();
    void OnPlaying();
    void OnPaused();
    void ProgramTick();
    // Program mode (program_commands.cpp).
    void EnterProgramMode();
    ProgramReviewBuffer ReviewBuffer() const;
    ProgramDisc DiscForProgram() const;
    void CloseSplash();
    // Disc reading, arrival and removal (disc_arrival.cpp).
    void ReadDisc(bool stopped);
    void DiscArrival();
    void DiscRemoval();
    void ForgetDisc();
    void CreateSongList();
    void ReloadEditedDisc(int32_t recordNumber);
    void DrawStoppedPanel(int16_t track);
    // Control sets (control_sets.cpp).
    void ShowPlayingControls();
    void ShowStoppedControls();
    void DisableAllControls();
    void GrayPlayItems();
    void FollowSongList();
    // Moves the song list's mark and the fast forward window to `newTrack`; nothing unless both
    // tracks are real and no row is being shown by hand.
    void FollowTrack(int16_t oldTrack, int16_t newTrack);
    // The two menus (library_menus.cpp).
    void InstallLibraryMenu();
    void CopyMenuState(MenuModel& from, MenuModel& to);
    void SetLibraryPopup(MenuItemState state);
    void InstallMenu(MenuModel* model);
    // Help (command_routing.cpp).
    void HelpCommand(unsigned command, unsigned long context);
    void AboutCommand();
    void PrintCommand();
    // The middle area's windows (middle_area.cpp).
    void UncheckWindowItems();
    void OpenDisksWindow();
    void ShowDisksWindow(bool show, bool makeRoom);
    void RebuildDisksWindow();
    void CloseDisksWindow();
    void HideSongList();
    void HideDisksWindow();
    void ShowSongList();
    void ShowDisplay(DisplayKind kind);
    void CloseDisplay(DisplayKind kind);
    void RebuildDisplay(DisplayKind kind);
    void RebuildDisplays();
    void SortOrderCommand(int command);
    // The seek windows of the Tools menu (seek_commands.cpp).
    void OpenSeekWindow();
    void SegmentPlayCommand();
    // The two skips (transport_commands.cpp): +1 forward, -1 back.
    void Skip(int step);
    int16_t ProgramSkipWhilePlaying(int step);
    void ProgramSkipWhileStopped(int step);
    // Shared by the close query and Eject: asks and saves; false on Cancel.
    bool OfferToSave();
    void SaveDisc();
    // The disc's record (disc_info.cpp).
    void LoadDiscRecord();
    void ClearDiscRecord();
    enum class DiscInfoChange { None, ArtistAndTitle, Songs, All };
    DiscInfoChange ChangedDiscInfo() const;
    // Online lookup of the disc in the drive (online_lookup.cpp): `asked` by the menu item, or
    // automatically for a disc the library does not know.
    void LookUpDisc(bool asked);
    // What the sound layer has to say (sound_notice.cpp): told once in the window.
    void ListenForSoundNotices();
    void StopListeningForSoundNotices();
    void SoundNotice(const QString& text);
    void LookupAnswered(const LookupOutcome& outcome, bool asked, int disc);
    void FillFromLookup(const FoundRelease& release);
    // The chosen release's front cover for a rip of the disc, fetched once; `notes` say why none
    // came.
    std::optional<CoverArt> CoverForRip(std::vector<std::string>& notes);
    // What a rip of the disc goes without (rip_notice.cpp): why the disc has no release from an
    // online lookup (`NoteNoRelease` as each lookup ends), told once in the window with the
    // cover that could not be had.
    void NoteNoRelease(const QString& why);
    QString WhyNoRelease() const;
    void TellRipGaps(const QStringList& gaps);
    // The release the person chose for the disc in the drive: in this session, else the one saved
    // with the disc; Empty() when there is none.
    ReleaseFacts ReleaseOfDisc() const;
    bool FieldsAsArrived() const;
    bool FieldsEmpty() const;
    static const char* SaveQuestion(DiscInfoChange change);
    // The disc in the drive's record with what the person typed in the pane and the song list.
    DiscRecord TypedRecord() const;
    // Makes the title pane with `artist` and `title` (cut to its fields) as the disc's arrival
    // texts; ShowRecordTexts with the record's.
    void ShowArrivedTexts(const std::string& artist, const std::string& title);
    void ShowRecordTexts();
    // Adds `record` under the identity of `table`, or changes the disc found there (from
    // `saved`); the disks window shows it. True when stored; a failure was shown.
    bool StoreDisc(const DiscRecord& record, const DiscRecord& saved, const TrackTable& table);
    // A disc taken out by hand, by the tray's own button or another disc put in over it
    // (left_disc.cpp): its typed texts are kept and offered for saving at the next quiet tick.
    struct LeftDisc {
        DiscRecord record;  // as TypedRecord made it while the disc was in the drive
        DiscRecord saved;
        TrackTable table{};
        DiscInfoChange change = DiscInfoChange::None;
    };
    void KeepLeftDisc();
    // Asks about each disc kept, naming it; Yes stores it. False on Cancel (offered only when
    // `mayCancel`), which keeps that disc and the ones after it for later.
    bool AskAboutLeftDiscs(bool mayCancel);
    void SetCaption(const QString& caption);
    void DriverCheck(const QStringList& arguments);
    void Shutdown();
    // The keyboard's route (keyboard_route.cpp): F6 and Shift+F6, and the artist field first.
    void InstallKeyboardRoute();
    void MoveToGroup(bool forward);
    void FocusArtistField();

    PlayerState state_;
    TrackProgram trackProgram_;
    WindowPlacement placement_;
    std::string libraryPath_;
    PlayerParts parts_;
    PlayerDevice& device_;
    PlayerWindows& windows_;
    TitlePane& pane_;
    SongList& songs_;
    DiskList& disks_;
    FastForward& fastForward_;
    ProgramEntries& program_;
    ProgramReview& review_;
    PlayerPanel* panel_;
    PanelDisplay display_;
    PanelButtons* buttons_;
    std::unique_ptr<MenuModel> libraryMenuModel_;
    // The closed-library menu, loaded afresh at each closing of the library.
    std::unique_ptr<MenuModel> noLibraryMenuModel_;
    ModelPlayerMenu menu_;
    MenuBarView* menuBarView_ = nullptr;
    LibraryMessageBox libraryMessages_;
    // The disc in the drive as the library knows it, the copy last saved, and the song titles the
    // song list was given at arrival (the disc's own CD-Text when the library does not know it).
    DiscRecord record_;
    DiscRecord savedRecord_;
    SongTitles savedTitles_{};
    // The pane's fields as the disc's arrival (or the last online lookup) filled them, and the
    // texts they were filled from, which may be longer than the fields.
    std::string arrivedArtist_, arrivedTitle_;
    std::string wholeArtist_, wholeTitle_;
    // Counts the discs that came and went, so that an answer about one is never applied to another.
    int discSerial_ = 0;
    // The release the person chose for the disc of `chosenReleaseDisc_` (a disc serial), for
    // tagging its rip; kept for the session.
    ReleaseFacts chosenRelease_;
    int chosenReleaseDisc_ = -1;
    // Its front cover, fetched for the first rip of it and kept in the runtime folder for the
    // desktop's media controls (release_cover.cpp).
    std::optional<CoverArt> chosenCover_;
    std::string chosenCoverFile_;
    int coverDisc_ = -1;        // the disc serial the cover was fetched for
    std::string coverRelease_;  // and its release
    bool fetchingCover_ = false;
    // An automatic lookup that failed was told in a message: later ones go to stderr only.
    bool lookupFailureTold_ = false;
    // Why the disc of `noReleaseDisc_` (a disc serial) has no release from an online lookup.
    QString noRelease_;
    int noReleaseDisc_ = -1;
    // A rip without its release or cover was told in a message: later ones go to stderr only.
    bool ripGapTold_ = false;
    // The sound layer's notice (no sound device) was told in a message.
    bool soundNoticeTold_ = false;
    SplashWindow* splash_ = nullptr;
    std::optional<QPoint> waitWindowShownAt_;
    int discReadCount_ = 0;
    int captionSetCount_ = 0;
    bool shutDown_ = false;
    // The library knew the disc in the drive when it arrived.
    bool discKnown_ = false;
    // F1 was pressed on an open menu: the command that follows asks for its help instead.
    bool helpRequested_ = false;
    // A poll is running: a message box it shows runs the timer inside, and the poll must not start
    // the same work again there.
    bool polling_ = false;
    QPointer<RipProgressWindow> rip_;
    // Play from Files put a rip in the drive: Play once a disc has been read after the
    // `playRipAfterRead_`th (discReadCount_), that is once the rip has arrived.
    bool playRipPending_ = false;
    int playRipAfterRead_ = 0;
    // Puts `sheet` in the virtual drive as Open Disc Image does; false (told in a box with
    // `caption`) when it cannot be.
    bool PutSheetInDrive(const std::filesystem::path& sheet, const QString& caption);
    void PlayRipWhenArrived();
    // Save Disc as Files done: the library's disc of `table` (the disc ripped) keeps where its
    // sheet is and the database's verdict.
    void KeepRipInLibrary(const RipResult& result, const TrackTable& table, int tracks);
    std::vector<LeftDisc> leftDiscs_;
    bool askingAboutLeftDiscs_ = false;
};
