#pragma once
// The drive the program plays: the CD audio layer over the player's state, with the layer's
// failure messages shown as message boxes while the device exists.
#include <memory>

#include "app/player_device.h"

struct CdAudioState;
class QWidget;

std::unique_ptr<PlayerDevice> MakeCdAudioPlayerDevice(CdAudioState& state);
