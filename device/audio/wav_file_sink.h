#pragma once
// A sink on a manual clock that records what it plays into a WAV file (44.1 kHz 16-bit stereo):
// the file holds exactly what a listener would have heard, flushed audio excluded, over the
// sink's whole life (closing and opening again goes on recording into the same file).
#include <cstdio>
#include <memory>
#include <string>

#include "device/audio/null_sink.h"

class WavFileSink : public AudioSink {
  public:
    WavFileSink(std::string path, int capacityFrames);
    ~WavFileSink() override;
    WavFileSink(const WavFileSink&) = delete;
    WavFileSink& operator=(const WavFileSink&) = delete;

    // Creates the file at the first Open; false when it cannot be written.
    bool Open() override;
    int Write(const uint8_t* data, int frames) override;
    int FramesQueued() override;
    void Flush() override;
    // Brings the file's header up to date, so the file is complete after every Close.
    void Close() override;

    NullSink& Clock() { return queue_; }
    bool WriteFailed() const { return writeFailed_; }

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    void Record(const uint8_t* data, int frames);
    void FinishHeader();

    std::string path_;
    NullSink queue_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    uint32_t dataBytes_ = 0;
    bool writeFailed_ = false;
};
