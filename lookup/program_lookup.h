#pragma once
// The program's own online lookup: settings read from PLAVONA.INI at each lookup, Qt's timers,
// lines on stderr.
#include <memory>

#include "lookup/online_lookup.h"

std::unique_ptr<OnlineLookup> MakeProgramLookup();
