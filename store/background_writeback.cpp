/*
 * Keeps one pending byte range of the descriptor and a thread that waits for it, takes and clears
 * it under the mutex, and asks Linux to start writing it back with the lock released; Request
 * widens the range, and the destructor stops and joins the thread.
 */
#include "store/background_writeback.h"

#include <fcntl.h>

#include <algorithm>
#include <system_error>
#include <utility>

BackgroundWriteback::BackgroundWriteback(int fd) : fd_(fd) {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // No thread: the commit's fsync writes everything, as without this object.
    }
}

BackgroundWriteback::~BackgroundWriteback() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BackgroundWriteback::Request(std::int64_t offset, std::int64_t count) {
    {
        std::lock_guard lock(mutex_);
        // An empty range (from_ equal to to_) is replaced rather than widened, so the cleared 0..0
        // is never joined to a request: 100..200 then 500..600 give 100..600.
        if (from_ == to_) {
            from_ = offset;
            to_ = offset + count;
        } else {
            from_ = std::min(from_, offset);
            to_ = std::max(to_, offset + count);
        }
    }
    wake_.notify_one();
}

void BackgroundWriteback::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || from_ != to_; });
        if (stopping_) {
            return;
        }
        const std::int64_t from = std::exchange(from_, 0);
        const std::int64_t to = std::exchange(to_, 0);
        lock.unlock();
#ifdef __linux__
        ::sync_file_range(fd_, from, to - from, SYNC_FILE_RANGE_WRITE);
#endif
        lock.lock();
    }
}
