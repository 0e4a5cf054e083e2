// The track program from the player's side: the programming dialog (930), entering program mode
// with its timer, menu and review window, Review Program (932), and the program saved with the
// disc's library record (933, 934).
#include <algorithm>

#include "app/player_window.h"
#include "platform/menu_model.h"
#include "platform/message_box.h"

namespace {

constexpr int kProgramPeriodMs = 3000;

}  // namespace

ProgramDisc PlayerWindow::DiscForProgram() const {
    ProgramDisc disc;
    disc.tracksOnDisc = std::clamp<int>(state_.tracksOnDisc, 0, kMaxTracks);
    disc.trackTable = state_.trackTable;
    for (int k = 1; k <= disc.tracksOnDisc; ++k) {
        SongEntry& song = disc.songs[k - 1];
        song.songTitle = record_.songTable[k - 1].songTitle;
        // The drive's own lengths: a disc the library does not know has none in its record, and
        // for one it knows they are the same.
        song.times = state_.trackTable[k];
        disc.songTitles[k - 1] = songs_.Exists() ? songs_.SongTitle(k) : savedTitles_[k - 1];
    }
    return disc;
}

void PlayerWindow::ProgramTracksCommand() {
    if (!pane_.Exists() || state_.tracksOnDisc <= 0 || !state_.stopped || state_.programMode) {
        return;
    }
    if (fastForward_.IsOpen()) {
        fastForward_.CloseFastForward();
        state_.ClearPendingStart();
    }
    const int discRead = discReadCount_;
    {
        ProgramDialog dialog(this, trackProgram_, DiscForProgram(), state_.programMode);
        dialog.exec();
    }
    // The polls go on while the dialog is open: a program is for the disc it was made for, so
    // one confirmed after that disc left (or another took its place) starts nothing.
    if (state_.programMode &&
        (!pane_.Exists() || !state_.discInfoRead || discReadCount_ != discRead)) {
        state_.programMode = false;
        program_.ClearProgram();
        return;
    }
    if (state_.programMode) {
        EnterProgramMode();
    }
}

ProgramReviewBuffer PlayerWindow::ReviewBuffer() const {
    ProgramReviewBuffer buffer;
    const int count = std::clamp(program_.ProgramCount(), 0, kMaxProgramEntries);
    buffer.count = static_cast<uint8_t>(count);
    for (int i = 1; i <= count; ++i) {
        buffer.titles[i - 1] = trackProgram_.programTitles[i - 1];
        buffer.tracks[i - 1] = program_.ProgramTrack(i);
    }
    return buffer;
}

void PlayerWindow::EnterProgramMode() {
    if (!SetTimer(this, kProgramTimer, kProgramPeriodMs)) {
        MessageBox(nullptr, QStringLiteral("There are too many timers running on your system!"),
                   QStringLiteral("Plavona Message"), MB_ICONSTOP | MB_TASKMODAL);
        state_.programMode = false;
        return;
    }
    state_.programTicks = 0;
    MenuModel& menu = *menu_.Model();
    menu.Modify(kProgramTracksItem, kContinuousPlayItem, QStringLiteral("&Continuous Play"));
    for (int id : {kTrackRepeatItem, kDiskRepeatItem, kFastForwardItem, kSegmentPlayItem,
                   kLoadProgramItem}) {
        menu_.GrayItem(id);
    }
    menu_.EnableItem(kSaveProgramItem);
    menu.InsertBefore(kContinuousPlayItem, kReviewProgramItem, QStringLiteral("Re&view Program..."),
                      MenuItemState::Grayed);

    const int16_t first = program_.ProgramTrack(1);
    display_.DrawStoppedTrack(first);
    state_.shownTrack = state_.nextTrack;
    state_.currentTrack = first;
    review_.ShowReview(this, ReviewBuffer(), 0);
    state_.lockTrackButtons = true;
}

void PlayerWindow::ReviewProgramCommand() {
    if (!state_.programMode || review_.IsOpen()) {
        return;
    }
    // Stopped, the mark is on the entry Play starts next; playing, on the one playing.
    const int position = program_.ProgramPosition();
    review_.ShowReview(this, ReviewBuffer(), state_.stopped ? position : position - 1);
}

void PlayerWindow::LoadProgramCommand() {
    if (!state_.libraryOpen || state_.playing || state_.paused || state_.programMode) {
        return;
    }
    if (!LoadSavedProgram(trackProgram_, record_, state_.trackTable, state_.tracksOnDisc)) {
        return;
    }
    state_.programMode = true;
    EnterProgramMode();
}

void PlayerWindow::SaveProgramCommand() {
    if (!state_.libraryOpen) {
        return;
    }
    SaveProgramInto(trackProgram_, record_);
    savedRecord_ = record_;
    SaveDiskCommand();
}
