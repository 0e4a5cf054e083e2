#include <iostream>

#include "cli/library/library_tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunLibraryTool(arguments, std::cout, std::cerr);
}
