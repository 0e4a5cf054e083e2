#include "library/import_read_ahead.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "library/import_disc_reader.h"

namespace {

// Steps go over in batches, so that the threads meet once every few hundred discs.
constexpr std::size_t kBatchSteps = 256;
// Batches read and not yet taken by the storing thread: enough to keep each finishing thread busy,
// few enough that memory stays bounded.
constexpr std::size_t kBatchesAhead = 6;
// Threads that finish discs (their Latin forms, the costly part of a text in another script).
constexpr unsigned kMostFinishers = 4;

using Step = std::variant<ImportedDisc, ImportProblem>;
using Steps = std::vector<Step>;

struct Batch {
    std::size_t number = 0;  // its place in the text's order
    Steps steps;
};

// The discs of a batch as ReadImportDiscs gives them: a disc that fails at its finish becomes the
// problem that names it, in its place.
void FinishSteps(Steps& steps) {
    for (Step& step : steps) {
        if (ImportedDisc* disc = std::get_if<ImportedDisc>(&step)) {
            if (std::optional<ImportProblem> problem = FinishImportedDisc(*disc)) {
                step = std::move(*problem);
            }
        }
    }
}

// Where the reading thread leaves its batches, the finishing threads finish them, each a batch of
// its own at a time, and the storing thread takes them back in the order they were read.
class Handoff {
  public:
    // The reader's. False once the taker has stopped: the batch is dropped and the reader should
    // stop too.
    bool Give(Steps&& steps) {
        std::unique_lock<std::mutex> lock(mutex_);
        roomLeft_.wait(lock, [this] { return stopped_ || read_ - taken_ < kBatchesAhead; });
        if (stopped_) {
            return false;
        }
        unfinished_.push_back(Batch{read_++, std::move(steps)});
        work_.notify_one();
        ready_.notify_one();
        return true;
    }

    // The reader is through: `rest` is its last batch, `readToEnd` what the reading returned.
    void Finish(Steps&& rest, bool readToEnd) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!stopped_ && !rest.empty()) {
            unfinished_.push_back(Batch{read_++, std::move(rest)});
        }
        readerDone_ = true;
        readToEnd_ = readToEnd;
        work_.notify_all();
        ready_.notify_one();
    }

    // A finisher's: the next batch to finish; false once there will be none.
    bool TakeToFinish(Batch& batch) {
        std::unique_lock<std::mutex> lock(mutex_);
        work_.wait(lock, [this] { return stopped_ || readerDone_ || !unfinished_.empty(); });
        if (unfinished_.empty()) {
            return false;
        }
        batch = std::move(unfinished_.front());
        unfinished_.pop_front();
        return true;
    }

    void Finished(Batch&& batch) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!stopped_) {
            finished_.emplace(batch.number, std::move(batch.steps));
            ready_.notify_one();
        }
    }

    // The storing thread's: the next batch in the text's order; false once the reader is through
    // and every batch taken. When that batch waits unfinished, the storing thread finishes it
    // itself rather than wait (it also does all the finishing when no finisher could start).
    bool Take(Steps& steps) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (const auto found = finished_.find(taken_); found != finished_.end()) {
                steps = std::move(found->second);
                finished_.erase(found);
                ++taken_;
                roomLeft_.notify_one();
                return true;
            }
            if (readerDone_ && taken_ == read_) {
                return false;
            }
            if (!unfinished_.empty() && unfinished_.front().number == taken_) {
                Batch batch = std::move(unfinished_.front());
                unfinished_.pop_front();
                lock.unlock();
                FinishSteps(batch.steps);
                lock.lock();
                finished_.emplace(batch.number, std::move(batch.steps));
                continue;
            }
            ready_.wait(lock);
        }
    }

    void Stop() {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        unfinished_.clear();
        finished_.clear();
        roomLeft_.notify_all();
        work_.notify_all();
    }

    // Once Take has returned false.
    bool ReadToEnd() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return readToEnd_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;     // for the storing thread
    std::condition_variable work_;      // for the finishers
    std::condition_variable roomLeft_;  // for the reader
    std::deque<Batch> unfinished_;      // in the order read
    std::map<std::size_t, Steps> finished_;
    std::size_t read_ = 0;   // batches given by the reader
    std::size_t taken_ = 0;  // batches taken by the storing thread
    bool stopped_ = false;
    bool readerDone_ = false;
    bool readToEnd_ = false;
};

// Lets the reader and finishers go and waits for them, however the storing side leaves.
class Helpers {
  public:
    explicit Helpers(Handoff& handoff) : handoff_(handoff) {}
    ~Helpers() {
        handoff_.Stop();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;

    void Add(std::thread thread) { threads_.push_back(std::move(thread)); }

  private:
    Handoff& handoff_;
    std::vector<std::thread> threads_;
};

void ReadInto(ImportInput& input, Handoff& handoff) {
    Steps filling;
    filling.reserve(kBatchSteps);
    // Adds a step; false when the batch it filled was not wanted any more.
    const auto add = [&](Step&& step) {
        filling.push_back(std::move(step));
        if (filling.size() < kBatchSteps) {
            return true;
        }
        const bool wanted = handoff.Give(std::move(filling));
        filling = Steps();
        filling.reserve(kBatchSteps);
        return wanted;
    };
    const bool readToEnd = ReadImportBlocks(
        input, [&](ImportProblem problem) { return add(std::move(problem)); },
        [&](ImportedDisc& disc) { return add(std::move(disc)); });
    handoff.Finish(std::move(filling), readToEnd);
}

void FinishBatches(Handoff& handoff) {
    Batch batch;
    while (handoff.TakeToFinish(batch)) {
        FinishSteps(batch.steps);
        handoff.Finished(std::move(batch));
    }
}

unsigned FinisherCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1U, kMostFinishers);
}

}  // namespace

bool ReadImportDiscsAhead(ImportInput& input, const std::function<bool(ImportProblem)>& onProblem,
                          const std::function<bool(ImportedDisc&)>& onDisc) {
    Handoff handoff;
    std::thread reader;
    try {
        reader = std::thread(ReadInto, std::ref(input), std::ref(handoff));
    } catch (const std::system_error&) {
        return ReadImportDiscs(input, onProblem, onDisc);
    }
    bool stopped = false;
    {
        Helpers helpers(handoff);
        helpers.Add(std::move(reader));
        for (unsigned k = 0; k < FinisherCount(); ++k) {
            try {
                helpers.Add(std::thread(FinishBatches, std::ref(handoff)));
            } catch (const std::system_error&) {
                break;  // fewer finishers; the storing thread finishes what they leave
            }
        }
        Steps steps;
        while (!stopped && handoff.Take(steps)) {
            for (Step& step : steps) {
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
