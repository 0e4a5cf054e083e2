#pragma once
// --version of the command-line tools. The number is the project's version, handed in by the
// build (PLAVONA_VERSION), so that the programs, the package and the logs never disagree.
#include <ostream>
#include <string>
#include <vector>

inline bool AsksForVersion(const std::vector<std::string>& args) {
    return args.size() == 1 && args[0] == "--version";
}

inline void PrintVersion(const char* program, std::ostream& out) {
    out << program << " (Plavona) " << PLAVONA_VERSION << "\n";
}
