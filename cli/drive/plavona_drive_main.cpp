// plavona-drive: the virtual drive's tray, for people and scripts (see
// device/virtual/drive_tool.h).
#include <iostream>
#include <string>
#include <vector>

#include "device/virtual/drive_tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunDriveTool(args, std::cout, std::cerr, DefaultDriveToolPlaces());
}
