// A disc's facts store entry as an import's finishing threads make it ahead of the write: the
// same entry, check and payload as the storing side would make, and the same originals taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/disc_facts_store.h"
#include "library/record_texts.h"
#include "library/text_companion.h"

namespace {

struct EntryCase {
    const char* name;
    DiscRecord record;
    std::vector<std::pair<int, std::string>> texts;  // the entry's, field and text
};

std::vector<EntryCase> Cases() {
    std::vector<EntryCase> cases;
    DiscRecord latin;
    SetRecordText(latin, kArtistField, "Kino");
    cases.push_back({"one-byte texts only", latin, {}});

    DiscRecord cyrillic;
    SetRecordText(cyrillic, kArtistField, "Кино");
    SetRecordText(cyrillic, kTitleField, "Группа крови");
    SetRecordText(cyrillic, SongField(50), "東京🎸");
    cases.push_back(
        {"originals", cyrillic, {{0, "Кино"}, {1, "Группа крови"}, {SongField(50), "東京🎸"}}});

    DiscRecord stale = cyrillic;
    stale.title = "Another title";  // set by code that knows nothing of originals
    cases.push_back({"a field changed since", stale, {{0, "Кино"}, {SongField(50), "東京🎸"}}});

    // Of two originals of one field, the first whose form the field holds counts, and only it.
    DiscRecord twice;
    twice.artist = "Kino";
    twice.originals.texts = {{0, "Лино", "Lino"}, {0, "Кино", "Kino"}, {0, "Кiно", "Kino"}};
    cases.push_back({"two of one field", twice, {{0, "Кино"}}});

    DiscRecord outOfRange;
    outOfRange.artist = "Kino";
    outOfRange.originals.texts = {{-1, "Кино", "Kino"}, {kRecordTextFields, "Кино", "Kino"}};
    cases.push_back({"fields out of range", outOfRange, {}});

    // A text longer than its field is kept whole while the field shows its start.
    DiscRecord whole;
    SetRecordText(whole, kTitleField, std::string(40, 'x') + " Группа крови");
    SetRecordText(whole, kArtistField, std::string(40, 'y'));
    cases.push_back({"whole texts", whole, {}});
    DiscRecord wholeStale = whole;
    wholeStale.artist = "Changed";
    cases.push_back({"a whole text whose field changed since", wholeStale, {}});

    DiscRecord factsOnly = latin;
    factsOnly.facts.releaseId = "b84ee12a-09ef-421b-82de-0441a926375b";
    factsOnly.facts.isrcs = {"", "SUA018800002"};
    cases.push_back({"facts without originals", factsOnly, {}});
    return cases;
}

TEST(DiscFactsEntry, MadeAheadIsTheEntryTheStoringSideWouldMake) {
    for (const EntryCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const PreparedDiscFacts prepared =
            PrepareDiscFacts(c.record, SerializeDiscRecord(c.record));
        const DiscFactsEntry made = MakeDiscFactsEntry(0, c.record);
        std::vector<std::pair<int, std::string>> texts;
        for (const OriginalText& text : made.texts) {
            texts.emplace_back(text.field, text.text);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(prepared.empty, made.Empty());
        if (made.Empty()) {
            EXPECT_TRUE(prepared.payload.empty());
            continue;
        }
        EXPECT_EQ(prepared.recordCheck, RecordCheck(c.record));
        EXPECT_EQ(prepared.recordCheck, made.recordCheck);
        EXPECT_EQ(prepared.payload, EncodeDiscFacts(made));
        DiscFactsEntry decoded;
        ASSERT_TRUE(DecodeDiscFacts(prepared.payload, decoded));
        EXPECT_EQ(decoded.texts, made.texts);
        EXPECT_EQ(decoded.facts, made.facts);
    }
}

}  // namespace
