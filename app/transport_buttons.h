#pragma once
// The six transport buttons (ids 201..206) as the commands switch them.
enum ButtonId : int {
    kPlayButton = 201,
    kStopButton = 202,
    kPauseButton = 203,
    kSkipBackButton = 204,
    kSkipForwardButton = 205,
    kEjectButton = 206,
};

class TransportButtons {
  public:
    virtual ~TransportButtons() = default;
    virtual void Enable(int id) = 0;
    virtual void Disable(int id) = 0;
    virtual bool IsEnabled(int id) const = 0;
};
