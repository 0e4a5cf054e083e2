#pragma once
// Writing a file's new bytes to the disk on a thread of its own while the writer goes on. A long
// run of writes (100,000 discs added in one transaction write over 300 MB) would otherwise reach
// the disk only at the commit's fsync, which then waits for all of it; and asking the system to
// start the writeback from the writer's own thread blocks it whenever the disk's queue is full.
// Only a hint: nothing here is needed for durability (the commit's fsync still makes the bytes
// durable and reports any failure), so a thread that cannot be had, or a failed request, is
// ignored.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class BackgroundWriteback {
  public:
    // For the open descriptor `fd`, which must stay open until this object is gone.
    explicit BackgroundWriteback(int fd);
    // Waits for the request in progress, if any, and ends the thread.
    ~BackgroundWriteback();
    BackgroundWriteback(const BackgroundWriteback&) = delete;
    BackgroundWriteback& operator=(const BackgroundWriteback&) = delete;

    // Adds [offset, offset + count) to the bytes to hand to the disk.
    void Request(std::int64_t offset, std::int64_t count);

  private:
    void Run();

    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // The bytes not yet handed over: one range, grown to cover each request.
    std::int64_t from_ = 0;
    std::int64_t to_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};
