#pragma once
// A track's writer run on a thread of its own, so that the encoder (by far the costliest part of
// an Opus rip) works beside the reading, and one track is still being encoded while the next is
// read. The ripping thread hands over copies of the blocks in order; at most `budget` bytes wait
// at once (a slow encoder holds the reader back rather than fill the memory), enough for the
// encoding of one track to run beside the reading of the next.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "rip/track_writer.h"

class TrackEncoding {
  public:
    TrackEncoding(std::unique_ptr<TrackWriter> writer, size_t budget);
    ~TrackEncoding();  // stops the thread after the block at hand; the file stays unfinished
    TrackEncoding(const TrackEncoding&) = delete;
    TrackEncoding& operator=(const TrackEncoding&) = delete;

    // Queues a copy of the block; false once the writer failed (Error() says why).
    bool Add(const uint8_t* pcm, size_t bytes);
    // No more blocks: the thread writes the rest and makes the file reach the disk.
    void Close();
    // True once the file is finished or the writer failed: Wait() then returns at once.
    bool Done();
    // Waits until the file is finished; false when the writer failed.
    bool Wait();
    std::string Error();

  private:
    void Work();

    std::unique_ptr<TrackWriter> writer_;  // touched only by the thread
    const size_t budget_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<uint8_t>> blocks_;
    std::vector<std::vector<uint8_t>> spare_;  // buffers written, for the next blocks
    size_t waiting_ = 0;                       // bytes in blocks_
    bool closed_ = false, stopping_ = false, finished_ = false, failed_ = false;
    std::string error_;
    std::thread thread_;
};
