/*
 * Wraps a NullSink that does the queueing and the clock, and registers Record as its played
 * observer, so bytes reach the file only as the clock is advanced. Open creates the file once,
 * with a header that claims no data. Record appends played bytes and counts them. Close rewrites
 * the header with that count and seeks back to the end, so a later Open goes on recording after
 * the data.
 */
#include "device/audio/wav_file_sink.h"

#include <array>

namespace {

constexpr uint32_t kHeaderBytes = 44;

// Writes the low `bytes` bytes of value, least significant first, as the WAV format requires.
void PutLe(uint8_t* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

std::array<uint8_t, kHeaderBytes> WavHeader(uint32_t dataBytes) {
    std::array<uint8_t, kHeaderBytes> h{};
    const auto tag = [&](int at, const char* text) {
        for (int i = 0; i < 4; ++i) {
            h[at + i] = static_cast<uint8_t>(text[i]);
        }
    };
    tag(0, "RIFF");
    // The RIFF size counts everything after its own eight bytes: with 1000 data bytes it is 1036.
    PutLe(&h[4], dataBytes + kHeaderBytes - 8, 4);
    tag(8, "WAVE");
    tag(12, "fmt ");
    PutLe(&h[16], 16, 4);  // PCM format chunk size
    PutLe(&h[20], 1, 2);   // PCM
    PutLe(&h[22], 2, 2);   // channels
    PutLe(&h[24], kSampleRate, 4);
    PutLe(&h[28], kSampleRate * kBytesPerSampleFrame, 4);
    PutLe(&h[32], kBytesPerSampleFrame, 2);
    PutLe(&h[34], 16, 2);  // bits per sample
    tag(36, "data");
    PutLe(&h[40], dataBytes, 4);
    return h;
}

}  // namespace

WavFileSink::WavFileSink(std::string path, int capacityFrames)
    : path_(std::move(path)), queue_(capacityFrames) {
    queue_.SetPlayedObserver([this](const uint8_t* data, int frames) { Record(data, frames); });
}

WavFileSink::~WavFileSink() {
    Close();
}

bool WavFileSink::Open() {
    if (!file_) {
        file_.reset(std::fopen(path_.c_str(), "wb"));
        if (!file_) {
            return false;
        }
        const auto header = WavHeader(0);
        if (std::fwrite(header.data(), 1, header.size(), file_.get()) != header.size()) {
            // Drops the file on a failed header write, so the next Open tries to create it anew.
            file_.reset();
            return false;
        }
    }
    return queue_.Open();
}

int WavFileSink::Write(const uint8_t* data, int frames) {
    return queue_.Write(data, frames);
}

int WavFileSink::FramesQueued() {
    return queue_.FramesQueued();
}

void WavFileSink::Flush() {
    queue_.Flush();
}

void WavFileSink::Close() {
    queue_.Close();
    if (file_) {
        FinishHeader();
    }
}

// Called by the queue, under its lock, with what has just been played.
void WavFileSink::Record(const uint8_t* data, int frames) {
    if (!file_) {
        return;
    }
    const size_t bytes = static_cast<size_t>(frames) * kBytesPerSampleFrame;
    // On a short write the bytes are not counted, so the header never claims more data than was
    // written in full.
    if (std::fwrite(data, 1, bytes, file_.get()) != bytes) {
        writeFailed_ = true;
        return;
    }
    dataBytes_ += static_cast<uint32_t>(bytes);
}

void WavFileSink::FinishHeader() {
    const auto header = WavHeader(dataBytes_);
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), file_.get()) != header.size() ||
        std::fseek(file_.get(), 0, SEEK_END) != 0 || std::fflush(file_.get()) != 0) {
        writeFailed_ = true;
    }
}
