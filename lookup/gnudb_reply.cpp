/*
 * Reads the text answers of a freedb-protocol server into plain data. A body is first split into
 * lines, decoded as UTF-8 when all of it is valid UTF-8 and as Latin-1 otherwise.
 * ReadCddbQueryReply takes the status code of the first line and the matches, either from that
 * line or from the list after it. ReadCddbEntry gathers the DTITLE, DYEAR, DGENRE and TTITLE
 * values of a read answer, joining repeated keys. It then unescapes and cleans them into one
 * FoundRelease.
 */
#include "lookup/gnudb_reply.h"

#include <QRegularExpression>
#include <map>

#include "lookup/reply_text.h"
#include "platform/core/utf8.h"

namespace {

// Lines as the server sends them (CR LF or LF), decoded as UTF-8; an answer that is not valid
// UTF-8 is an older entry, written in Latin-1.
QStringList Lines(const QByteArray& body) {
    // One check over the whole body picks the decoding for every line, so a single bad byte makes
    // all of it Latin-1.
    const bool utf8 =
        IsValidUtf8(std::string_view(body.constData(), static_cast<size_t>(body.size())));
    QStringList lines = (utf8 ? QString::fromUtf8(body) : QString::fromLatin1(body)).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    return lines;
}

// The status code is the three leading digits, and only when the line ends there or a blank
// follows. "200 rock …" gives 200, while "2000" or "20" gives 0.
int Code(const QString& line) {
    if (line.size() < 3) {
        return 0;
    }
    bool ok = false;
    const int code = line.left(3).toInt(&ok);
    return ok && (line.size() == 3 || line[3] == u' ') ? code : 0;
}

std::optional<CddbMatch> Match(const QString& line) {
    // The category must be 1 to 20 lowercase letters and the id exactly 8 hex digits. The title
    // part is optional, so "rock 0a1b2c3d" alone still matches.
    static const QRegularExpression kMatch(
        QStringLiteral("^([a-z]{1,20}) ([0-9a-fA-F]{8})(?: (.*))?$"));
    const QRegularExpressionMatch m = kMatch.match(line);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return CddbMatch{m.captured(1), m.captured(2).toLower(), CleanReplyText(m.captured(3))};
}

// Turns \n and \t into a blank and \x into x, so "\\" gives one backslash. A lone backslash at the
// very end is kept as it is.
QString Unescape(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == u'n' ? QChar(u' ') : next == u't' ? QChar(u' ') : next;
        } else {
            text += value[i];
        }
    }
    return text;
}

}  // namespace

CddbQueryReply ReadCddbQueryReply(const QByteArray& body) {
    CddbQueryReply reply;
    const QStringList lines = Lines(body);
    if (lines.isEmpty()) {
        return reply;
    }
    reply.code = Code(lines[0]);
    if (reply.code == 200) {
        // mid(4) skips "200 ". If the rest is no valid match, the code becomes 0, so the caller
        // sees it as an unreadable answer.
        if (std::optional<CddbMatch> match = Match(lines[0].mid(4))) {
            reply.matches.push_back(*match);
        } else {
            reply.code = 0;
        }
    } else if (reply.code == 210 || reply.code == 211) {
        // The list ends at the "." line or at the end of the body. Lines that are no match are
        // skipped and do not count toward kMostCddbMatches.
        for (qsizetype i = 1; i < lines.size() && lines[i] != u"."; ++i) {
            if (reply.matches.size() >= kMostCddbMatches) {
                break;
            }
            if (std::optional<CddbMatch> match = Match(lines[i])) {
                reply.matches.push_back(*match);
            }
        }
    }
    return reply;
}

std::optional<FoundRelease> ReadCddbEntry(const QByteArray& body) {
    const QStringList lines = Lines(body);
    if (lines.isEmpty() || Code(lines[0]) != 210) {
        return std::nullopt;
    }
    // A value continued over several lines is joined first, cut where no field could show it.
    constexpr qsizetype kLongestJoined = 4 * kLongestReplyText;
    QString dtitle, dyear, dgenre;
    std::map<int, QString> songs;
    for (qsizetype i = 1; i < lines.size() && lines[i] != u"."; ++i) {
        const QString& line = lines[i];
        const qsizetype equals = line.indexOf(u'=');
        // Comment lines and lines without a key before '=' are ignored.
        if (line.startsWith(u'#') || equals <= 0) {
            continue;
        }
        const QString key = line.left(equals);
        // Each piece is cut to kLongestJoined before joining, so one huge line cannot grow the
        // string past the limit.
        const QString value = line.mid(equals + 1, kLongestJoined);
        QString* field = nullptr;
        if (key == u"DTITLE") {
            field = &dtitle;
        } else if (key == u"DYEAR") {
            field = &dyear;
        } else if (key == u"DGENRE") {
            field = &dgenre;
        } else if (key.startsWith(u"TTITLE")) {
            bool ok = false;
            const int index = key.mid(6).toInt(&ok);
            // Only TTITLE0 to TTITLE98 are taken. The size check allows at most two characters
            // after "TTITLE".
            if (ok && index >= 0 && index < 99 && key.size() <= 8) {
                field = &songs[index];
            }
        }
        // Appends only the room left under kLongestJoined. A field that is already full ignores
        // its further continuation lines.
        if (field != nullptr && field->size() < kLongestJoined) {
            *field += value.left(kLongestJoined - field->size());
        }
    }
    FoundRelease found;
    found.source = QStringLiteral("gnudb");
    const QString title = Unescape(dtitle);
    // Only the first " / " splits, so "A / B / C" gives artist "A" and title "B / C".
    const qsizetype slash = title.indexOf(QStringLiteral(" / "));
    if (slash >= 0) {
        found.artist = CleanReplyText(title.left(slash));
        found.title = CleanReplyText(title.mid(slash + 3));
    } else {
        // Without the separator the disc's artist and title are one.
        found.artist = found.title = CleanReplyText(title);
    }
    const QString year = CleanReplyText(Unescape(dyear), 4);
    // The year is kept only as exactly four characters with a positive value. "1999" is kept,
    // while "0000", "99" or an empty DYEAR leave it empty.
    if (year.size() == 4 && year.toInt() > 0) {
        found.year = year;
    }
    found.category = CleanReplyText(Unescape(dgenre));
    // The count is the highest song index plus one, and gaps become empty titles. TTITLE0 and
    // TTITLE2 give three songs, the middle one empty.
    const int count = songs.empty() ? 0 : songs.rbegin()->first + 1;
    for (int k = 0; k < count; ++k) {
        const auto it = songs.find(k);
        found.songs.append(it == songs.end() ? QString() : CleanReplyText(Unescape(it->second)));
    }
    found.trackCount = count;
    // An entry whose DTITLE cleans to nothing counts as no entry at all.
    if (found.artist.isEmpty() && found.title.isEmpty()) {
        return std::nullopt;
    }
    return found;
}
