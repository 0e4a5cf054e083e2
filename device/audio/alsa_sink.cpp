#include "device/audio/alsa_sink.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace {

// ALSA prints its errors to stderr by itself; they reach the user through LastError() instead.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(QuietAlsaError); });
}

}  // namespace

AlsaSink::AlsaSink(std::string device, int bufferMs)
    : device_(std::move(device)), bufferMs_(bufferMs) {}

AlsaSink::~AlsaSink() {
    Close();
}

bool AlsaSink::Open() {
    SilenceAlsa();
    Close();
    int err = snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err < 0) {
        pcm_ = nullptr;
        lastError_ = device_ + ": " + snd_strerror(err);
        return false;
    }
    err = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2,
                             kSampleRate, 1, static_cast<unsigned>(bufferMs_) * 1000);
    if (err < 0) {
        lastError_ = device_ + ": " + snd_strerror(err);
        Close();
        return false;
    }
    snd_pcm_uframes_t period = 0;
    if (snd_pcm_get_params(pcm_, &bufferFrames_, &period) < 0) {
        bufferFrames_ = 0;
    }
    return true;
}

int AlsaSink::Write(const uint8_t* data, int frames) {
    if (!pcm_ || frames < 0) {
        return -1;
    }
    snd_pcm_sframes_t written = snd_pcm_writei(pcm_, data, static_cast<snd_pcm_uframes_t>(frames));
    if (written == -EAGAIN) {
        return 0;
    }
    if (written < 0) {
        // An underrun (the disc read too slowly) or a suspend: prepare again and go on.
        if (snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0) {
            return -1;
        }
        return 0;
    }
    // The stream starts by itself only once its buffer is full; a play shorter than the buffer
    // (or its last few frames) must be started by hand or it is never heard.
    if (snd_pcm_state(pcm_) == SND_PCM_STATE_PREPARED) {
        snd_pcm_start(pcm_);
    }
    return static_cast<int>(written);
}

int AlsaSink::FramesQueued() {
    if (!pcm_) {
        return 0;
    }
    // The delay counts what the device still has to play; some plugins (PulseAudio's) report 0
    // while their server is too busy to take anything, so the space left in the buffer counts too.
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) {
        delay = 0;
    }
    const snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm_);
    snd_pcm_sframes_t unplayed = 0;
    if (avail >= 0 && static_cast<snd_pcm_uframes_t>(avail) < bufferFrames_) {
        unplayed = static_cast<snd_pcm_sframes_t>(bufferFrames_) - avail;
    }
    return static_cast<int>(std::max(delay, unplayed));
}

void AlsaSink::Flush() {
    if (pcm_) {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
    }
}

void AlsaSink::Close() {
    if (pcm_) {
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
}
