/*
 * Entry point of plavona-library: answers a version request before anything else, then runs the
 * tool on the standard streams with a fetcher maker for scan --verify.
 */
#include <iostream>

#include <QCoreApplication>

#include "accuraterip/accuraterip_fetch.h"
#include "cli/library/library_tool.h"
#include "cli/program_version.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (AsksForVersion(arguments)) {
        PrintVersion("plavona-library", std::cout);
        return 0;
    }
    // scan --verify asks the AccurateRip database on Qt Network's event loop.
    QCoreApplication application(argc, argv);
    return RunLibraryTool(arguments, std::cout, std::cerr, [](const std::string& address) {
        return MakeAccurateRipFetcher(address);
    });
}
