#pragma once
// The loudness of a rip measured on a thread of its own, so that the meter (the costliest part of
// a rip after the encoder) runs beside the reading and encoding instead of after each block. The
// ripping thread hands over copies of the blocks it read, in order, with the start of each track;
// the worker feeds them to an AlbumLoudness exactly as the ripping thread would have, so the
// figures are the same to the bit. At most a few seconds of audio wait at once: a slow meter holds
// the reader back rather than fill the memory.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "rip/loudness/replay_gain.h"

class LoudnessWorker {
  public:
    LoudnessWorker();
    ~LoudnessWorker();  // stops the thread; what waits is dropped
    LoudnessWorker(const LoudnessWorker&) = delete;
    LoudnessWorker& operator=(const LoudnessWorker&) = delete;

    // As AlbumLoudness's, in the order they are called. StartTrack's failure (out of memory) is
    // known only once the worker has done it: Measured() tells.
    void StartTrack();
    void DropLastTrack();
    void Add(const uint8_t* pcm, size_t bytes);

    // Waits until everything handed over is measured. Null when a meter could not be made.
    const AlbumLoudness* Measured();

  private:
    enum class Kind { Start, Drop, Samples };
    struct Job {
        Kind kind;
        std::vector<uint8_t> pcm;
    };
    void Push(Job job);
    void Work();

    // A second of audio is one block of the rip: a handful keeps both threads busy.
    static constexpr size_t kMaxWaiting = 8;

    AlbumLoudness loudness_;  // touched only by the worker until Measured() returns
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::vector<std::vector<uint8_t>> spare_;  // buffers measured, for the next blocks
    bool busy_ = false, stopping_ = false, failed_ = false;
    std::thread thread_;
};
