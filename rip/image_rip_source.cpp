/*
 * Serves sector reads from a disc image. With no offset, no correction and no faulty sectors, it
 * reads straight from ImageAudioSource. Otherwise it nests two ReadWithOffset layers. The inner
 * one shifts by -driveOffset_ to act as a drive that reads off by that many samples. The outer one
 * applies correction_, as for a physical drive. reads_ persists across calls and picks which read
 * of an unreliable sector goes wrong and how.
 */
#include "rip/image_rip_source.h"

#include "rip/read_offset.h"

ImageRipSource::ImageRipSource(DiscImage image, int driveOffset, int correction,
                               UnreliableSectors unreliable)
    : image_(std::move(image)),
      audio_(image_),
      driveOffset_(driveOffset),
      correction_(correction),
      unreliable_(unreliable) {}

RipRead ImageRipSource::Read(DiscFrame first, int count, uint8_t* out) {
    // A range with `to` below `from` means no sector is unreliable.
    const bool faulty = unreliable_.to >= unreliable_.from;
    if (driveOffset_ == 0 && correction_ == 0 && !faulty) {
        return {audio_.ReadFrames(first, count, out), 0};
    }
    const DiscFrame leadOut = image_.toc.leadOut;
    // `disc` takes LSNs and adds kLeadInFrames to address the image's frames. A corrupted sector
    // has every 97th byte XORed with a value whose low bit is set, so each touched byte always
    // changes.
    const SectorReader disc = [this](int32_t lsn, int sectors, uint8_t* into) {
        const bool ok = audio_.ReadFrames(lsn + kLeadInFrames, sectors, into);
        for (int s = 0; ok && s < sectors; ++s) {
            // One read in three of an unreliable sector goes wrong, each time differently.
            if (unreliable_.Holds(lsn + s) && (unreliable_.always || ++reads_ % 3 == 0)) {
                uint32_t noise = ++reads_ * 2654435761u;
                uint8_t* sector = into + size_t(s) * kBytesPerFrame;
                for (int b = 0; b < kBytesPerFrame; b += 97) {
                    noise = noise * 1664525u + 1013904223u;
                    sector[b] ^= static_cast<uint8_t>(noise >> 24) | 1;
                }
            }
        }
        return RipRead{ok, 0};
    };
    // The drive's sector lsn holds the disc's samples from lsn * 588 - driveOffset on.
    const SectorReader drive = [&](int32_t lsn, int sectors, uint8_t* into) {
        return ReadWithOffset(disc, lsn + kLeadInFrames, sectors, -driveOffset_, leadOut, into);
    };
    // The outer read applies the correction to what the simulated drive returns, so a correction
    // equal to driveOffset_ gets back the image's samples.
    return ReadWithOffset(drive, first, count, correction_, leadOut, out);
}

std::string ImageRipSource::DriveName() const {
    std::string name = "Plavona virtual drive, image " + image_.cuePath.string();
    if (driveOffset_ != 0) {
        name += ", reading with an offset of " + std::to_string(driveOffset_) + " samples";
    }
    return name;
}
