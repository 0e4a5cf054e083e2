#pragma once
// SHA-1 (FIPS 180-4), which the MusicBrainz disc id is made of. Only for that: it is no longer
// fit to protect anything.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

using Sha1Digest = std::array<uint8_t, 20>;

Sha1Digest Sha1(std::string_view bytes);
