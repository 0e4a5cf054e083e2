#pragma once
// A rip's verdict as the library keeps it with the disc (DiscFacts::ripVerdict), and the one word a
// list of rips shows for it.
#include <string>
#include <vector>

#include "rip/accuraterip_database.h"

inline constexpr const char* kRipAccurate = "accurate";
inline constexpr const char* kRipNotAccurate = "not accurate";
inline constexpr const char* kRipNotInDatabase = "not in the database";
inline constexpr const char* kRipNotVerified = "not verified";

// The disc's verdict from its tracks': "accurate (confidence C)" when every track is (C the lowest
// confidence), "not accurate (N of M tracks accurate)" when any track is not, else "not in the
// database" (with how many tracks were accurate, when some were: a disc is accurate only whole).
std::string DiscVerdictText(const std::vector<TrackVerdict>& verdicts);

// One of the four words for a kept verdict: this text's own, a rip's summary line ("Accurate: 10
// of 10 tracks"), or nothing ("not verified").
std::string RipVerdictWord(const std::string& kept);
