#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/disc_facts_text.h"
#include "library/disc_keys.h"
#include "library/import_disc_reader.h"
#include "library/import_input.h"
#include "library/import_read_ahead.h"
#include "library/library_export.h"
#include "library/record_texts.h"

namespace {

// One call the reading made: a disc (with all it carries) or a problem, in the order made.
struct Call {
    bool disc = false;
    ImportedDisc read;
    ImportProblem problem;
};

bool SameCall(const Call& a, const Call& b) {
    if (a.disc != b.disc) {
        return false;
    }
    if (!a.disc) {
        return a.problem.lineNumber == b.problem.lineNumber && a.problem.reason == b.problem.reason;
    }
    const auto sameProblems = [](const std::vector<ImportProblem>& x,
                                 const std::vector<ImportProblem>& y) {
        if (x.size() != y.size()) {
            return false;
        }
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (x[k].lineNumber != y[k].lineNumber || x[k].reason != y[k].reason) {
                return false;
            }
        }
        return true;
    };
    return a.read.lineNumber == b.read.lineNumber && a.read.identityKey == b.read.identityKey &&
           a.read.identities == b.read.identities && a.read.record == b.read.record &&
           sameProblems(a.read.changedTexts, b.read.changedTexts);
}

std::string Describe(const Call& call) {
    return call.disc ? "disc at line " + std::to_string(call.read.lineNumber) + " \"" +
                           ShownText(call.read.record, kArtistField) + "\""
                     : "problem at line " + std::to_string(call.problem.lineNumber) + ": " +
                           call.problem.reason;
}

struct Reading {
    std::vector<Call> calls;
    bool result = false;
};

using Reader = bool (*)(ImportInput&, const std::function<bool(ImportProblem)>&,
                        const std::function<bool(ImportedDisc&)>&);

// Reads `text` with `read`, stopping at the call numbered `stopAt` (its answer false), if any.
Reading ReadWith(Reader read, const std::string& text, std::size_t stopAt = SIZE_MAX) {
    Reading reading;
    const std::unique_ptr<ImportInput> input = ImportInput::FromBytes(text);
    reading.result = read(
        *input,
        [&](ImportProblem problem) {
            reading.calls.push_back(Call{false, {}, std::move(problem)});
            return reading.calls.size() != stopAt;
        },
        [&](ImportedDisc& disc) {
            reading.calls.push_back(Call{true, disc, {}});
            return reading.calls.size() != stopAt;
        });
    return reading;
}

void ExpectSameReading(const Reading& expected, const Reading& got) {
    EXPECT_EQ(got.result, expected.result);
    ASSERT_EQ(got.calls.size(), expected.calls.size());
    for (std::size_t k = 0; k < got.calls.size(); ++k) {
        ASSERT_TRUE(SameCall(got.calls[k], expected.calls[k]))
            << "call " << k << ": " << Describe(got.calls[k]) << " where one reader gives "
            << Describe(expected.calls[k]);
    }
}

// A disc whose texts are all in `script` (UTF-8 as read from a text), numbered `n`.
std::string DiscText(const std::string& script, int n) {
    DiscRecord record;
    record.category = "Rock";
    SetRecordText(record, kArtistField, script + " " + std::to_string(n));
    SetRecordText(record, kTitleField, script + " " + std::to_string(n % 7));
    record.purchaseNote = "Shop";
    record.cost = 9.5;
    record.songCount = static_cast<uint8_t>(1 + n % 4);
    for (int k = 0; k < record.songCount; ++k) {
        record.songTable[k].times = {
            static_cast<int16_t>(2 + 4 * k), static_cast<int16_t>(n % 60), 0, 3, 1, 0};
        SetRecordText(record, SongField(k + 1), script + " " + std::to_string(k + 1));
    }
    return ExportDiscText(MakeDiscIdentity(TrackTableOf(record), record.songCount, 2), record);
}

// Discs in many scripts, with damaged blocks among them: what the reader finds (no comma), what
// only the finishing finds (a control character the record refuses), characters that could not be
// read (stored as "?", named by line), and disc facts lines.
std::string MixedText(int discs) {
    const std::string scripts[] = {
        "Kino",        "Кино",         "Αθήνα",  "東京事変",         "ありがとう",   "القاهرة",
        "Café Tacuba", "Björk – Post", "🎸 Live", "ベスト・アルバム", "Кино & Björk", "Cafe\xCC\x81",
    };
    std::string text = "\xEF\xBB\xBF";  // so that a malformed sequence is a character not read
    for (int n = 0; n < discs; ++n) {
        const std::string& script = scripts[static_cast<std::size_t>(n) % std::size(scripts)];
        std::string disc = DiscText(script, n);
        switch (n % 37) {
            case 5:  // the reader's own fault
                disc.replace(disc.find('\n') + 1, 0, "no comma\r\n");
                break;
            case 11:  // a fault found once the texts are the record's
                disc.replace(disc.find("Shop"), 4, "Sh\x01op");
                break;
            case 17:  // a character that could not be read
                disc.replace(disc.find(script), 0, "\xC0\xAF");
                break;
            case 23: {  // facts for the disc after it
                DiscFacts facts;
                facts.releaseId = "release-" + std::to_string(n);
                facts.label = script;
                disc += DiscFactsLine(facts) + "\r\n\r\n";
                break;
            }
            case 29:  // facts that cannot be read
                disc += std::string(kDiscFactsLineStart) + " garbage\r\n\r\n";
                break;
            default:
                break;
        }
        text += disc;
    }
    return text;
}

// However many threads finish the discs, the import reads what the reading on one thread reads:
// the same discs, texts and Latin forms, the same problems named by the same lines, in the same
// order, over many batches.
TEST(ReadImportDiscsAhead, GivesWhatTheReadingOnOneThreadGives) {
    const std::string text = MixedText(2500);
    const Reading expected = ReadWith(ReadImportDiscs, text);
    ASSERT_GT(expected.calls.size(), 2000u);
    std::size_t problems = 0;
    std::size_t changed = 0;
    std::size_t withOriginals = 0;
    for (const Call& call : expected.calls) {
        problems += call.disc ? 0 : 1;
        changed += call.disc ? call.read.changedTexts.size() : 0;
        withOriginals += call.disc && HasCurrentOriginals(call.read.record) ? 1 : 0;
    }
    // The text holds each kind of case, so that the comparison covers them.
    EXPECT_GT(problems, 100u);
    EXPECT_GT(changed, 50u);
    EXPECT_GT(withOriginals, 1000u);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ExpectSameReading(expected, ReadWith(ReadImportDiscsAhead, text));
    }
}

// A stop at a disc or at a problem, early, at a batch's edge or late, ends the calls there.
TEST(ReadImportDiscsAhead, AStopEndsTheCallsWhereTheReadingOnOneThreadEndsThem) {
    const std::string text = MixedText(1200);
    const Reading whole = ReadWith(ReadImportDiscs, text);
    std::size_t firstProblem = 0;
    while (firstProblem < whole.calls.size() && whole.calls[firstProblem].disc) {
        ++firstProblem;
    }
    ASSERT_LT(firstProblem, whole.calls.size());
    for (const std::size_t stopAt : {std::size_t{1}, firstProblem + 1, std::size_t{256},
                                     std::size_t{257}, std::size_t{1000}, whole.calls.size()}) {
        SCOPED_TRACE(stopAt);
        const Reading expected = ReadWith(ReadImportDiscs, text, stopAt);
        ASSERT_EQ(expected.calls.size(), stopAt);
        ExpectSameReading(expected, ReadWith(ReadImportDiscsAhead, text, stopAt));
    }
}

TEST(ReadImportDiscsAhead, EmptyAndShortTextsAsOnOneThread) {
    for (const std::string& text :
         {std::string(), std::string("\r\n\r\n"), DiscText("Кино", 1),
          DiscText("Кино", 1) + "damaged\r\n", std::string(kDiscFactsLineStart) + " x\r\n"}) {
        ExpectSameReading(ReadWith(ReadImportDiscs, text), ReadWith(ReadImportDiscsAhead, text));
    }
}

}  // namespace
