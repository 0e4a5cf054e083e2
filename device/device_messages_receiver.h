#pragma once
// Inside the device layer: hands a message to whoever InstallDeviceMessages named.
#include <string>

void ShowDeviceMessage(const std::string& text, const std::string& caption);
