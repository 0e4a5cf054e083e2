#pragma once
// Until the displays exist, none is ever open.
#include "visuals/displays.h"

class NoDisplays : public Displays {
  public:
    void RebuildDisplays() override {}
    bool AnyDisplayExists() const override { return false; }
};
