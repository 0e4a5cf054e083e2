#include "library/import_text_fidelity.h"

#include <algorithm>

#include "library/library_import.h"

namespace {

// Settles one field: true when it had to be changed.
bool Settle(std::string& text) {
    if (StoredExactly(text)) {
        return false;
    }
    std::replace(text.begin(), text.end(), kUnstorableCharacter, '?');
    return true;
}

}  // namespace

bool StoredExactly(const std::string& text) {
    return text.find(kUnstorableCharacter) == std::string::npos;
}

void SettleUnstorableTexts(ImportedDisc& disc, std::vector<ImportProblem>& changed) {
    // The fixed layout of a disc in the text: identity, category, "artist,title",
    // "purchase note,cost", the song count, then one line per song.
    DiscRecord& record = disc.record;
    const int first = disc.lineNumber;
    auto note = [&changed](int line, const std::string& field) {
        changed.push_back({line, "the " + field +
                                     " could not be stored exactly: characters that could "
                                     "not be read (malformed in the text) became \"?\""});
    };
    if (Settle(record.category)) {
        note(first + 1, "category");
    }
    if (Settle(record.artist)) {
        note(first + 2, "artist");
    }
    if (Settle(record.title)) {
        note(first + 2, "title");
    }
    if (Settle(record.purchaseNote)) {
        note(first + 3, "purchase note");
    }
    for (int k = 0; k < std::min<int>(record.songCount, kMaxTracks); ++k) {
        if (Settle(record.songTable[static_cast<std::size_t>(k)].songTitle)) {
            note(first + 5 + k, "title of song " + std::to_string(k + 1));
        }
    }
}
