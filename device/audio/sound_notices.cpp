/*
 * Keeps one process-wide listener behind a mutex; each notice is printed to stderr first, then
 * passed to the listener while the mutex is held, so the listener must not call either function
 * itself.
 */
#include "device/audio/sound_notices.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex gMutex;
SoundNoticeListener gListener;

}  // namespace

void SetSoundNoticeListener(SoundNoticeListener listener) {
    std::lock_guard lock(gMutex);
    gListener = std::move(listener);
}

void TellSoundNotice(const std::string& text) {
    std::fprintf(stderr, "plavona: %s\n", text.c_str());
    std::lock_guard lock(gMutex);
    if (gListener) {
        gListener(text);
    }
}
