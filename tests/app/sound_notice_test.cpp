// No sound device: the sound layer says so from its own thread, and the player's window tells it
// once in a session, in a message.
#include <QCoreApplication>
#include <thread>

#include "device/audio/sound_notices.h"
#include "player_fixture.h"

namespace {

class SoundNoticeInTheWindow : public PlayerScenario {};

TEST_F(SoundNoticeInTheWindow, NoSoundDeviceIsToldOnceInAMessage) {
    Start();
    Poll();
    for (int time = 0; time < 2; ++time) {
        // As the audio thread tells it when no sink can be opened.
        std::thread([] {
            TellSoundNotice("no sound device could be used; the disc plays silently");
        }).join();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "No sound device could be used; the disc plays silently.");
    EXPECT_EQ(boxes_.shown[0].style, unsigned{MB_OK | MB_ICONINFORMATION});
}

}  // namespace
