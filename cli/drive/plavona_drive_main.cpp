// plavona-drive: the virtual drive's tray, for people and scripts (see
// device/virtual/drive_tool.h).
#include <iostream>
#include <string>
#include <vector>

#include "cli/program_version.h"
#include "device/virtual/drive_tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (AsksForVersion(args)) {
        PrintVersion("plavona-drive", std::cout);
        return 0;
    }
    return RunDriveTool(args, std::cout, std::cerr, DefaultDriveToolPlaces());
}
