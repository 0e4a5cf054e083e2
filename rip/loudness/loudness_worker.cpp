/*
 * Runs one worker thread that takes jobs from a bounded deque. One mutex and one condition
 * variable serve every wait: Push waits for room, Work waits for jobs or stopping, and Measured
 * waits for an empty queue and an idle worker. Measured buffers return to spare_ and are reused by
 * Add, so steady ripping stops allocating once the pool has filled.
 */
#include "rip/loudness/loudness_worker.h"

#include <utility>

// thread_ is the last member declared, so the queue, flags and meter exist before Work starts.
LoudnessWorker::LoudnessWorker() : thread_([this] { Work(); }) {}

LoudnessWorker::~LoudnessWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Work returns as soon as it sees stopping_, so jobs still queued are never run.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void LoudnessWorker::Push(Job job) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.size() < kMaxWaiting; });
    jobs_.push_back(std::move(job));
    changed_.notify_all();
}

void LoudnessWorker::StartTrack() {
    Push({Kind::Start, {}});
}

void LoudnessWorker::DropLastTrack() {
    Push({Kind::Drop, {}});
}

void LoudnessWorker::Add(const uint8_t* pcm, size_t bytes) {
    std::vector<uint8_t> copy;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking a spare buffer lets assign reuse its capacity instead of allocating a new block.
        if (!spare_.empty()) {
            copy = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    copy.assign(pcm, pcm + bytes);
    Push({Kind::Samples, std::move(copy)});
}

const AlbumLoudness* LoudnessWorker::Measured() {
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ is needed because a job taken off the queue but still being measured already leaves
    // jobs_ empty.
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    return failed_ ? nullptr : &loudness_;
}

void LoudnessWorker::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        changed_.notify_all();  // room for the next block
        lock.unlock();
        bool made = true;
        switch (job.kind) {
            case Kind::Start:
                made = loudness_.StartTrack();
                break;
            case Kind::Drop:
                loudness_.DropLastTrack();
                break;
            case Kind::Samples:
                loudness_.Add(job.pcm.data(), job.pcm.size());
                break;
        }
        lock.lock();
        // failed_ stays set once any StartTrack has failed.
        failed_ = failed_ || !made;
        if (job.kind == Kind::Samples && spare_.size() < kMaxWaiting) {
            spare_.push_back(std::move(job.pcm));
        }
        busy_ = false;
        changed_.notify_all();
    }
}
