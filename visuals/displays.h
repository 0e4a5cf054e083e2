#pragma once
// What the player asks of the star, wave and line displays, of which at most one exists.
class Displays {
  public:
    virtual ~Displays() = default;

    // The display that exists is closed and created again under a new title pane.
    virtual void RebuildDisplays() = 0;
    virtual bool AnyDisplayExists() const = 0;
};
