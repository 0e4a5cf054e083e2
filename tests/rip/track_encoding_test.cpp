// A track's writer on a thread of its own: the blocks reach it whole and in order, the file is
// finished once closed, and a writer's failure reaches the ripping thread with its words.
#include "rip/track_encoding.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

struct Written {
    std::vector<uint8_t> bytes;
    int adds = 0;
    bool finished = false;
};

// Fails its `failAt`th Add (from 1), or its Finish when `failAt` is 0; never when -1.
class RecordingWriter : public TrackWriter {
  public:
    RecordingWriter(Written& written, int failAt) : written_(written), failAt_(failAt) {}
    bool Add(const uint8_t* pcm, size_t bytes) override {
        if (++written_.adds == failAt_) {
            error_ = "the disk is full";
            return false;
        }
        written_.bytes.insert(written_.bytes.end(), pcm, pcm + bytes);
        return true;
    }
    bool Finish() override {
        if (failAt_ == 0) {
            error_ = "the file cannot reach the disk";
            return false;
        }
        written_.finished = true;
        return true;
    }
    const std::string& Error() const override { return error_; }

  private:
    Written& written_;
    int failAt_;
    std::string error_;
};

std::vector<uint8_t> Block(int number, size_t size) {
    std::vector<uint8_t> block(size);
    std::iota(block.begin(), block.end(), uint8_t(number * 7));
    return block;
}

}  // namespace

TEST(TrackEncoding, BlocksReachTheWriterInOrderAndTheFileIsFinishedOnceClosed) {
    Written written;
    std::vector<uint8_t> expected;
    {
        // A budget smaller than the blocks: each waits for the one before, none is lost.
        TrackEncoding encoding(std::make_unique<RecordingWriter>(written, -1), 1000);
        for (int b = 0; b < 50; ++b) {
            const std::vector<uint8_t> block = Block(b, 100 + size_t(b) * 37);
            expected.insert(expected.end(), block.begin(), block.end());
            ASSERT_TRUE(encoding.Add(block.data(), block.size()));
        }
        encoding.Close();
        EXPECT_TRUE(encoding.Wait());
        EXPECT_TRUE(encoding.Done());
        EXPECT_EQ(encoding.Error(), "");
    }
    EXPECT_EQ(written.adds, 50);
    EXPECT_TRUE(written.bytes == expected);
    EXPECT_TRUE(written.finished);
}

TEST(TrackEncoding, AWritersFailureIsToldWithItsWords) {
    const struct {
        int failAt;
        const char* words;
    } cases[] = {{3, "the disk is full"}, {0, "the file cannot reach the disk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        Written written;
        TrackEncoding encoding(std::make_unique<RecordingWriter>(written, c.failAt), 1 << 20);
        const std::vector<uint8_t> block = Block(1, 4096);
        bool refused = false;
        for (int b = 0; b < 10 && !refused; ++b) {
            refused = !encoding.Add(block.data(), block.size());
        }
        encoding.Close();
        EXPECT_FALSE(encoding.Wait());
        EXPECT_TRUE(encoding.Done());
        EXPECT_EQ(encoding.Error(), c.words);
        EXPECT_FALSE(written.finished);
        // Once the writer failed, blocks are refused rather than queued for nothing.
        EXPECT_FALSE(encoding.Add(block.data(), block.size()));
    }
}

TEST(TrackEncoding, AnEncodingDroppedBeforeItsEndLeavesTheFileUnfinished) {
    Written written;
    {
        TrackEncoding encoding(std::make_unique<RecordingWriter>(written, -1), 1 << 20);
        const std::vector<uint8_t> block = Block(2, 4096);
        ASSERT_TRUE(encoding.Add(block.data(), block.size()));
        EXPECT_FALSE(encoding.Done()) << "not closed";
    }
    EXPECT_FALSE(written.finished);
}
