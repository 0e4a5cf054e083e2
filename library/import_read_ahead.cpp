#include "library/import_read_ahead.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "library/import_disc_reader.h"

namespace {

// Steps go over in batches, so that the threads meet once every few hundred discs.
constexpr std::size_t kBatchSteps = 256;
constexpr std::size_t kBatchesAhead = 4;

using Step = std::variant<ImportedDisc, ImportProblem>;
using Batch = std::vector<Step>;

// Where the reading thread leaves its batches and the storing thread takes them.
class Handoff {
  public:
    // False once the taker has stopped: the batch is dropped and the reader should stop too.
    bool Give(Batch&& batch) {
        std::unique_lock<std::mutex> lock(mutex_);
        roomLeft_.wait(lock, [this] { return stopped_ || batches_.size() < kBatchesAhead; });
        if (stopped_) {
            return false;
        }
        batches_.push_back(std::move(batch));
        ready_.notify_one();
        return true;
    }

    // The reader is through: `rest` is its last batch, `readToEnd` what the reading returned.
    void Finish(Batch&& rest, bool readToEnd) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!stopped_ && !rest.empty()) {
            batches_.push_back(std::move(rest));
        }
        finished_ = true;
        readToEnd_ = readToEnd;
        ready_.notify_one();
    }

    // False once the reader is through and every batch taken.
    bool Take(Batch& batch) {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return finished_ || !batches_.empty(); });
        if (batches_.empty()) {
            return false;
        }
        batch = std::move(batches_.front());
        batches_.pop_front();
        roomLeft_.notify_one();
        return true;
    }

    void Stop() {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        batches_.clear();
        roomLeft_.notify_one();
    }

    // Once Take has returned false.
    bool ReadToEnd() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return readToEnd_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable roomLeft_;
    std::deque<Batch> batches_;
    bool stopped_ = false;
    bool finished_ = false;
    bool readToEnd_ = false;
};

// Lets the reader go and waits for it, however the storing side leaves.
class ReaderThread {
  public:
    ReaderThread(Handoff& handoff, std::thread thread)
        : handoff_(handoff), thread_(std::move(thread)) {}
    ~ReaderThread() {
        handoff_.Stop();
        thread_.join();
    }
    ReaderThread(const ReaderThread&) = delete;
    ReaderThread& operator=(const ReaderThread&) = delete;

  private:
    Handoff& handoff_;
    std::thread thread_;
};

void ReadInto(ImportInput& input, Handoff& handoff) {
    Batch filling;
    filling.reserve(kBatchSteps);
    // Adds a step; false when the batch it filled was not wanted any more.
    const auto add = [&](Step&& step) {
        filling.push_back(std::move(step));
        if (filling.size() < kBatchSteps) {
            return true;
        }
        const bool wanted = handoff.Give(std::move(filling));
        filling = Batch();
        filling.reserve(kBatchSteps);
        return wanted;
    };
    const bool readToEnd = ReadImportDiscs(
        input, [&](ImportProblem problem) { return add(std::move(problem)); },
        [&](ImportedDisc& disc) { return add(std::move(disc)); });
    handoff.Finish(std::move(filling), readToEnd);
}

}  // namespace

bool ReadImportDiscsAhead(ImportInput& input, const std::function<bool(ImportProblem)>& onProblem,
                          const std::function<bool(ImportedDisc&)>& onDisc) {
    Handoff handoff;
    std::thread thread;
    try {
        thread = std::thread(ReadInto, std::ref(input), std::ref(handoff));
    } catch (const std::system_error&) {
        return ReadImportDiscs(input, onProblem, onDisc);
    }
    bool stopped = false;
    {
        const ReaderThread reader(handoff, std::move(thread));
        Batch batch;
        while (!stopped && handoff.Take(batch)) {
            for (Step& step : batch) {
                ImportProblem* problem = std::get_if<ImportProblem>(&step);
                stopped = problem != nullptr ? !onProblem(std::move(*problem))
                                             : !onDisc(std::get<ImportedDisc>(step));
                if (stopped) {
                    break;
                }
            }
        }
    }
    // A stop is no failure to read; otherwise the reader says how its reading ended.
    return stopped || handoff.ReadToEnd();
}
