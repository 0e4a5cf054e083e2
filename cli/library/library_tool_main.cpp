#include <iostream>

#include "cli/library/library_tool.h"
#include "cli/program_version.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (AsksForVersion(arguments)) {
        PrintVersion("plavona-library", std::cout);
        return 0;
    }
    return RunLibraryTool(arguments, std::cout, std::cerr);
}
