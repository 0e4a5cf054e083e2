#pragma once
// The one place that decides how the cdaudio device plays a disc.
#include <memory>

#include "device/playback_transport.h"

std::unique_ptr<PlaybackTransport> MakePlaybackTransport();
