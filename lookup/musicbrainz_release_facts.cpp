/*
 * Turns a MusicBrainz release object and one of its media into ReleaseFacts. The small helpers
 * return an empty value when a key is missing or has the wrong JSON type. Texts are cleaned and
 * cut to kLongestFactText, and ids are kept only when shaped like an MBID. ReadCredit builds the
 * written artist line, plus parallel lists of names and ids, from an artist-credit array. The
 * release's credit is the last fallback for each track's artists, after the track's own credit and
 * then its recording's.
 */
#include "lookup/musicbrainz_release_facts.h"

#include <QJsonArray>
#include <algorithm>

#include "lookup/reply_text.h"

namespace {

QJsonObject Object(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isObject() ? value.toObject() : QJsonObject();
}

QJsonArray Array(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isArray() ? value.toArray() : QJsonArray();
}

std::string Clean(const QString& text) {
    return CleanReplyText(text, kLongestFactText).toStdString();
}

std::string Text(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isString() ? Clean(value.toString()) : std::string();
}

// An MBID is 36 characters of hex digits and dashes; anything else is not kept.
std::string Id(const QJsonObject& object) {
    const QJsonValue value = object.value(QLatin1StringView("id"));
    if (!value.isString()) {
        return {};
    }
    const QString id = value.toString();
    if (id.size() != 36) {
        return {};
    }
    // An id with any character other than a hex digit or dash is dropped whole. A kept id is
    // stored in lowercase.
    for (const QChar c : id) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u'-')) {
            return {};
        }
    }
    return id.toLower().toStdString();
}

// Only ASCII letters are lowered. Bytes of 0x80 and up are left as they are, so multibyte UTF-8
// text stays intact.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c < 0x80 ? char(std::tolower(c)) : char(c); });
    return text;
}

struct Credit {
    std::string written;  // names with their join phrases
    std::vector<std::string> names, ids;
};

Credit ReadCredit(const QJsonObject& owner) {
    Credit credit;
    QString written;
    for (const QJsonValue& entry : Array(owner, QLatin1StringView("artist-credit"))) {
        // Entries past kMostCredited are skipped, and they are left out of the written line as
        // well.
        if (!entry.isObject() || int(credit.names.size()) >= kMostCredited) {
            continue;
        }
        const QJsonObject object = entry.toObject();
        const QJsonObject artist = Object(object, QLatin1StringView("artist"));
        // The written line uses the name as credited, falling back to the artist's own name. The
        // names list prefers the artist's own name.
        QString name = object.value(QLatin1StringView("name")).toString();
        if (name.isEmpty()) {
            name = artist.value(QLatin1StringView("name")).toString();
        }
        // Each name is followed by its join phrase: "A" + " & " and then "B" + "" give "A & B".
        // Each piece is cut before the whole line is cleaned once.
        written += name.left(kLongestFactText) +
                   object.value(QLatin1StringView("joinphrase")).toString().left(kLongestFactText);
        const std::string artistName = Clean(artist.value(QLatin1StringView("name")).toString());
        credit.names.push_back(artistName.empty() ? Clean(name) : artistName);
        // An invalid id is pushed as an empty string, so ids[k] still belongs to names[k].
        credit.ids.push_back(Id(artist));
    }
    credit.written = Clean(written);
    return credit;
}

// "1999-05-10", "1999-05" or "1999"; anything else is no date.
std::string Date(const QJsonObject& object, QLatin1StringView key) {
    const std::string date = Text(object, key);
    // Only the length (4, 7 or 10) and the characters are checked, not where the dashes stand.
    const bool shaped = (date.size() == 4 || date.size() == 7 || date.size() == 10) &&
                        std::all_of(date.begin(), date.end(),
                                    [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
    return shaped ? date : std::string();
}

}  // namespace

ReleaseFacts ReadReleaseFacts(const QJsonObject& release, const QJsonObject& medium) {
    ReleaseFacts facts;
    facts.releaseId = Id(release);
    facts.title = Text(release, QLatin1StringView("title"));
    const Credit credit = ReadCredit(release);
    facts.artist = credit.written;
    facts.artistIds = credit.ids;
    facts.date = Date(release, QLatin1StringView("date"));
    facts.country = Text(release, QLatin1StringView("country"));
    facts.status = Lower(Text(release, QLatin1StringView("status")));
    facts.barcode = Text(release, QLatin1StringView("barcode"));
    // The first label-info entry with a label name or a catalog number wins. Earlier empty entries
    // are simply overwritten.
    for (const QJsonValue& info : Array(release, QLatin1StringView("label-info"))) {
        if (!info.isObject()) {
            continue;
        }
        const QJsonObject object = info.toObject();
        facts.label = Text(Object(object, QLatin1StringView("label")), QLatin1StringView("name"));
        facts.catalogNumber = Text(object, QLatin1StringView("catalog-number"));
        if (!facts.label.empty() || !facts.catalogNumber.empty()) {
            break;
        }
    }
    const QJsonObject group = Object(release, QLatin1StringView("release-group"));
    facts.releaseGroupId = Id(group);
    facts.originalDate = Date(group, QLatin1StringView("first-release-date"));
    // The primary type comes first, and secondary types are added while there are fewer than eight
    // in all.
    if (const std::string primary = Lower(Text(group, QLatin1StringView("primary-type")));
        !primary.empty()) {
        facts.types.push_back(primary);
    }
    for (const QJsonValue& type : Array(group, QLatin1StringView("secondary-types"))) {
        if (type.isString() && facts.types.size() < 8) {
            facts.types.push_back(Lower(Clean(type.toString())));
        }
    }

    const QJsonValue position = medium.value(QLatin1StringView("position"));
    // The position must be a JSON number from 1 to 999, or discNumber keeps its default.
    if (position.isDouble() && position.toDouble() >= 1 && position.toDouble() <= 999) {
        facts.discNumber = position.toInt();
    }
    const qsizetype media = Array(release, QLatin1StringView("media")).size();
    // The total counts the entries of the media array, held to at most 999.
    facts.discTotal = static_cast<int>(std::min<qsizetype>(media, 999));
    facts.media = Text(medium, QLatin1StringView("format"));
    const QJsonArray tracks = Array(medium, QLatin1StringView("tracks"));
    for (qsizetype k = 0; k < std::min<qsizetype>(tracks.size(), 99); ++k) {
        ReleaseTrackFacts track;
        // An entry that is not an object still gives an empty track, so tracks[k] keeps matching
        // the k-th track of the medium.
        const QJsonObject object = tracks[k].isObject() ? tracks[k].toObject() : QJsonObject();
        const QJsonObject recording = Object(object, QLatin1StringView("recording"));
        track.trackId = Id(object);
        track.recordingId = Id(recording);
        track.title = Text(object, QLatin1StringView("title"));
        if (track.title.empty()) {
            track.title = Text(recording, QLatin1StringView("title"));
        }
        // The track's own credit is used first, then the recording's, then the release's.
        Credit artists = ReadCredit(object);
        if (artists.names.empty()) {
            artists = ReadCredit(recording);
        }
        if (artists.names.empty()) {
            artists = credit;
        }
        track.artist = artists.written;
        track.artists = artists.names;
        track.artistIds = artists.ids;
        for (const QJsonValue& isrc : Array(recording, QLatin1StringView("isrcs"))) {
            const std::string text = isrc.isString() ? Clean(isrc.toString()) : std::string();
            // Only ISRCs of exactly 12 characters are kept, at most kMostIsrcs per track.
            if (text.size() == 12 && int(track.isrcs.size()) < kMostIsrcs) {
                track.isrcs.push_back(text);
            }
        }
        facts.tracks.push_back(std::move(track));
    }
    return facts;
}
