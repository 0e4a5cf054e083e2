#pragma once
// Plays the disc through a sound sink. A thread of its own reads the disc a frame at a time and
// writes to the sink; the calls here only post a command and return, so the user-interface
// thread never waits on the sound. The position is what has really been heard: the samples
// written minus those still queued in the sink.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "device/audio/audio_sink.h"
#include "device/playback_transport.h"

class AudioTransport : public PlaybackTransport {
  public:
    struct Options {
        // Takes over when the sink cannot be opened or fails: plays silently in real time.
        std::function<std::unique_ptr<AudioSink>()> makeSilentSink;
        // Told once, the first time the silent sink takes over.
        std::function<void(const std::string&)> warn;
    };

    explicit AudioTransport(std::unique_ptr<AudioSink> sink, Options options = {});
    ~AudioTransport() override;
    AudioTransport(const AudioTransport&) = delete;
    AudioTransport& operator=(const AudioTransport&) = delete;

    void Load(std::unique_ptr<DiscAudioSource> source) override;
    // A play from the frame a pause holds (or the frame before it, which the MCI layer saved a
    // moment before it paused) continues from the exact sample, so a pause and resume through
    // the MCI layer loses and repeats nothing.
    void Play(DiscFrame from, DiscFrame to) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool IsPlaying() const override;
    bool IsPaused() const override;
    DiscFrame Position() const override;

  private:
    enum class Mode { Stopped, Playing, Paused };
    struct Command {
        enum class Kind { Load, Play, Pause, Resume, Stop } kind;
        int64_t from = 0, to = 0;  // sample frames
        std::unique_ptr<DiscAudioSource> source;
    };

    void Post(Command::Kind kind, int64_t from = 0, int64_t to = 0,
              std::unique_ptr<DiscAudioSource> source = nullptr);
    void Run();
    void Process(Command& command);
    void StartRun(int64_t from, int64_t to);
    int64_t HeardSample();
    void StopOutput(int64_t heard);
    bool OpenSink(std::unique_lock<std::mutex>& lock);
    void SwitchToSilentSink();
    void FillFrame(std::unique_lock<std::mutex>& lock, DiscFrame frame);
    void WriteSome(std::unique_lock<std::mutex>& lock);
    void Drain(std::unique_lock<std::mutex>& lock);
    void WaitBriefly(std::unique_lock<std::mutex>& lock);

    Options options_;

    // Shared with the calling thread, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Command> commands_;
    Mode mode_ = Mode::Stopped;  // as the caller sees it: set at once by each call
    int64_t heardSample_ = 0;    // published by the thread whenever no command is pending
    bool hasSource_ = false;
    bool quit_ = false;

    // The audio thread's own.
    std::unique_ptr<AudioSink> sink_;
    bool sinkOpen_ = false;
    bool silent_ = false;
    std::unique_ptr<DiscAudioSource> source_;
    std::unique_ptr<DiscAudioSource> retired_;  // released outside the lock
    Mode threadMode_ = Mode::Stopped;
    int64_t runStart_ = 0, runEnd_ = 0, nextSample_ = 0, pausedSample_ = 0;
    std::vector<uint8_t> frame_;
    DiscFrame frameHeld_ = -1;  // which disc frame frame_ holds

    std::thread thread_;
};
