#pragma once
// Where the library lives by default: PLAVONA.INI [Plavona] DbDirectory in the Windows directory
// names the folder of the files called PLAVONA. An empty or missing value is written as the Windows
// directory itself, as the player's first start does.
#include <string>

// The library path without extension.
std::string DefaultLibraryPath();
