#pragma once
// The folder that stands in for the Windows directory: PLAVONA.INI, SYSTEM.INI and WIN.INI live
// here, and by default the library files too.
#include <filesystem>

// $PLAVONA_WINDIR when set, else $XDG_CONFIG_HOME/plavona, else ~/.config/plavona; created on
// first use.
std::filesystem::path WindowsDirectory();
