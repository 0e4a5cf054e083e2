#pragma once
// Answers of a freedb-protocol server (gnudb) over HTTP, protocol level 6 (texts in UTF-8; an
// answer that is not valid UTF-8 is read as Latin-1, as older entries were written).
//
// cddb query: one line with the code first, then for 210/211 a list ended by a line ".":
//   200 CATEGORY DISCID Artist / Title            one exact match
//   210 Found exact matches, list follows ...     several exact matches
//   211 Found inexact matches, list follows ...   several close matches
//   CATEGORY DISCID Artist / Title
//   .
//   202 No match found                            (and 403, 409 and the like: errors)
//
// cddb read: "210 CATEGORY DISCID CD database entry follows" and the entry, ended by ".":
//   DTITLE=Artist / Title       a key may come on several lines, continuing its value
//   DYEAR=1999
//   DGENRE=Jazz
//   TTITLE0=First song          song k is TTITLE(k - 1)
// Values escape a line break as \n, a tab as \t and a backslash as \\.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "lookup/found_release.h"

struct CddbMatch {
    QString category;  // lowercase letters only: it goes into the next request
    QString discId;    // 8 hex digits
    QString title;     // "Artist / Title", cleaned
};

struct CddbQueryReply {
    int code = 0;  // 0: no status line could be read
    std::vector<CddbMatch> matches;
};

// The most matches taken from one answer; the rest are left unread.
constexpr int kMostCddbMatches = 10;

CddbQueryReply ReadCddbQueryReply(const QByteArray& body);
// The entry of a "210" read answer; nothing for any other code or an entry without a title.
std::optional<FoundRelease> ReadCddbEntry(const QByteArray& body);
