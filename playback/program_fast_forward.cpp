#include "playback/program_fast_forward.h"

#include "playback/seek_bar.h"

ProgramFastForward::ProgramFastForward(QWidget* owner, std::unique_ptr<SeekHost> host)
    : owner_(owner), host_(std::move(host)) {}

// The window tells the host when it goes, so it goes before the host.
ProgramFastForward::~ProgramFastForward() {
    delete window_.data();
}

FastForwardWindow* ProgramFastForward::Window() const {
    return window_ && window_->IsOpen() ? window_.data() : nullptr;
}

bool ProgramFastForward::IsOpen() const {
    return Window() != nullptr;
}

void ProgramFastForward::OpenFastForward(const TrackTimes& track, const std::string& songTitle) {
    if (IsOpen()) {
        FocusFastForward();
        return;
    }
    // A window closed moments ago goes now, so that its going cannot follow the new one's
    // opening and give Segment Play back while the new window is up.
    delete window_.data();
    window_ = new FastForwardWindow(owner_, *host_, track, songTitle);
    window_->show();
    FocusFastForward();
}

void ProgramFastForward::FocusFastForward() {
    if (FastForwardWindow* window = Window()) {
        window->activateWindow();
        window->Bar()->setFocus();
    }
}

void ProgramFastForward::ResetFastForward() {
    if (FastForwardWindow* window = Window()) {
        window->Reset();
    }
}

void ProgramFastForward::FastForwardFollow(const DiscPosition& position) {
    if (FastForwardWindow* window = Window()) {
        window->Follow(position);
    }
}

bool ProgramFastForward::FastForwardTrackMarked() const {
    const FastForwardWindow* window = Window();
    return window != nullptr && window->TrackSet();
}

void ProgramFastForward::SetSeekTrack() {
    FastForwardWindow* window = Window();
    const int16_t track = host_->CurrentTrack();
    if (window == nullptr || track < 1 || track > kMaxTracks) {
        return;
    }
    window->NewTrack(host_->Tracks()[static_cast<size_t>(track)], host_->SongTitle(track));
}

void ProgramFastForward::CloseFastForward() {
    if (FastForwardWindow* window = Window()) {
        window->Done();
    }
}
