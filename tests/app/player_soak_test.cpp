// Thousands of random transport, skip, repeat, program, eject and insert actions on the virtual
// drive and the manual clock: the player never crashes (the sanitizer build runs this too), answers
// every box, and its heap does not grow with the number of actions.
#include <malloc.h>

#include <QPixmapCache>
#include <QPushButton>
#include <random>

#include "player_fixture.h"
#include "support/modal_driver.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLAVONA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PLAVONA_ASAN 1
#endif
#ifdef PLAVONA_ASAN
// Declared here because GCC installs no sanitizer/allocator_interface.h; the runtime exports it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int kActions = 2000;
// What the heap may differ between the first and the last thousand actions: a few caches that
// fill on first use, never a growth per action (1000 actions leaking 64 bytes each would pass
// no more than this allows).
constexpr std::int64_t kHeapSlack = 256 * 1024;

std::int64_t HeapInUse() {
#ifdef PLAVONA_ASAN
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<std::int64_t>(mallinfo2().uordblks);
#endif
}

class PlayerSoak : public PlayerScenario {
  protected:
    // Qt's pixmap cache keeps up to 10 MB of the style's pictures, new ones for each dialog's
    // palette: kept tiny, the heap shows only what the player itself holds on to.
    void SetUp() override { QPixmapCache::setCacheLimit(1); }
    void TearDown() override {
        PlayerScenario::TearDown();
        QPixmapCache::setCacheLimit(kQtDefaultPixmapCacheKb);
    }

    // Program Tracks with a shuffled program, wherever the player offers the dialog.
    void ProgramShuffled() {
        ModalDriver driver([](QWidget* modal) {
            if (auto* shuffle = modal->findChild<QPushButton*>("shuffleButton")) {
                shuffle->click();
            }
            if (auto* ok = modal->findChild<QPushButton*>("okButton")) {
                ok->click();
            }
        });
        window().RunCommand(kProgramTracksItem);
    }

    static constexpr int kQtDefaultPixmapCacheKb = 10240;
};

TEST_F(PlayerSoak, ThousandsOfRandomActionsLeaveNoCrashAndAFlatHeap) {
    Start("0:20.00,0:35.00,0:12.40,1:05.10");
    const std::filesystem::path other = drive().MakeImage("OTHER.cue", "0:08.00,0:09.50");
    const int commands[] = {kPlayButton,        kStopButton,        kPauseButton,
                            kSkipBackButton,    kSkipForwardButton, kPauseItem,
                            kResumeItem,        kTrackRepeatItem,   kDiskRepeatItem,
                            kRestartTrackItem,  kPlayItem,          kStopItem,
                            kSkipPrevItem,      kSkipNextItem,      kContinuousPlayItem,
                            kReviewProgramItem, kLoadProgramItem,   kSaveProgramItem};
    // Each dialog and window once first, so that what Qt builds on first use is not counted.
    Poll();
    ProgramShuffled();
    window().RunCommand(kReviewProgramItem);
    window().RunCommand(kPlayButton);
    Poll();
    window().RunCommand(kStopButton);
    std::mt19937 random(22);
    std::int64_t heapAfterWarmUp = 0;
    int actionsInProgramMode = 0;
    for (int action = 1; action <= kActions; ++action) {
        switch (random() % 9) {
            case 0:
            case 1:
            case 2:
                window().RunCommand(commands[random() % std::size(commands)]);
                break;
            case 3:
                Seconds(static_cast<int>(random() % 30));
                break;
            case 4:
                Ticks(1 + static_cast<int>(random() % 40));
                timers_.Tick(&window(), PlayerWindow::kProgramTimer,
                             static_cast<int>(random() % 3));
                break;
            case 5:
                if (random() % 4 == 0) {
                    window().RunCommand(random() % 2 ? int{kEjectButton} : int{kEjectItem});
                }
                break;
            case 6:
                if (random() % 3 == 0) {
                    drive().Insert(random() % 2 ? drive().image() : other);
                }
                break;
            case 7:
                ProgramShuffled();
                break;
            default:
                Poll();
                break;
        }
        actionsInProgramMode += state().programMode ? 1 : 0;
        if (action == kActions / 3) {
            heapAfterWarmUp = HeapInUse();
        }
    }
    Poll();
    EXPECT_LE(HeapInUse() - heapAfterWarmUp, kHeapSlack);
    EXPECT_GT(actionsInProgramMode, kActions / 100) << "the soak hardly ran a program";
    // The player still answers: a disc put in plays.
    drive().Insert(drive().image());
    Poll();
    Poll();
    window().RunCommand(kStopButton);
    window().RunCommand(kPlayButton);
    Poll();
    EXPECT_TRUE(DrivePlaying());
}

}  // namespace
