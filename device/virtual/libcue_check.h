#pragma once
// The sheet read a second time by libcue, from a clean rendering of what our reader understood,
// so that both agree on every track's FILE, type and INDEX points before a disc is made of it.
#include <string>

#include "device/virtual/cue_sheet.h"

bool CheckWithLibcue(const CueSheet& sheet, std::string& error);
