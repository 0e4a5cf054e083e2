#pragma once
// The library's place from the settings: PLAVONA.INI [Plavona] DbDirectory names the folder in
// which the files named "PLAVONA" live. A missing key is written with the Windows directory.
#include <string>

// Reads (and on first start writes) DbDirectory; returns the library path without extension.
std::string LibraryPathFromSettings();
