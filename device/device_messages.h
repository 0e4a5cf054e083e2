#pragma once
// How the CD audio layer tells the user about a failed device command: a box with no owner, an OK
// button and no icon. The player shows it as a message box; tests record it.
#include <string>

class DeviceMessages {
  public:
    virtual ~DeviceMessages() = default;
    virtual void Show(const std::string& text, const std::string& caption) = 0;
};

// The receiver of the layer's messages (none: they are dropped). Returns the one it replaces.
DeviceMessages* InstallDeviceMessages(DeviceMessages* messages);
