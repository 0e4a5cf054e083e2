#pragma once
// The library's doctor: the store's own checks of headers, free lists and B-trees, and then what
// only the library knows: every live record has its identity entry (a key made from its songs by
// one of the formulas) and its three sort entries with the keys made from it, once each, and no
// entry points at a removed or missing record, and the file of original texts has one entry a
// record, each written with the record it stands beside. Each fault is one line; none means sound.
#include <string>
#include <vector>

// Checks the open library; a single line saying so when it is closed.
std::vector<std::string> CheckOpenLibrary();
