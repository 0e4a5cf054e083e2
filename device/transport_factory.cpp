#include "device/transport_factory.h"

#include "device/audio/alsa_sink.h"
#include "device/audio/audio_transport.h"

// The disc plays through ALSA's default device. Where there is none (no card, no sound server)
// the transport says so once on stderr and plays silently on the steady clock instead.
std::unique_ptr<PlaybackTransport> MakePlaybackTransport() {
    return std::make_unique<AudioTransport>(std::make_unique<AlsaSink>());
}
