/*
 * Serves audio frames from a physical drive, using its own copy of the table of contents to tell
 * music from everything else. ReadFrames splits a request into runs of frames of the same kind.
 * Each audio run becomes one ReadSectors call in logical sectors, and every other run is filled
 * with zeros.
 */
#include "device/cdrom/cdrom_audio_source.h"

#include <cstring>

#include "device/cdrom/cdrom_toc.h"

CdromAudioSource::CdromAudioSource(std::unique_ptr<CdromAudioReader> reader, DiscToc toc)
    : reader_(std::move(reader)), toc_(std::move(toc)) {}

// A frame counts as audio when it falls in [start, start + length) of an audio track.
bool CdromAudioSource::IsAudio(DiscFrame frame) const {
    for (const TocTrack& track : toc_.tracks) {
        if (frame >= track.start && frame < track.start + track.length) {
            return track.audio;
        }
    }
    return false;  // the lead-in before track 1, or past the lead-out
}

bool CdromAudioSource::ReadFrames(DiscFrame first, int count, uint8_t* out) {
    if (count < 0) {
        return false;
    }
    // Runs of readable audio frames go to the drive in one request; everything else is silence.
    int done = 0;
    // For example, with first = 100, count = 100 and the first audio track starting at 150, frames
    // 100 to 149 are zeroed and frames 150 to 199 are read as sectors 0 to 49 in one call.
    while (done < count) {
        const DiscFrame frame = first + done;
        int run = 1;
        const bool audio = IsAudio(frame);
        while (done + run < count && IsAudio(frame + run) == audio) {
            ++run;
        }
        uint8_t* target = out + static_cast<size_t>(done) * kBytesPerFrame;
        if (audio) {
            // Subtracting the lead-in turns an absolute frame into the drive's logical sector. A
            // failed run fails the whole request, leaving the output partly filled.
            if (!reader_ || !reader_->ReadSectors(frame - kLeadInFrames, run, target)) {
                return false;
            }
        } else {
            std::memset(target, 0, static_cast<size_t>(run) * kBytesPerFrame);
        }
        done += run;
    }
    return true;
}
