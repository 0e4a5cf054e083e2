#include "rip/rip_engine.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

#include "device/cd_drive.h"
#include "device/virtual/cue_sheet.h"
#include "rip/flac_comments_update.h"
#include "rip/flac_track_writer.h"
#include "rip/loudness/loudness_worker.h"
#include "rip/loudness/replay_gain.h"
#include "rip/opus_comments.h"
#include "rip/opus_track_writer.h"
#include "rip/rip_resume.h"
#include "rip/rip_sheet.h"
#include "rip/track_encoding.h"

namespace fs = std::filesystem;

namespace {

// One second of audio per read: large enough to keep the encoder busy, small enough that Cancel
// is felt at once and memory stays flat.
constexpr int kFramesPerRead = 75;

// What may wait for a track's encoder: three minutes of audio, so that most of a track is still
// being encoded while the next one is read, and a rip's memory stays bounded whatever the disc.
constexpr size_t kEncodingBudget = size_t(3 * 60 * 75) * kBytesPerFrame;

std::string LocalDate() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return text;
}

fs::path TemporaryName(const fs::path& final) {
    return final.parent_path() / ("." + final.filename().string() + ".part");
}

std::string TrackWords(int track) {
    return track == 0 ? std::string("The hidden track") : "Track " + std::to_string(track);
}

class Rip {
  public:
    Rip(RipSource& source, const RipRequest& request, const std::atomic<bool>& cancel,
        const std::function<void(const RipProgress&)>& progress)
        : source_(source), request_(request), cancel_(cancel), progress_(progress) {}

    RipResult Run();

  private:
    enum class Step { Done, Cancelled, Failed };
    // A track read whole whose file is still being encoded.
    struct Pending {
        std::unique_ptr<TrackEncoding> encoding;
        fs::path temporary, final;
        RipFileResult saved;
    };
    Step SaveFile(size_t index);
    bool FinishPending(bool keepError = false);
    bool WriteText(const std::string& name, const std::string& text, fs::path& written);
    bool TagLoudness();
    void Report(size_t index, DiscFrame done);
    bool KeepFinishedFile(size_t index, const fs::path& final);
    RipResult Stop(RipOutcome outcome, const std::string& message);
    void Verify();
    RipRead SecureRead(DiscFrame first, int count, uint8_t* out, RipFileResult& saved);
    std::string VerificationText() const;

    RipSource& source_;
    const RipRequest& request_;
    const std::atomic<bool>& cancel_;
    const std::function<void(const RipProgress&)>& progress_;
    RipResult result_;
    DiscFrame total_ = 0, before_ = 0;  // frames of the disc, and of the files already saved
    int lastPercent_ = -1;
    std::string error_;
    LoudnessWorker loudness_;  // one meter per file saved, in the order of result_.saved
    std::optional<Pending> pending_;
};

// Waits for the track still being encoded, gives its file its name and keeps its result, so that
// the files are kept in their order. False when it could not be finished: its part is removed and
// error_ says why (unless `keepError`, for a failure already being reported).
bool Rip::FinishPending(bool keepError) {
    if (!pending_) {
        return true;
    }
    Pending pending = std::move(*pending_);
    pending_.reset();
    const int track = pending.saved.track;
    const bool whole = pending.encoding->Wait();
    std::string why;
    if (!whole) {
        why = TrackWords(track) + " cannot be saved: " + pending.encoding->Error() + ".";
    }
    pending.encoding.reset();  // the file is closed
    std::error_code ec;
    if (whole) {
        fs::rename(pending.temporary, pending.final, ec);
        if (ec) {
            why = TrackWords(track) + " cannot be given its name \"" + pending.saved.fileName +
                  "\": " + ec.message() + ".";
        }
    }
    if (!why.empty()) {
        fs::remove(pending.temporary, ec);  // never leave a part of a file behind
        if (!keepError) {
            error_ = why;
        }
        return false;
    }
    result_.saved.push_back(std::move(pending.saved));
    return true;
}

void Rip::Report(size_t index, DiscFrame done) {
    if (!progress_) {
        return;
    }
    const int percent = total_ > 0 ? static_cast<int>(int64_t(before_ + done) * 100 / total_) : 100;
    if (percent == lastPercent_ && done != 0) {
        return;
    }
    lastPercent_ = percent;
    progress_({result_.plan.files[index].track, static_cast<int>(index) + 1,
               static_cast<int>(result_.plan.files.size()), percent});
}

Rip::Step Rip::SaveFile(size_t index) {
    const RipFilePlan& file = result_.plan.files[index];
    const fs::path final = result_.plan.albumFolder / file.fileName;
    const fs::path temporary = TemporaryName(final);
    std::error_code ec;
    if (fs::exists(final, ec) && !FinishPending()) {
        return Step::Failed;  // a file kept from before goes after the one still encoding
    }
    if (KeepFinishedFile(index, final)) {
        return Step::Done;
    }
    std::unique_ptr<RipOutputFile> output = request_.open(temporary, error_);
    if (!output) {
        error_ =
            TrackWords(file.track) + " cannot be saved as \"" + file.fileName + "\": " + error_;
        return Step::Failed;
    }
    const uint64_t samples = uint64_t(file.count) * kSamplesPerFrame;
    // The first and last audio tracks, whatever data tracks lie before or after them.
    const std::vector<RipFilePlan>& files = result_.plan.files;
    const bool firstAudio = file.track > 0 && &file == &files[files.front().track == 0 ? 1 : 0];
    const bool lastAudio = file.track > 0 && &file == &files.back();
    const CoverArt* cover =
        request_.cover && EmbedsCover(request_.coverUse) ? &*request_.cover : nullptr;
    std::unique_ptr<TrackWriter> writer;
    if (request_.format == RipFormat::Opus) {
        writer = std::make_unique<OpusTrackWriter>(std::move(output), request_.opusBitrate,
                                                   file.tags, cover);
    } else {
        writer = std::make_unique<FlacTrackWriter>(std::move(output), request_.level, samples,
                                                   file.tags, cover);
    }
    auto encoding = std::make_unique<TrackEncoding>(std::move(writer), kEncodingBudget);
    Crc32 crc;
    AccurateRipSums sums(samples, firstAudio, lastAudio);
    RipFileResult saved;
    saved.track = file.track;
    saved.fileName = file.fileName;
    saved.first = file.first;
    saved.count = file.count;
    std::vector<uint8_t> buffer(size_t(kFramesPerRead) * kBytesPerFrame);
    Step step = Step::Done;
    loudness_.StartTrack();
    for (DiscFrame done = 0; done < file.count && step == Step::Done;) {
        if (cancel_.load(std::memory_order_relaxed)) {
            step = Step::Cancelled;
            break;
        }
        const int count = std::min(kFramesPerRead, file.count - done);
        const size_t bytes = size_t(count) * kBytesPerFrame;
        const RipRead read = SecureRead(file.first + done, count, buffer.data(), saved);
        saved.retries += read.retries;
        if (!read.ok) {
            error_ = TrackWords(file.track) + " cannot be read at " + MsfText(file.first + done) +
                     ": the disc may be scratched or dirty.";
            step = Step::Failed;
            break;
        }
        crc.Add(buffer.data(), bytes);
        sums.Add(buffer.data(), bytes);
        if (request_.replayGain) {
            loudness_.Add(buffer.data(), bytes);
        }
        if (!encoding->Add(buffer.data(), bytes)) {
            error_ = TrackWords(file.track) + " cannot be saved: " + encoding->Error() + ".";
            step = Step::Failed;
            break;
        }
        done += count;
        Report(index, done);
        if (pending_ && pending_->encoding->Done() && !FinishPending()) {
            step = Step::Failed;
        }
    }
    if (step != Step::Done) {
        encoding.reset();
        fs::remove(temporary, ec);  // never leave a part of a file behind
        // The track before was read whole: its file is kept when its encoder finishes it.
        FinishPending(true);
        return step;
    }
    encoding->Close();
    saved.crc32 = crc.Value();
    saved.accurateRipV1 = sums.V1();
    saved.accurateRipV2 = sums.V2();
    before_ += file.count;
    if (!FinishPending()) {
        encoding.reset();
        fs::remove(temporary, ec);
        return Step::Failed;
    }
    pending_ = Pending{std::move(encoding), temporary, final, std::move(saved)};
    return Step::Done;
}

// A rip that was stopped is continued in its folder: a file it finished is kept when it still
// decodes whole, and saved again otherwise.
bool Rip::KeepFinishedFile(size_t index, const fs::path& final) {
    std::error_code ec;
    if (!fs::exists(final, ec)) {
        return false;
    }
    if (request_.format == RipFormat::Opus) {
        return false;  // saved again over it: see rip_resume.h
    }
    const RipFilePlan& file = result_.plan.files[index];
    const DiscToc& toc = source_.Toc();
    // A kept track has its meter as a read one has, so that each file's ReplayGain is its own
    // and the album's takes in every track. A kept file that fails its check is saved again, and
    // its meter with it.
    loudness_.StartTrack();
    const auto measure = [this](const uint8_t* pcm, size_t bytes) {
        if (request_.replayGain) {
            loudness_.Add(pcm, bytes);
        }
    };
    const std::optional<KeptFileSums> sums =
        VerifyKeptFile(final, uint64_t(file.count) * kSamplesPerFrame,
                       !toc.tracks.empty() && file.track == toc.tracks.front().number,
                       !toc.tracks.empty() && file.track == toc.tracks.back().number, measure);
    if (!sums) {
        loudness_.DropLastTrack();
        fs::remove(final, ec);
        return false;
    }
    RipFileResult kept;
    kept.track = file.track;
    kept.fileName = file.fileName;
    kept.first = file.first;
    kept.count = file.count;
    kept.crc32 = sums->crc32;
    kept.accurateRipV1 = sums->accurateRipV1;
    kept.accurateRipV2 = sums->accurateRipV2;
    result_.saved.push_back(std::move(kept));
    before_ += file.count;
    Report(index, file.count);
    return true;
}

bool Rip::WriteText(const std::string& name, const std::string& text, fs::path& written) {
    const fs::path final = result_.plan.albumFolder / name;
    const fs::path temporary = TemporaryName(final);
    std::unique_ptr<RipOutputFile> output = request_.open(temporary, error_);
    bool ok = output != nullptr &&
              output->Write(reinterpret_cast<const uint8_t*>(text.data()), text.size()) &&
              output->Finish();
    if (output && !ok) {
        error_ = output->Error();
    }
    output.reset();
    std::error_code ec;
    if (ok) {
        fs::rename(temporary, final, ec);
        ok = !ec;
        if (ec) {
            error_ = ec.message();
        }
    }
    if (!ok) {
        fs::remove(temporary, ec);
        return false;
    }
    written = final;
    return true;
}

// The loudness tags, added to each file once the whole disc has been measured.
bool Rip::TagLoudness() {
    const AlbumLoudness* measured = loudness_.Measured();
    if (measured == nullptr) {
        error_ = "The disc's loudness cannot be measured: out of memory.";
        return false;
    }
    const TrackGain album = measured->Album();
    for (size_t i = 0; i < result_.saved.size(); ++i) {
        RipFileResult& saved = result_.saved[i];
        const TrackGain track = measured->Track(i);
        const bool opus = request_.format == RipFormat::Opus;
        const LoudnessTags tags = opus ? R128Tags(track, album) : ReplayGainTags(track, album);
        saved.loudness = (track.loudness ? ReplayGainText(*track.loudness) : "silent") + ", peak " +
                         PeakText(track.peak);
        std::string error;
        const fs::path path = result_.plan.albumFolder / saved.fileName;
        const VorbisComments comments(tags.begin(), tags.end());
        if (!(opus ? AddOpusComments(path, comments, error)
                   : AddFlacComments(path, comments, error))) {
            error_ = TrackWords(saved.track) + " cannot be given its " +
                     (opus ? "R128 gain" : "ReplayGain") + " tags: " + error + ".";
            return false;
        }
    }
    return true;
}

RipResult Rip::Stop(RipOutcome outcome, const std::string& message) {
    result_.outcome = outcome;
    const size_t count = result_.saved.size();
    std::string kept;
    if (count > 0) {
        kept = " The " + std::to_string(count) + (count == 1 ? " file" : " files") +
               " saved before it are kept in " + result_.plan.albumFolder.string() + ".";
    }
    result_.message = message + kept;
    // The log of what was saved, when the disk still takes it; the sheet only for a whole disc. A
    // stopped rip always leaves its log: the next rip of the disc continues it.
    if (count > 0 || outcome == RipOutcome::Cancelled) {
        RipLogFacts facts{request_.program,
                          source_.DriveName(),
                          source_.ReadMode(),
                          source_.ReadOffset(),
                          LocalDate(),
                          message,
                          {},
                          request_.notes};
        fs::path ignored;
        WriteText(result_.plan.logName, RipLogText(result_.plan, result_.saved, facts), ignored);
    }
    return std::move(result_);
}

// Every sector is read until two reads agree: the run twice, and a sector of it whose two reads
// differ again alone, up to `retries` more times, until a read matches one before it. A sector
// that never agrees keeps its last read and is named in the log.
RipRead Rip::SecureRead(DiscFrame first, int count, uint8_t* out, RipFileResult& saved) {
    RipRead read = source_.Read(first, count, out);
    if (!read.ok) {
        return read;
    }
    const size_t bytes = size_t(count) * kBytesPerFrame;
    std::vector<uint8_t> again(bytes);
    RipRead second = source_.Read(first, count, again.data());
    read.retries += second.retries;
    if (!second.ok || std::memcmp(out, again.data(), bytes) == 0) {
        return second.ok ? read : second;
    }
    std::vector<std::vector<uint8_t>> seen;
    std::vector<uint8_t> sector(kBytesPerFrame);
    for (int s = 0; s < count; ++s) {
        uint8_t* mine = out + size_t(s) * kBytesPerFrame;
        const uint8_t* other = again.data() + size_t(s) * kBytesPerFrame;
        if (std::memcmp(mine, other, kBytesPerFrame) == 0) {
            continue;
        }
        seen.assign({std::vector<uint8_t>(mine, mine + kBytesPerFrame),
                     std::vector<uint8_t>(other, other + kBytesPerFrame)});
        bool agreed = false;
        for (int r = 0; r < request_.retries && !agreed; ++r) {
            const RipRead one = source_.Read(first + s, 1, sector.data());
            ++read.retries;
            if (!one.ok) {
                return one;
            }
            agreed =
                std::any_of(seen.begin(), seen.end(),
                            [&](const std::vector<uint8_t>& earlier) { return earlier == sector; });
            if (!agreed) {
                seen.push_back(sector);
            }
            std::memcpy(mine, sector.data(), kBytesPerFrame);
        }
        if (!agreed) {
            saved.disagreed.push_back(first + s);
        }
    }
    return read;
}

// The saved tracks against the database, once all are read: a fetch that fails leaves every track
// "not in the database", with the reason in the log.
void Rip::Verify() {
    if (!request_.accurateRip) {
        return;
    }
    const AccurateRipDiscIds& ids = result_.plan.ids.accurateRip;
    std::vector<TrackSums> sums;
    for (const RipFileResult& file : result_.saved) {
        if (file.track > 0) {
            sums.push_back(
                {file.track, file.accurateRipV1, file.accurateRipV2, file.disagreed.empty()});
        }
    }
    const AccurateRipFetchResult fetched = request_.accurateRip(ids, cancel_);
    std::vector<AccurateRipResponse> responses;
    if (fetched.found) {
        std::string error;
        if (auto parsed = ParseAccurateRipFile(fetched.bytes, error)) {
            responses = std::move(*parsed);
        } else {
            result_.accurateRipNote = error + ".";
        }
    } else {
        result_.accurateRipNote = fetched.reason;
    }
    result_.verdicts = JudgeTracks(responses, source_.Toc(), ids, sums);
}

std::string Rip::VerificationText() const {
    if (!request_.accurateRip) {
        return {};
    }
    std::string text = "AccurateRip verification\n";
    if (!result_.accurateRipNote.empty()) {
        text += result_.accurateRipNote + "\n";
    }
    return text + VerdictText(result_.verdicts) + "\n";
}

RipResult Rip::Run() {
    const DiscToc& toc = source_.Toc();
    result_.plan =
        PlanRip(toc, source_.PregapStarts(), request_.texts, request_.folder, request_.format);
    if (toc.tracks.empty()) {
        return Stop(RipOutcome::Failed, "The disc has no tracks to save.");
    }
    if (result_.plan.files.empty()) {
        return Stop(RipOutcome::Failed, "The disc holds no audio tracks, only data.");
    }
    for (const RipFilePlan& file : result_.plan.files) {
        total_ += file.count;
    }
    std::error_code ec;
    fs::create_directories(result_.plan.albumFolder, ec);
    if (ec) {
        const int code = ec.value();
        return Stop(RipOutcome::Failed, "The folder " + result_.plan.albumFolder.string() +
                                            " cannot be made: " + FileErrorText(code) + ".");
    }
    RemovePartFiles(result_.plan.albumFolder);
    if (request_.cover && WritesCoverFile(request_.coverUse)) {
        fs::path written;
        if (!WriteText(request_.cover->FileName(), request_.cover->bytes, written)) {
            return Stop(RipOutcome::Failed, std::string("The cover \"") +
                                                request_.cover->FileName() +
                                                "\" cannot be saved: " + error_ + ".");
        }
    }
    for (size_t i = 0; i < result_.plan.files.size(); ++i) {
        Report(i, 0);
        switch (SaveFile(i)) {
            case Step::Done:
                break;
            case Step::Cancelled:
                return Stop(RipOutcome::Cancelled, request_.stoppedMessage);
            case Step::Failed:
                return Stop(RipOutcome::Failed, error_);
        }
    }
    if (!FinishPending()) {
        return Stop(RipOutcome::Failed, error_);
    }
    if (request_.replayGain && !TagLoudness()) {
        return Stop(RipOutcome::Failed, error_);
    }
    const std::string sheet = RipSheetText(result_.plan, toc, request_.program);
    if (!WriteText(result_.plan.sheetName, sheet, result_.sheet)) {
        return Stop(RipOutcome::Failed, "The sheet \"" + result_.plan.sheetName +
                                            "\" cannot be saved: " + error_ + ".");
    }
    Verify();
    RipLogFacts facts{request_.program,     source_.DriveName(), source_.ReadMode(),
                      source_.ReadOffset(), LocalDate(),         "All tracks saved.",
                      VerificationText(),   request_.notes};
    if (!WriteText(result_.plan.logName, RipLogText(result_.plan, result_.saved, facts),
                   result_.log)) {
        return Stop(RipOutcome::Failed,
                    "The log \"" + result_.plan.logName + "\" cannot be saved: " + error_ + ".");
    }
    result_.outcome = RipOutcome::Saved;
    result_.message = "The disc was saved in " + result_.plan.albumFolder.string() + ".";
    return std::move(result_);
}

}  // namespace

RipResult RunRip(RipSource& source, const RipRequest& request, const std::atomic<bool>& cancel,
                 const std::function<void(const RipProgress&)>& progress) {
    return Rip(source, request, cancel, progress).Run();
}
