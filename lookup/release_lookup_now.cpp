/*
 * Blocks until one lookup finishes. It builds a LookupDisc from the table of contents, starts a
 * DiscLookup and runs a local event loop until the done callback quits it. The first release found
 * is then made into ReleaseFacts together with a note for the log.
 */
#include "lookup/release_lookup_now.h"

#include <QEventLoop>

#include "disc/disc_ids.h"
#include "lookup/disc_lookup.h"

ReleaseLookupNow LookUpReleaseNow(const DiscToc& toc, const LookupSettings& settings,
                                  LookupClock& clock) {
    ReleaseLookupNow result;
    const std::optional<DiscIds> ids = ComputeDiscIds(toc);
    // Without disc ids or tracks there is nothing to ask for.
    if (!ids || toc.tracks.empty()) {
        result.note = "The disc was not looked up: its table of contents has no disc id.";
        return result;
    }
    LookupDisc disc;
    disc.firstTrack = toc.tracks.front().number;
    for (const TocTrack& track : toc.tracks) {
        disc.trackStarts.push_back(track.start);
    }
    disc.leadOut = toc.leadOut;
    disc.musicBrainzId = ids->musicBrainz;
    disc.freedbId = ids->freedb;

    // The settings are captured by reference; lookup only lives for the length of this call.
    DiscLookup lookup([&settings] { return settings; }, clock);
    QEventLoop loop;
    std::optional<LookupOutcome> outcome;
    QString why;
    // The callback stores the answer and ends the loop that the code below waits on.
    const bool started = lookup.Start(
        disc,
        [&](const LookupOutcome& answer) {
            outcome = answer;
            loop.quit();
        },
        &why);
    if (!started) {
        result.note = "The disc was not looked up: " + why.toStdString();
        return result;
    }
    // If done was already called during Start, its quit came before exec and would be lost, so the
    // loop runs only when no answer is in yet.
    if (!outcome) {
        loop.exec();
    }
    if (outcome->kind == LookupOutcome::Kind::Failed) {
        result.note = "The online lookup failed: " + outcome->reason.toStdString();
    } else if (outcome->releases.empty()) {
        result.note = "The disc was not found online.";
    } else {
        const FoundRelease& release = outcome->releases.front();
        result.facts = release.facts;
        if (result.facts->Empty() || release.source != QStringLiteral("MusicBrainz")) {
            // gnudb knows texts but no ids: they still name the files.
            result.facts->artist = release.artist.toStdString();
            result.facts->title = release.title.toStdString();
            result.facts->genre = release.category.toStdString();
            // Any tracks from the facts are replaced by one entry per song that carries only its
            // title.
            result.facts->tracks.clear();
            for (const QString& song : release.songs) {
                result.facts->tracks.push_back({});
                result.facts->tracks.back().title = song.toStdString();
            }
        }
        result.note = "Found on " + release.source.toStdString() + ": " +
                      release.artist.toStdString() + " / " + release.title.toStdString();
        // Tells the log that other releases were passed over.
        if (outcome->releases.size() > 1) {
            result.note +=
                " (the first of " + std::to_string(outcome->releases.size()) + " releases)";
        }
        result.note += ".";
    }
    return result;
}
