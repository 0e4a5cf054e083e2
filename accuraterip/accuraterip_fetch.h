#pragma once
// Fetches a disc's file from the AccurateRip database at ADDRESS
// (ADDRESS/accuraterip/X/Y/Z/dBAR-....bin). Each fetch waits on the calling thread, in an event
// loop of its own, so it is made on the rip's thread, never the window's; a QCoreApplication must
// exist. The wait is bounded (kAccurateRipWaitMs) and so is the reply (kMostAccurateRipBytes); a
// 404 means the database does not know the disc.
#include <string>

#include "rip/accuraterip_database.h"

constexpr int kAccurateRipWaitMs = 20000;
// A response for 99 tracks is 904 bytes; no disc has a thousand of them.
constexpr long long kMostAccurateRipBytes = 1 << 20;

AccurateRipFetcher MakeAccurateRipFetcher(const std::string& address,
                                          int waitMs = kAccurateRipWaitMs);
