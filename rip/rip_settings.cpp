/*
 * Reads and writes the [Rip] section of PLAVONA.INI, giving each setting its default when missing
 * or unreadable and clamping numbers into their ranges. DefaultMusicFolder takes the music folder
 * from the XDG user-dirs file, else Music under the home folder. An unknown format keeps FLAC and
 * leaves words in the settings' note.
 */
#include "rip/rip_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/ini_profile.h"
#include "rip/flac_track_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kIni = "PLAVONA.INI";
constexpr const char* kSection = "Rip";

std::optional<int> Number(const std::string& text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes neither leading spaces nor '+', so they are skipped here; trailing text is
    // ignored, so "5 # fast" reads as 5, while "" or "fast" give nothing.
    while (begin < end && *begin == ' ') {
        ++begin;
    }
    if (begin < end && *begin == '+') {
        ++begin;
    }
    const auto [rest, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || rest == begin) {
        return std::nullopt;
    }
    return value;
}

fs::path Home() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the root folder.
    return home != nullptr && *home != '\0' ? fs::path(home) : fs::path("/");
}

}  // namespace

fs::path DefaultMusicFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path dirs =
        (config != nullptr && *config != '\0' ? fs::path(config) : Home() / ".config") /
        "user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_MUSIC_DIR=\"";
        // Only a line beginning with the key and ending in the closing quote counts; commented-out
        // lines fail the prefix test.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') {
            continue;
        }
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            // "$HOME/Music" becomes the home folder followed by "/Music"; no other variable is
            // expanded, and a value still relative is skipped.
            value = Home().string() + value.substr(5);
        }
        if (fs::path(value).is_absolute()) {
            return value;
        }
    }
    // Reached when the file is missing or none of its lines gives an absolute folder.
    return Home() / "Music";
}

RipSettings ReadRipSettings() {
    RipSettings settings;
    const std::string folder = GetPrivateProfileString(kSection, "Folder", "", kIni);
    settings.folder = folder.empty() ? DefaultMusicFolder() : fs::path(folder);
    // Values are clamped, not refused: a level above kFlacLevelMax becomes it, and an unreadable
    // one gives 5.
    settings.level =
        std::clamp(Number(GetPrivateProfileString(kSection, "Level", "", kIni)).value_or(5),
                   kFlacLevelMin, kFlacLevelMax);
    settings.readOffset =
        std::clamp(Number(GetPrivateProfileString(kSection, "ReadOffset", "", kIni)).value_or(0),
                   -kMaxReadOffset, kMaxReadOffset);
    // An entry present but empty turns the database off; only a missing one gives the default.
    constexpr const char* kAbsent = "\x01";
    const std::string address = GetPrivateProfileString(kSection, "AccurateRip", kAbsent, kIni);
    settings.accurateRip = address == kAbsent ? kDefaultAccurateRipAddress : address;
    // Retries below 1 become 1 and those above kMaxRipRetries become it.
    settings.retries = std::clamp(
        Number(GetPrivateProfileString(kSection, "Retries", "", kIni)).value_or(kDefaultRipRetries),
        1, kMaxRipRetries);
    // A CoverArt value ParseCoverArtUse does not take leaves both.
    settings.coverArt = ParseCoverArtUse(GetPrivateProfileString(kSection, "CoverArt", "", kIni))
                            .value_or(CoverArtUse::Both);
    const std::string format = GetPrivateProfileString(kSection, "Format", "", kIni);
    if (!format.empty()) {
        // An empty Format= keeps FLAC without a note; only an unparsed value sets one.
        if (const std::optional<RipFormat> parsed = ParseRipFormat(format)) {
            settings.format = *parsed;
        } else {
            settings.note = "[Rip] Format=" + format +
                            " in PLAVONA.INI is not a format Plavona saves (flac or opus); the "
                            "disc is saved as FLAC.";
        }
    }
    settings.opusBitrate =
        std::clamp(Number(GetPrivateProfileString(kSection, "OpusBitrate", "", kIni))
                       .value_or(kDefaultOpusBitrate),
                   kOpusBitrateMin, kOpusBitrateMax);
    return settings;
}

bool WriteRipSettings(const RipSettings& settings) {
    // && stops at the first write that fails, leaving later keys as they were; ReadOffset,
    // AccurateRip, Retries and CoverArt are never written here.
    return WritePrivateProfileString(kSection, "Folder", settings.folder.string(), kIni) &&
           WritePrivateProfileString(kSection, "Format",
                                     settings.format == RipFormat::Opus ? "opus" : "flac", kIni) &&
           WritePrivateProfileString(kSection, "Level", std::to_string(settings.level), kIni) &&
           WritePrivateProfileString(kSection, "OpusBitrate", std::to_string(settings.opusBitrate),
                                     kIni);
}
