#pragma once
// The drive a rip reads: the one SYSTEM.INI [MCI] CDAudio= names, as the player plays it.
#include <memory>
#include <string>

#include "rip/rip_source.h"

// True when SYSTEM.INI names a physical drive ("cdrom").
bool RipReadsPhysicalDrive();

// The disc in that drive, ready to be read; null with `error` set ("the virtual drive is
// empty", ...) when there is none. `readOffset` applies to a physical drive only.
std::unique_ptr<RipSource> OpenConfiguredRipSource(int readOffset, std::string& error);

// "Plavona 1.0", for the log and the sheet.
std::string RipProgramName();
