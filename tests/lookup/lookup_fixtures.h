#pragma once
// Discs and replies the lookup tests share, written as MusicBrainz and gnudb send them.
#include <QByteArray>
#include <QString>

#include "lookup/lookup_disc.h"

// Three tracks of 20, 20 and 10 seconds, as the virtual drive's "0:20.00,0:20.00,0:10.00".
inline LookupDisc ThreeTrackDisc() {
    LookupDisc disc;
    disc.trackStarts = {150, 150 + 1500, 150 + 3000};
    disc.leadOut = 150 + 3750;
    disc.musicBrainzId = "Ab3dEfGhIjKlMnOpQrStUvWxYz0-";
    disc.freedbId = "1a00320f";
    return disc;
}

// A medium of MusicBrainz's JSON with `tracks` tracks named PREFIX 1.., each `ms` long, holding
// `discId` when given.
inline QByteArray Medium(int position, const char* prefix, int tracks, int ms,
                         const char* discId = nullptr) {
    QByteArray json = "{\"position\":" + QByteArray::number(position) +
                      ",\"format\":\"CD\",\"track-count\":" + QByteArray::number(tracks) +
                      ",\"discs\":[";
    if (discId != nullptr) {
        json += "{\"id\":\"" + QByteArray(discId) +
                "\",\"sectors\":3900,\"offset-count\":3,\"offsets\":[150,1650,3150]}";
    }
    json += "],\"tracks\":[";
    for (int k = 1; k <= tracks; ++k) {
        json +=
            (k > 1 ? "," : "") + QByteArray("{\"id\":\"t") + QByteArray::number(k) +
            "\",\"position\":" + QByteArray::number(k) + ",\"number\":\"" + QByteArray::number(k) +
            "\",\"title\":\"" + prefix + " " + QByteArray::number(k) +
            "\",\"length\":" + QByteArray::number(ms) +
            ",\"recording\":{\"id\":\"r\",\"title\":\"rec\",\"length\":" + QByteArray::number(ms) +
            "}}";
    }
    return json + "]}";
}

inline QByteArray Release(const char* title, const char* date, const char* country,
                          const QByteArray& media, const QByteArray& genres = "[]") {
    return "{\"id\":\"0c0e7a51-1111-4b0e-9c5a-000000000001\",\"title\":\"" + QByteArray(title) +
           "\",\"status\":\"Official\",\"date\":\"" + date + "\",\"country\":\"" + country +
           "\",\"artist-credit\":[{\"name\":\"Ella Fitzgerald\",\"joinphrase\":\" & \","
           "\"artist\":{\"id\":\"a1\",\"name\":\"Ella Fitzgerald\"}},{\"name\":\"Louis "
           "Armstrong\",\"joinphrase\":\"\",\"artist\":{\"id\":\"a2\",\"name\":\"Louis "
           "Armstrong\"}}],\"genres\":" +
           genres + ",\"media\":[" + media + "]}";
}

// The answer to a disc id MusicBrainz knows: the disc with the releases that hold it.
inline QByteArray DiscReply(const QByteArray& releases) {
    return "{\"id\":\"Ab3dEfGhIjKlMnOpQrStUvWxYz0-\",\"sectors\":3900,\"offset-count\":3,"
           "\"offsets\":[150,1650,3150],\"releases\":[" +
           releases + "]}";
}

// The answer to a fuzzy lookup by table of contents: a release list.
inline QByteArray ReleaseList(const QByteArray& releases, int count) {
    return "{\"release-offset\":0,\"release-count\":" + QByteArray::number(count) +
           ",\"releases\":[" + releases + "]}";
}

inline const QByteArray kNotFound =
    "{\"error\":\"Not Found\",\"help\":\"For usage, please see: "
    "https://musicbrainz.org/development/mmd\"}";

// A gnudb entry for a "cddb read".
inline QByteArray CddbEntry(const char* category, const char* id, const char* dtitle,
                            const char* genre) {
    return "210 " + QByteArray(category) + " " + id +
           " CD database entry follows (until terminating `.')\r\n"
           "# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#\t1650\r\n#\t3150\r\n#\r\n"
           "# Disc length: 52 seconds\r\n#\r\nDISCID=" +
           id + "\r\nDTITLE=" + dtitle + "\r\nDYEAR=1957\r\nDGENRE=" + genre +
           "\r\nTTITLE0=Cheek to Cheek\r\nTTITLE1=Stars Fell on Alabama\r\nTTITLE2=Moonlight "
           "in Vermont\r\nEXTD=\r\nEXTT0=\r\nEXTT1=\r\nEXTT2=\r\nPLAYORDER=\r\n.\r\n";
}
