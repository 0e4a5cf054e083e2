#pragma once
// The sound card (or PipeWire/PulseAudio behind it) through ALSA's `default` device. Writes never
// block: the device is opened non-blocking. The buffer is 200 ms: with less, a sound server that
// is short of CPU (a build running beside the player) stalls for seconds; a seek is heard at once
// all the same, because a seek, pause or stop drops what is buffered.
#include <string>

#include "device/audio/audio_sink.h"

struct _snd_pcm;

class AlsaSink : public AudioSink {
  public:
    explicit AlsaSink(std::string device = "default", int bufferMs = 200);
    ~AlsaSink() override;
    AlsaSink(const AlsaSink&) = delete;
    AlsaSink& operator=(const AlsaSink&) = delete;

    bool Open() override;
    int Write(const uint8_t* data, int frames) override;
    int FramesQueued() override;
    void Flush() override;
    void Close() override;

    // A short description of why Open failed, for the one line the player prints about it.
    const std::string& LastError() const { return lastError_; }

  private:
    std::string device_;
    int bufferMs_;
    _snd_pcm* pcm_ = nullptr;
    unsigned long bufferFrames_ = 0;
    std::string lastError_;
};
