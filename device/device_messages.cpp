/*
 * Holds one receiver in a file-level pointer; a message shown while none is installed is dropped.
 */
#include "device/device_messages.h"

#include "device/device_messages_receiver.h"

namespace {
DeviceMessages* installed = nullptr;
}

DeviceMessages* InstallDeviceMessages(DeviceMessages* messages) {
    DeviceMessages* previous = installed;
    installed = messages;
    return previous;
}

void ShowDeviceMessage(const std::string& text, const std::string& caption) {
    if (installed != nullptr) {
        installed->Show(text, caption);
    }
}
