/*
 * Reads a MusicBrainz JSON answer into one FoundRelease for each release that yields some text.
 * ReadMusicBrainzReply parses the body and hands each release object to ReadRelease. ReadRelease
 * asks ChooseMedium which medium is this disc: a medium whose disc ids hold it wins at once,
 * otherwise the one of least Misfit. It then takes the title, artist credit, year, country,
 * category and track titles from the release and that medium. Every field is read through Text or
 * Array, so a value of the wrong type reads as empty.
 */
#include "lookup/musicbrainz_reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "lookup/musicbrainz_release_facts.h"
#include "lookup/reply_text.h"

namespace {

// A string is cleaned and cut to kLongestReplyText characters; a number, object, null or missing
// key gives an empty text.
QString Text(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? CleanReplyText(value.toString()) : QString();
}

// A missing key or a value of another type gives an empty array, so loops over it simply do
// nothing.
QJsonArray Array(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isArray() ? value.toArray() : QJsonArray();
}

// "Artist A & Artist B feat. C": each credited name followed by its join phrase.
QString ArtistCredit(const QJsonObject& release) {
    QString artist;
    for (const QJsonValue& credit : Array(release, QLatin1StringView("artist-credit"))) {
        if (!credit.isObject()) {
            continue;
        }
        const QJsonObject object = credit.toObject();
        // A blank or non-string credited name falls back to the artist's own name; when both are
        // missing only the join phrase is added.
        QString name = Text(object, QLatin1StringView("name"));
        if (name.isEmpty() && object.value(QLatin1StringView("artist")).isObject()) {
            name = Text(object.value(QLatin1StringView("artist")).toObject(),
                        QLatin1StringView("name"));
        }
        // The join phrase is not cleaned here, because cleaning trims it and " & " would lose its
        // blanks; the whole credit is cleaned once at the end.
        const QJsonValue join = object.value(QLatin1StringView("joinphrase"));
        artist += name;
        if (join.isString()) {
            // Kept with its blanks: " & " joins two names.
            artist += join.toString().left(kLongestReplyText);
        }
        // Stops reading a long credit list early; the final clean cuts to kLongestReplyText
        // characters anyway.
        if (artist.size() > 4 * kLongestReplyText) {
            break;
        }
    }
    return CleanReplyText(artist);
}

// The first entry that is an object with a non-blank name, in the array's own order; empty when
// there is none.
QString FirstName(const QJsonObject& release, QLatin1StringView key) {
    for (const QJsonValue& entry : Array(release, key)) {
        if (entry.isObject()) {
            const QString name = Text(entry.toObject(), QLatin1StringView("name"));
            if (!name.isEmpty()) {
                return name;
            }
        }
    }
    return {};
}

// Exact, case-sensitive comparison of the id text with the disc's MusicBrainz id.
bool HoldsDisc(const QJsonObject& medium, const std::string& discId) {
    for (const QJsonValue& disc : Array(medium, QLatin1StringView("discs"))) {
        if (disc.isObject()) {
            const QJsonValue id = disc.toObject().value(QLatin1StringView("id"));
            if (id.isString() && id.toString().toStdString() == discId) {
                return true;
            }
        }
    }
    return false;
}

// How far a medium is from the disc: each track more or fewer counts as ten minutes, then the
// difference of every track's length (a track without a length counts as a minute off).
double Misfit(const QJsonArray& tracks, const LookupDisc& disc) {
    // Tracks past kMostTracks are ignored, as ReadRelease also ignores them.
    const int count = static_cast<int>(std::min<qsizetype>(tracks.size(), kMostTracks));
    // For example, a 12-track medium against a 10-track disc starts at 2 × 600,000 = 1,200,000,
    // and then only the first 10 tracks are compared.
    double misfit = std::abs(count - disc.TrackCount()) * 600'000.0;
    for (int k = 0; k < std::min(count, disc.TrackCount()); ++k) {
        const QJsonValue track = tracks[k];
        const QJsonValue length =
            track.isObject() ? track.toObject().value(QLatin1StringView("length")) : QJsonValue();
        if (length.isDouble() && length.toDouble() >= 0) {
            // A track listed at 213,000 ms on a 210,000 ms disc track adds 3,000. The hour cap
            // keeps one absurd length from outweighing the track-count term.
            misfit += std::min(
                std::abs(length.toDouble() - static_cast<double>(disc.TrackMilliseconds(k))),
                3'600'000.0);
        } else {
            misfit += 60'000.0;
        }
    }
    return misfit;
}

// The medium that is this disc: the one whose disc ids hold it, else the best fit.
std::optional<QJsonObject> ChooseMedium(const QJsonArray& media, const LookupDisc& disc) {
    std::optional<QJsonObject> best;
    // Starting at the largest double means the first medium that is an object is always taken as
    // the best so far.
    double bestMisfit = std::numeric_limits<double>::max();
    const qsizetype count = std::min<qsizetype>(media.size(), kMostMedia);
    for (qsizetype i = 0; i < count; ++i) {
        if (!media[i].isObject()) {
            continue;
        }
        const QJsonObject medium = media[i].toObject();
        if (HoldsDisc(medium, disc.musicBrainzId)) {
            // A matching disc id wins even over an earlier medium with a smaller misfit.
            return medium;
        }
        const double misfit = Misfit(Array(medium, QLatin1StringView("tracks")), disc);
        // The strict comparison keeps the earlier medium on a tie. The result is empty only when
        // none of the first kMostMedia entries is an object.
        if (misfit < bestMisfit) {
            bestMisfit = misfit;
            best = medium;
        }
    }
    return best;
}

std::optional<FoundRelease> ReadRelease(const QJsonObject& release, const LookupDisc& disc) {
    const std::optional<QJsonObject> medium =
        ChooseMedium(Array(release, QLatin1StringView("media")), disc);
    if (!medium) {
        return std::nullopt;
    }
    FoundRelease found;
    found.source = QStringLiteral("MusicBrainz");
    found.title = Text(release, QLatin1StringView("title"));
    found.artist = ArtistCredit(release);
    const QString date = Text(release, QLatin1StringView("date"));
    if (date.size() >= 4 && date.left(4).toInt() > 0) {
        found.year = date.left(4);
    }
    // A country is cut to 8 characters.
    found.country = CleanReplyText(Text(release, QLatin1StringView("country")), 8);
    found.category = FirstName(release, QLatin1StringView("genres"));
    if (found.category.isEmpty()) {
        found.category = FirstName(release, QLatin1StringView("tags"));
    }
    const QJsonArray tracks = Array(*medium, QLatin1StringView("tracks"));
    // Each track gets an entry even when its title is blank, so songs[k] stays track k + 1 of the
    // medium.
    for (qsizetype k = 0; k < std::min<qsizetype>(tracks.size(), kMostTracks); ++k) {
        QString title;
        if (tracks[k].isObject()) {
            const QJsonObject track = tracks[k].toObject();
            title = Text(track, QLatin1StringView("title"));
            // A blank track title falls back to the title of its recording.
            if (title.isEmpty() && track.value(QLatin1StringView("recording")).isObject()) {
                title = Text(track.value(QLatin1StringView("recording")).toObject(),
                             QLatin1StringView("title"));
            }
        }
        found.songs.append(title);
    }
    found.trackCount = static_cast<int>(found.songs.size());
    found.facts = ReadReleaseFacts(release, *medium);
    // The facts' genre is overwritten with the category chosen from genres or tags, as
    // ReadReleaseFacts expects.
    found.facts.genre = found.category.toStdString();
    // A release that yields no text (values of the wrong types, or blank ones) says nothing about
    // the disc: not found, so that the next service is asked.
    const bool noSong = std::all_of(found.songs.begin(), found.songs.end(),
                                    [](const QString& song) { return song.isEmpty(); });
    if (found.title.isEmpty() && found.artist.isEmpty() && noSong) {
        return std::nullopt;
    }
    return found;
}

}  // namespace

// Not JSON or not an object: readable stays false. Readable with no releases means the answer was
// read but named nothing usable.
MusicBrainzReply ReadMusicBrainzReply(const QByteArray& body, const LookupDisc& disc) {
    MusicBrainzReply reply;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return reply;
    }
    reply.readable = true;
    const QJsonArray releases = Array(document.object(), QLatin1StringView("releases"));
    // The cap counts only releases kept, so releases skipped as unusable do not use up the 25.
    for (qsizetype i = 0; i < releases.size() && reply.releases.size() < kMostReleases; ++i) {
        if (releases[i].isObject()) {
            if (std::optional<FoundRelease> found = ReadRelease(releases[i].toObject(), disc)) {
                reply.releases.push_back(std::move(*found));
            }
        }
    }
    return reply;
}
