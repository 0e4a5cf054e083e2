/*
 * Hands PCM blocks from the ripping thread to a worker thread that feeds them to the writer. All
 * shared state sits under mutex_, and the one condition variable changed_ is woken on every
 * change. The writer is called outside the lock, so Add can queue a block while another is being
 * encoded.
 */
#include "rip/track_encoding.h"

#include <algorithm>

TrackEncoding::TrackEncoding(std::unique_ptr<TrackWriter> writer, size_t budget)
    : writer_(std::move(writer)), budget_(budget), thread_([this] { Work(); }) {}

TrackEncoding::~TrackEncoding() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // stopping_ makes Work return at its next wake even with blocks still queued.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool TrackEncoding::Add(const uint8_t* pcm, size_t bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A block larger than the budget still goes in once the queue is empty.
    changed_.wait(lock, [&] { return failed_ || waiting_ == 0 || waiting_ + bytes <= budget_; });
    if (failed_) {
        return false;
    }
    std::vector<uint8_t> block;
    // Reuses a buffer the worker has already written, sparing an allocation per block.
    if (!spare_.empty()) {
        block = std::move(spare_.back());
        spare_.pop_back();
    }
    block.assign(pcm, pcm + bytes);
    blocks_.push_back(std::move(block));
    waiting_ += bytes;
    lock.unlock();
    changed_.notify_all();
    return true;
}

void TrackEncoding::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

bool TrackEncoding::Done() {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_ || failed_;
}

bool TrackEncoding::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return finished_ || failed_; });
    return !failed_;
}

std::string TrackEncoding::Error() {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

void TrackEncoding::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || closed_ || !blocks_.empty(); });
        if (stopping_) {
            return;
        }
        // Reached only after Close with the queue drained, so Finish runs once, after the last
        // Add.
        if (blocks_.empty()) {  // closed, and everything written
            lock.unlock();
            const bool ok = writer_->Finish();
            lock.lock();
            (ok ? finished_ : failed_) = true;
            if (!ok) {
                error_ = writer_->Error();
            }
            changed_.notify_all();
            return;
        }
        std::vector<uint8_t> block = std::move(blocks_.front());
        blocks_.pop_front();
        lock.unlock();
        const bool ok = writer_->Add(block.data(), block.size());
        lock.lock();
        // Lowered only after the write, so a waiting Add counts the block at hand against the
        // budget until it is written.
        waiting_ -= block.size();
        spare_.push_back(std::move(block));
        if (!ok) {
            failed_ = true;
            error_ = writer_->Error();
            changed_.notify_all();
            return;
        }
        changed_.notify_all();
    }
}
