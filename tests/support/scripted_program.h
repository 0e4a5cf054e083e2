/*
 * Tests give the entries and the player reads them through ProgramEntries; the position is stored
 * as given and never checked against the count.
 */
#pragma once
// A track program of (track, seconds) entries, numbered from 1 as the player counts them.
#include <utility>
#include <vector>

#include "playback/program_entries.h"

class ScriptedProgram : public ProgramEntries {
  public:
    explicit ScriptedProgram(std::vector<std::pair<int16_t, int>> entries)
        : entries_(std::move(entries)) {}
    int16_t ProgramTrack(int entry) const override {
        // Entry numbers outside 1..ProgramCount() give 0 rather than indexing: with two entries,
        // ProgramTrack(0) and ProgramTrack(3) are both 0.
        return entry >= 1 && entry <= ProgramCount() ? entries_[entry - 1].first : 0;
    }
    int ProgramSeconds(int entry) const override {
        return entry >= 1 && entry <= ProgramCount() ? entries_[entry - 1].second : 0;
    }
    int ProgramCount() const override { return static_cast<int>(entries_.size()); }
    int ProgramPosition() const override { return position_; }
    void SetProgramPosition(int position) override { position_ = position; }
    void ClearProgram() override {
        entries_.clear();
        position_ = 0;
    }

  private:
    std::vector<std::pair<int16_t, int>> entries_;
    int position_ = 0;
};
