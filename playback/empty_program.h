#pragma once
// Until the programming dialog exists no program is ever entered: every entry plays track 1.
#include "playback/program_entries.h"

class EmptyProgram : public ProgramEntries {
  public:
    int16_t ProgramTrack(int /*entry*/) const override { return 1; }
    int ProgramSeconds(int /*entry*/) const override { return 0; }
    int ProgramCount() const override { return 0; }
    int ProgramPosition() const override { return 0; }
    void SetProgramPosition(int /*position*/) override {}
    void ClearProgram() override {}
};
