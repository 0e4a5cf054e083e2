#pragma once
// The CUE sheet of a rip: the disc laid out again over the files written, so that a player (or
// the virtual drive) reads the same table of contents from it. Each track's pregap is at the end
// of the previous file (INDEX 00 there, INDEX 01 at 00:00:00 of its own), and audio before track
// 1 is in the hidden track's file, as track 1's INDEX 00. A disc with data tracks gets a
// "REM DATATRACK NN MM:SS:FF" line for each (its absolute start) and "REM LEADOUT MM:SS:FF"
// (the end of the whole disc), which the disc ids need and the files cannot tell.
#include <string>

#include "rip/rip_plan.h"

constexpr const char* kDataTrackRem = "REM DATATRACK";
constexpr const char* kLeadOutRem = "REM LEADOUT";

std::string RipSheetText(const RipPlan& plan, const DiscToc& toc, const std::string& program);

// A text as a sheet line can quote it: one line, no '"'.
std::string CueQuoted(const std::string& text);
