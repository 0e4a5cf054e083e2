/*
 * AudioTransport splits its state between the caller's thread and one audio thread started in the
 * constructor. Each public call takes the mutex, sets mode_ and heardSample_ at once so that
 * IsPlaying and Position answer immediately, and queues a Command. Run takes the commands in
 * order, then reads one disc frame at a time from the source and writes its sample frames to the
 * sink, waiting briefly when the sink is full. Opening the sink, reading a frame and destroying an
 * old source all happen with the lock released. With no sink, or after a sink fails, a silent
 * clock sink takes over so the position still moves.
 */
#include "device/audio/audio_transport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "device/audio/silent_clock_sink.h"
#include "device/audio/sound_notices.h"

namespace {

// How long the thread sleeps when the sink is full or draining: a small fraction of any sink's
// buffer, so the position stays fresh and the sink never runs dry.
constexpr auto kRetry = std::chrono::milliseconds(5);

}  // namespace

// A null sink means silent from the start; silent_ true means no warning is given later.
AudioTransport::AudioTransport(std::unique_ptr<AudioSink> sink, Options options)
    : options_(std::move(options)), sink_(std::move(sink)), frame_(kBytesPerFrame) {
    if (!options_.makeSilentSink) {
        options_.makeSilentSink = [] { return std::make_unique<SilentClockSink>(); };
    }
    if (!options_.warn) {
        options_.warn = TellSoundNotice;
    }
    if (!sink_) {
        sink_ = options_.makeSilentSink();
        silent_ = true;
    }
    thread_ = std::thread([this] { Run(); });
}

// quit_ is set under the lock so that the thread's wait predicate sees it; the join comes before
// Close so the thread no longer touches the sink.
AudioTransport::~AudioTransport() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (sinkOpen_) {
        sink_->Close();
    }
}

// Every caller holds mutex_ when it posts.
void AudioTransport::Post(Command::Kind kind, int64_t from, int64_t to,
                          std::unique_ptr<DiscAudioSource> source) {
    commands_.push_back(Command{kind, from, to, std::move(source)});
    wake_.notify_all();
}

void AudioTransport::Load(std::unique_ptr<DiscAudioSource> source) {
    std::lock_guard lock(mutex_);
    mode_ = Mode::Stopped;
    heardSample_ = 0;
    hasSource_ = source != nullptr;
    Post(Command::Kind::Load, 0, 0, std::move(source));
}

// A negative start is clamped to 0. With no source, or an end not after the start, the mode is
// Stopped at once. The position jumps to the start before the thread acts.
void AudioTransport::Play(DiscFrame from, DiscFrame to) {
    std::lock_guard lock(mutex_);
    from = std::max<DiscFrame>(from, 0);
    mode_ = hasSource_ && to > from ? Mode::Playing : Mode::Stopped;
    heardSample_ = int64_t{from} * kSamplesPerFrame;
    Post(Command::Kind::Play, int64_t{from} * kSamplesPerFrame, int64_t{to} * kSamplesPerFrame);
}

// Pause and Resume post only when the mode fits, so repeated calls queue nothing.
void AudioTransport::Pause() {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Playing) {
        mode_ = Mode::Paused;
        Post(Command::Kind::Pause);
    }
}

void AudioTransport::Resume() {
    std::lock_guard lock(mutex_);
    if (mode_ == Mode::Paused) {
        mode_ = Mode::Playing;
        Post(Command::Kind::Resume);
    }
}

void AudioTransport::Stop() {
    std::lock_guard lock(mutex_);
    mode_ = Mode::Stopped;
    Post(Command::Kind::Stop);
}

bool AudioTransport::IsPlaying() const {
    std::lock_guard lock(mutex_);
    return mode_ == Mode::Playing;
}

bool AudioTransport::IsPaused() const {
    std::lock_guard lock(mutex_);
    return mode_ == Mode::Paused;
}

DiscFrame AudioTransport::Position() const {
    std::lock_guard lock(mutex_);
    return static_cast<DiscFrame>(heardSample_ / kSamplesPerFrame);
}

// ---- the audio thread ----

int64_t AudioTransport::HeardSample() {
    // Written minus queued, but never before the run's start. For example, runStart_ 1000,
    // nextSample_ 1500 and 200 queued give 1300.
    const int queued = sinkOpen_ ? std::max(0, sink_->FramesQueued()) : 0;
    return std::max(runStart_, nextSample_ - queued);
}

// The sink is closed, not just flushed; the next play opens it again in Run.
void AudioTransport::StopOutput(int64_t heard) {
    if (sinkOpen_) {
        sink_->Flush();
        sink_->Close();
        sinkOpen_ = false;
    }
    threadMode_ = Mode::Stopped;
    heardSample_ = heard;
}

// Flushing first drops whatever is still queued from the previous run.
void AudioTransport::StartRun(int64_t from, int64_t to) {
    if (sinkOpen_) {
        sink_->Flush();
    }
    runStart_ = nextSample_ = from;
    runEnd_ = to;
    if (source_ && to > from) {
        threadMode_ = Mode::Playing;
        heardSample_ = from;
    } else {
        StopOutput(from);
    }
}

void AudioTransport::Process(Command& command) {
    switch (command.kind) {
        case Command::Kind::Load:
            StopOutput(0);
            // The old source is only retired here; Run destroys it later with the lock released.
            retired_ = std::move(source_);
            source_ = std::move(command.source);
            // No frame from the old source can be taken for one of the new one.
            frameHeld_ = -1;
            break;
        case Command::Kind::Play: {
            int64_t from = command.from;
            // Position() after a pause gives the paused frame, so a Play from that frame, or from
            // the one before it, carries on from the exact paused sample rather than going back to
            // the frame's start.
            if (threadMode_ == Mode::Paused) {
                const int64_t pausedFrame = pausedSample_ / kSamplesPerFrame;
                const int64_t asked = from / kSamplesPerFrame;
                if (asked == pausedFrame || asked + 1 == pausedFrame) {
                    from = pausedSample_;
                }
            }
            StartRun(from, command.to);
            break;
        }
        case Command::Kind::Pause:
            if (threadMode_ == Mode::Playing) {
                // The flush makes the pause heard at once; the sink stays open for Resume.
                pausedSample_ = HeardSample();
                if (sinkOpen_) {
                    sink_->Flush();
                }
                threadMode_ = Mode::Paused;
                heardSample_ = pausedSample_;
            }
            break;
        case Command::Kind::Resume:
            if (threadMode_ == Mode::Paused) {
                StartRun(pausedSample_, runEnd_);
            }
            break;
        case Command::Kind::Stop:
            if (threadMode_ == Mode::Playing) {
                StopOutput(HeardSample());
            } else if (threadMode_ == Mode::Paused) {
                // The sink was flushed at the pause, so the paused sample is what was heard.
                StopOutput(pausedSample_);
            }
            break;
    }
}

void AudioTransport::SwitchToSilentSink() {
    if (sinkOpen_) {
        sink_->Close();
        sinkOpen_ = false;
    }
    sink_ = options_.makeSilentSink();
    if (!silent_) {
        silent_ = true;
        options_.warn("no sound device could be used; the disc plays silently");
    }
}

// Opening a device can take a while (a sound server may have to start): never under the lock.
bool AudioTransport::OpenSink(std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    bool opened = sink_->Open();
    // There is one fallback only: if the silent sink fails to open too, the result is false.
    if (!opened && !silent_) {
        SwitchToSilentSink();
        opened = sink_->Open();
    }
    lock.lock();
    sinkOpen_ = opened;
    return opened;
}

// Reads outside the lock: a physical drive may take long over a scratched frame. A frame that
// cannot be read plays as silence, so the play keeps its time as a drive's would.
void AudioTransport::FillFrame(std::unique_lock<std::mutex>& lock, DiscFrame frame) {
    lock.unlock();
    if (!source_->ReadFrames(frame, 1, frame_.data())) {
        std::memset(frame_.data(), 0, frame_.size());
    }
    lock.lock();
    // frameHeld_ tells WriteSome which frame frame_ now holds.
    frameHeld_ = frame;
}

void AudioTransport::WaitBriefly(std::unique_lock<std::mutex>& lock) {
    wake_.wait_for(lock, kRetry, [this] { return quit_ || !commands_.empty(); });
}

void AudioTransport::WriteSome(std::unique_lock<std::mutex>& lock) {
    const auto frame = static_cast<DiscFrame>(nextSample_ / kSamplesPerFrame);
    if (frameHeld_ != frame) {
        FillFrame(lock, frame);
        return;  // commands may have come in meanwhile
    }
    const int offset = static_cast<int>(nextSample_ % kSamplesPerFrame);
    // The rest of the current frame, cut short at the run's end; an offset of 100 leaves all but
    // 100 sample frames of the frame to write.
    const int count =
        static_cast<int>(std::min<int64_t>(kSamplesPerFrame - offset, runEnd_ - nextSample_));
    const int taken = sink_->Write(frame_.data() + offset * kBytesPerSampleFrame, count);
    if (taken < 0) {
        // The device went away (a sound server that stopped): go on silently from here.
        const int64_t heard = HeardSample();
        SwitchToSilentSink();
        runStart_ = nextSample_ = heard;
        return;
    }
    nextSample_ += taken;
    heardSample_ = HeardSample();
    // A short write means the sink is full: wait the retry time, or less if a command comes.
    if (taken < count) {
        WaitBriefly(lock);
    }
}

// The end is heard only when the queue is empty; only then does the play stop at runEnd_.
void AudioTransport::Drain(std::unique_lock<std::mutex>& lock) {
    if (sink_->FramesQueued() > 0) {
        heardSample_ = HeardSample();
        WaitBriefly(lock);
        return;
    }
    StopOutput(runEnd_);
    mode_ = Mode::Stopped;  // the play ended by itself
}

void AudioTransport::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        while (!commands_.empty()) {
            Command command = std::move(commands_.front());
            commands_.pop_front();
            Process(command);
        }
        if (quit_) {
            break;
        }
        // The old source is destroyed unlocked; the loop then starts over to take any command that
        // came in meanwhile.
        if (retired_) {
            std::unique_ptr<DiscAudioSource> old = std::move(retired_);
            lock.unlock();
            old.reset();
            lock.lock();
            continue;
        }
        if (threadMode_ != Mode::Playing) {
            wake_.wait(lock, [this] { return quit_ || !commands_.empty(); });
            continue;
        }
        if (!sinkOpen_) {
            // When the open fails but commands came in, those are handled first instead of
            // stopping.
            if (!OpenSink(lock) && commands_.empty()) {
                StopOutput(runStart_);
                mode_ = Mode::Stopped;
            }
            continue;
        }
        if (nextSample_ < runEnd_) {
            WriteSome(lock);
        } else {
            Drain(lock);
        }
    }
}
