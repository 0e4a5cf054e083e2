/*
 * Builds the main player window from its parts, making a drive or window of its own for each one
 * the caller left empty. It then lays out the panel, buttons and menu bar, and sends both button
 * clicks and menu commands to RunCommand. On construction it listens for sound notices and warns
 * when SYSTEM.INI names no CD Audio driver. On close, CanClose settles edited and left discs and
 * offers to save before the close is accepted. Shutdown, called from the destructor, stops and
 * closes the drive, kills both timers and shuts the library down. The rest answers the title pane
 * and song list through SongListHost.
 */
#include "app/player_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMoveEvent>
#include <QScreen>
#include <algorithm>

#include "app/cd_audio_player_device.h"
#include "app/panel_pictures.h"
#include "app/player_disks_host.h"
#include "app/player_panel.h"
#include "app/player_seek_host.h"
#include "library/library.h"
#include "library/library_location.h"
#include "library_ui/program_disks_window.h"
#include "platform/core/ini_profile.h"
#include "platform/cursors.h"
#include "platform/menu_bar_view.h"
#include "platform/menu_resources.h"
#include "platform/message_box.h"
#include "platform/win_help.h"
#include "playback/program_fast_forward.h"
#include "resources/resource_pictures.h"
#include "visuals/splash_window.h"

namespace {

// Help context that WinHelp opens right after the driver warning box.
constexpr int kDriverHelpContext = 16;

const char* const kDriverWarning =
    "WARNING! No detection of CD Audio driver in MCI section of SYSTEM.INI.  If Plavona does not "
    "detect a disk, you need to install the CD Audio Driver.  Run Control Panel. Run Drivers. "
    "Choose Add... Select \"MCI CD Audio\";OK. Exit. Consult \"Help\" for more.";

WindowPlacement PlacementForScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 640 by 480 screen is assumed so a placement can still be worked
    // out.
    const QSize size = screen != nullptr ? screen->size() : QSize(640, 480);
    return PlaceWindow(size.width(), size.height());
}

// `window` and `record` are only kept by the windows made here, not used before the player is
// built.
PlayerParts WithDefaults(PlayerParts parts, PlayerState& state, PlayerWindow& window,
                         const DiscRecord& record) {
    // Each part is made only when the caller left it empty. The device comes first because
    // PlayerSeekHost is given *parts.device.
    if (!parts.device) {
        parts.device = MakeCdAudioPlayerDevice(state);
    }
    if (!parts.windows.fastForward) {
        parts.windows.fastForward = std::make_unique<ProgramFastForward>(
            &window, std::make_unique<PlayerSeekHost>(state, *parts.device, record));
    }
    if (!parts.windows.disks) {
        parts.windows.disks =
            std::make_unique<ProgramDisksWindow>(std::make_unique<PlayerDisksHost>(
                state, window, [&window] { window.ShowPlayFromFilesState(); }));
    }
    // Runs after the defaults, so the fast forward and disks windows it is handed already exist.
    parts.windows = WithProgramWindows(std::move(parts.windows), window);
    return parts;
}

}  // namespace

// Members initialise in declaration order, so parts_ is filled before device_, windows_, pane_ and
// the other references bind into it. program_ falls back to trackProgram_ when no program window
// was supplied.
PlayerWindow::PlayerWindow(PlayerParts parts, const QStringList& arguments)
    : placement_(PlacementForScreen()),
      parts_(WithDefaults(std::move(parts), state_, *this, record_)),
      device_(*parts_.device),
      windows_(parts_.windows),
      pane_(*windows_.titlePane),
      songs_(*windows_.songList),
      disks_(*windows_.disks),
      fastForward_(*windows_.fastForward),
      program_(windows_.program ? *windows_.program : trackProgram_),
      review_(*windows_.review),
      panel_(new PlayerPanel(this)),
      display_(*panel_, state_),
      buttons_(new PanelButtons(panel_)),
      libraryMenuModel_(LoadMenuResource("CDPLAYER")),
      menu_(libraryMenuModel_.get()) {
    // Library messages go to libraryMessages_ until Shutdown sets this back to null.
    LibrarySetMessages(&libraryMessages_);
    setObjectName(QStringLiteral("Plavona"));
    setWindowTitle(QStringLiteral("Plavona"));
    menuBarView_ = new MenuBarView(menuBar(), [this](int command) { RunCommand(command); });
    menuBarView_->Show(libraryMenuModel_.get());
    menuBarView_->SetHelpHandler([this](int command) { MenuHelp(command); });
    // Setup keeps this flag when it resets state_.
    state_.libraryMenu = true;
    move(placement_.x, placement_.y);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setCentralWidget(panel_);
    // The middle-area condition holds only while stopped with no device open.
    windows_.displays->SetMiddleArea(panel_,
                                     [this] { return state_.stopped && !state_.deviceOpen; });
    connect(buttons_, &PanelButtons::buttonClicked, this, [this](int id) { RunCommand(id); });
    // The panel gets a fixed size, and adjustSize plus setFixedSize then freeze the window around
    // the panel and menu bar, so it cannot be resized.
    panel_->setFixedSize(WindowPlacement::kWidth, WindowPlacement::kHeight);
    panel_->Paint(state_, {}, 1);
    setWindowIcon(QIcon(LoadIconResource(QStringLiteral("1CDPLAYER"))));
    adjustSize();
    setFixedSize(sizeHint());
    InstallKeyboardRoute();

    libraryPath_ = DefaultLibraryPath();
    ListenForSoundNotices();
    // Runs last, so any warning box appears over a fully built window.
    DriverCheck(arguments);
}

PlayerWindow::~PlayerWindow() {
    StopListeningForSoundNotices();
    Shutdown();
}

void PlayerWindow::DriverCheck(const QStringList& arguments) {
    // Only an exact "/NC" or "/nc" as the first argument skips the check; "/Nc" still checks.
    if (!arguments.isEmpty() && (arguments.front() == "/NC" || arguments.front() == "/nc")) {
        return;
    }
    // Any non-empty value counts as an installed driver. A missing key yields the empty default
    // and brings up the warning.
    if (!GetPrivateProfileString("MCI", "CDAudio", "", "SYSTEM.INI").empty()) {
        return;
    }
    MessageBox(nullptr, QString::fromLatin1(kDriverWarning), QStringLiteral("Plavona Message"),
               MB_OK | MB_ICONEXCLAMATION);
    WinHelp(nullptr, QStringLiteral("PLAVONA.HLP"), HELP_CONTEXT, kDriverHelpContext);
}

void PlayerWindow::moveEvent(QMoveEvent* event) {
    // Negative positions are clamped to 0 before narrowing, so a window dragged to x = -30 is
    // recorded at 0.
    placement_.x = static_cast<uint16_t>(std::max(0, event->pos().x()));
    placement_.y = static_cast<uint16_t>(std::max(0, event->pos().y()));
    QMainWindow::moveEvent(event);
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
    if (CanClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool PlayerWindow::CanClose() {
    // A disc being edited is settled first, through the dialog's own Cancel and its question,
    // while the library can still store it: however the player is left (its close box, Exit,
    // the desktop's media controls, the session's end), as when the library is closed.
    if (state_.libraryOpen) {
        disks_.CancelEditDialog();
    }
    // Passing true lets the user cancel, and a Cancel keeps the window open.
    if (state_.libraryOpen && !AskAboutLeftDiscs(true)) {
        return false;
    }
    // With the library closed or no title pane, there is nothing to offer for saving.
    if (!state_.libraryOpen || !pane_.Exists()) {
        return true;
    }
    return OfferToSave();
}

bool PlayerWindow::OfferToSave() {
    const DiscInfoChange change = ChangedDiscInfo();
    // When nothing changed, the close goes ahead without a question.
    if (change == DiscInfoChange::None) {
        return true;
    }
    const int answer = MessageBox(this, QString::fromLatin1(SaveQuestion(change)),
                                  QStringLiteral("Save CD Info"), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
        WaitCursor wait;
        SaveDisc();
    }
    // Both Yes (after saving) and No allow the close; only Cancel stops it.
    return answer != IDCANCEL;
}

void PlayerWindow::Shutdown() {
    // A second call returns at once, so running Shutdown before the destructor is harmless.
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    LibraryClose();
    // The library is marked closed before stopping, so the later steps do not treat it as open.
    state_.libraryOpen = false;
    // StopCommand runs only while the open drive is playing or paused.
    if (state_.deviceOpen && (state_.playing || state_.paused)) {
        StopCommand();
    }
    songs_.Close();
    pane_.Close();
    if (state_.deviceOpen) {
        device_.Close();
        state_.deviceOpen = false;
    }
    KillTimer(this, kPollTimer);
    KillTimer(this, kProgramTimer);
    delete splash_;
    // Nulled so that Splash() no longer returns the deleted window.
    splash_ = nullptr;
    // HELP_QUIT closes any help window this program opened.
    WinHelp(this, QStringLiteral("PLAVONA.HLP"), HELP_QUIT, 0);
    LibraryShutdown();
    LibrarySetMessages(nullptr);
}

void PlayerWindow::SetCaption(const QString& caption) {
    // Each call is counted for CaptionSetCount.
    ++captionSetCount_;
    setWindowTitle(caption);
}

QWidget* PlayerWindow::Area() {
    return panel_;
}

void PlayerWindow::ReturnFocus() {
    setFocus();
}

int16_t PlayerWindow::TracksOnDisc() const {
    return state_.tracksOnDisc;
}

const TrackTable& PlayerWindow::Tracks() const {
    return state_.trackTable;
}

int16_t PlayerWindow::CurrentTrack() const {
    return state_.currentTrack;
}

// A track picked in the song list: the next tick sees the track change and follows it, even under
// Track Repeat.
void PlayerWindow::PlayChosenTrack(int16_t track) {
    state_.shownTrack = device_.QueryCurrentTrack();
    device_.PlayTrack(track);
    state_.playStarted = true;
    // Marks the track as picked from the song list rather than reached by playing on.
    state_.songChosen = true;
}

void PlayerWindow::SetRowToShow(int16_t row) {
    state_.rowToShow = row;
}
