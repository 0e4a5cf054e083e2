#pragma once
// What the player asks of the track program while it plays one: entry k (1..count) is a track and
// its length in whole seconds; the position is the entry playing.
#include <cstdint>

class ProgramEntries {
  public:
    virtual ~ProgramEntries() = default;

    virtual int16_t ProgramTrack(int entry) const = 0;
    virtual int ProgramSeconds(int entry) const = 0;
    virtual int ProgramCount() const = 0;
    virtual int ProgramPosition() const = 0;
    virtual void SetProgramPosition(int position) = 0;
    virtual void ClearProgram() = 0;
};
