/*
 * Turns a DiscFacts into one tab-separated "@facts" line and reads such a line back. The kNames
 * table drives both directions: each row ties a name to a single string member or to a per-track
 * vector member. Writing walks the rows in order, and reading looks each item's name up among
 * them. Values pass through a percent escape, so they can hold tabs and line breaks without
 * breaking the split on tabs.
 */
#include "library/disc_facts_text.h"

#include <charconv>
#include <vector>

namespace {

// Only the four characters that would clash with the line's framing or with the escape itself are
// rewritten, in upper-case hex; "a\tb%" becomes "a%09b%25".
std::string Escaped(std::string_view value) {
    std::string out;
    for (const char c : value) {
        switch (c) {
            case '%':
                out += "%25";
                break;
            case '\t':
                out += "%09";
                break;
            case '\r':
                out += "%0D";
                break;
            case '\n':
                out += "%0A";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Each "%" must be followed by two hex digits, taken as one byte, so "%41" gives "A"; lower-case
// hex is accepted too. A "%" with fewer than two characters after it, or with a pair like "%G1",
// fails the whole value.
bool Unescaped(std::string_view value, std::string& out) {
    out.clear();
    for (std::size_t k = 0; k < value.size(); ++k) {
        if (value[k] != '%') {
            out += value[k];
            continue;
        }
        unsigned code = 0;
        if (value.size() - k < 3) {
            return false;
        }
        const auto [end, error] =
            std::from_chars(value.data() + k + 1, value.data() + k + 3, code, 16);
        if (error != std::errc() || end != value.data() + k + 3) {
            return false;
        }
        out += static_cast<char>(code);
        // Together with the loop's increment, this moves k past both digits.
        k += 2;
    }
    return true;
}

// In every row exactly one of the two member pointers is set, and that tells writer and reader
// whether the name carries a ".N" track suffix.
struct Named {
    const char* name;
    std::string DiscFacts::*single;
    std::vector<std::string> DiscFacts::*perTrack;
};

constexpr Named kNames[] = {
    {"release", &DiscFacts::releaseId, nullptr},
    {"releaseGroup", &DiscFacts::releaseGroupId, nullptr},
    {"artist", &DiscFacts::artistId, nullptr},
    {"date", &DiscFacts::date, nullptr},
    {"label", &DiscFacts::label, nullptr},
    {"catalogue", &DiscFacts::catalogueNumber, nullptr},
    {"barcode", &DiscFacts::barcode, nullptr},
    {"track", nullptr, &DiscFacts::trackIds},
    {"recording", nullptr, &DiscFacts::recordingIds},
    {"isrc", nullptr, &DiscFacts::isrcs},
    {"ripSheet", &DiscFacts::ripSheet, nullptr},
    {"ripVerdict", &DiscFacts::ripVerdict, nullptr},
    {"text", nullptr, &DiscFacts::wholeTexts},  // text.N: field N - 1, the artist text.1
};

constexpr std::size_t kMostTracks = 99;

}  // namespace

// The start must end the line or be followed by a tab, so a line beginning "@factsX" is not taken
// for this form. The index read after starts_with is in range, because a line that is exactly the
// start was handled by the first test.
bool IsDiscFactsLine(std::string_view line) {
    return line == kDiscFactsLineStart ||
           (line.starts_with(kDiscFactsLineStart) && line[kDiscFactsLineStart.size()] == '\t');
}

std::string DiscFactsLine(const DiscFacts& facts) {
    std::string line(kDiscFactsLineStart);
    for (const Named& named : kNames) {
        if (named.single != nullptr) {
            const std::string& value = facts.*named.single;
            if (!value.empty()) {
                line += std::string("\t") + named.name + "=" + Escaped(value);
            }
            continue;
        }
        const std::vector<std::string>& values = facts.*named.perTrack;
        // Entry k is written as name.(k+1), so trackIds[0] becomes "track.1". Empty entries and
        // those past the 99th are left out, so gaps in a vector leave their numbers out.
        for (std::size_t k = 0; k < values.size() && k < kMostTracks; ++k) {
            if (!values[k].empty()) {
                line += std::string("\t") + named.name + "." + std::to_string(k + 1) + "=" +
                        Escaped(values[k]);
            }
        }
    }
    return line;
}

bool ParseDiscFactsLine(std::string_view line, DiscFacts& facts) {
    if (!IsDiscFactsLine(line)) {
        return false;
    }
    // Because facts are cleared first, anything the line does not name comes back empty; a false
    // return can leave facts partly filled.
    facts = DiscFacts{};
    std::size_t at = kDiscFactsLineStart.size();
    while (at < line.size()) {
        const std::size_t start = at + 1;  // past the tab
        const std::size_t end = std::min(line.find('\t', start), line.size());
        const std::string_view item = line.substr(start, end - start);
        at = end;
        // Only the first "=" splits name from value, so a value may hold "=". An item with no "=",
        // including the empty item between two adjacent tabs, fails the line.
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            return false;
        }
        const std::string_view name = item.substr(0, equals);
        std::string value;
        if (!Unescaped(item.substr(equals + 1), value)) {
            return false;
        }
        const std::size_t dot = name.find('.');
        // A name that matches no row is passed over, and a repeated name overwrites the earlier
        // value. A single name must match whole, so "release.1" matches nothing.
        for (const Named& named : kNames) {
            if (named.single != nullptr && name == named.name) {
                facts.*named.single = value;
            } else if (named.perTrack != nullptr && dot != std::string_view::npos &&
                       name.substr(0, dot) == named.name) {
                std::size_t track = 0;
                const std::string_view digits = name.substr(dot + 1);
                const auto [p, error] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), track);
                if (error != std::errc() || p != digits.data() + digits.size() || track == 0 ||
                    track > kMostTracks) {
                    return false;
                }
                auto& values = facts.*named.perTrack;
                // Growing the vector fills the skipped tracks with empty strings, which
                // DiscFactsLine leaves out again; "isrc.3" alone gives a vector of three.
                if (values.size() < track) {
                    values.resize(track);
                }
                values[track - 1] = value;
            }
        }
    }
    return true;
}
