/*
 * Reads the [Lookup] section into LookupSettings, starting from the defaults in the struct.
 * ParseLookupSettings changes a field only when its value is not empty, builds Order from known
 * names without repeats, and then drops from the order any service whose server address is
 * unusable. ParseLookupIdentity then checks GnudbUser and Contact. Each rejected value is noted in
 * `problems` when that list is given.
 */
#include "lookup/lookup_settings.h"

#include <QRegularExpression>
#include <algorithm>

#include "platform/core/ini_profile.h"

namespace {

const char* const kFile = "PLAVONA.INI";
const char* const kSection = "Lookup";

QString Read(const char* key) {
    return QString::fromStdString(GetPrivateProfileString(kSection, key, "", kFile)).trimmed();
}

}  // namespace

bool UsableLookupServer(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty() &&
           !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

LookupSettings ParseLookupSettings(const QString& online, const QString& musicBrainz,
                                   const QString& gnudb, const QString& order,
                                   QStringList* problems) {
    LookupSettings settings;
    const auto note = [problems](const QString& text) {
        if (problems != nullptr) {
            problems->append(text);
        }
    };
    if (!online.isEmpty()) {
        // Any value other than "0" turns lookups on, so "no" counts as on.
        settings.online = online != u"0";
    }
    if (!musicBrainz.isEmpty()) {
        // In StrictMode a malformed address becomes invalid and is then dropped by dropUnusable
        // below.
        settings.musicBrainz = QUrl(musicBrainz, QUrl::StrictMode);
    }
    if (!gnudb.isEmpty()) {
        settings.gnudb = QUrl(gnudb, QUrl::StrictMode);
    }
    if (!order.isEmpty()) {
        // The default order is replaced whenever Order is set. An Order naming only unknown
        // services leaves no service at all.
        settings.order.clear();
        for (const QString& name : order.split(u',', Qt::SkipEmptyParts)) {
            const QString service = name.trimmed().toLower();
            LookupService next;
            if (service == u"musicbrainz") {
                next = LookupService::MusicBrainz;
            } else if (service == u"gnudb") {
                next = LookupService::Gnudb;
            } else {
                note(QStringLiteral("[Lookup] Order names an unknown service: ") + name.trimmed());
                continue;
            }
            // A repeated name keeps its first place: "gnudb,musicbrainz,gnudb" gives Gnudb, then
            // MusicBrainz.
            if (std::find(settings.order.begin(), settings.order.end(), next) ==
                settings.order.end()) {
                settings.order.push_back(next);
            }
        }
    }
    // This runs for both servers, default ones included, and notes a bad address even for a
    // service that is not in the order.
    const auto dropUnusable = [&](LookupService service, const QUrl& url, const char* key) {
        if (!UsableLookupServer(url)) {
            note(QStringLiteral("[Lookup] %1 is no http or https address").arg(QLatin1String(key)));
            std::erase(settings.order, service);
        }
    };
    dropUnusable(LookupService::MusicBrainz, settings.musicBrainz, "MusicBrainz");
    dropUnusable(LookupService::Gnudb, settings.gnudb, "Gnudb");
    return settings;
}

void ParseLookupIdentity(LookupSettings& settings, const QString& gnudbUser, const QString& contact,
                         QStringList* problems) {
    const auto note = [problems](const QString& text) {
        if (problems != nullptr) {
            problems->append(text);
        }
    };
    // The longest user name or contact taken: far more than any address needs.
    constexpr qsizetype kLongest = 100;
    static const QRegularExpression kUser(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (!gnudbUser.isEmpty()) {
        // A rejected user name leaves the value already in settings.
        if (gnudbUser.size() <= kLongest && kUser.match(gnudbUser).hasMatch()) {
            settings.gnudbUser = gnudbUser;
        } else {
            note(
                QStringLiteral("[Lookup] GnudbUser may hold only letters, digits, '.', '_' and "
                               "'-'; anonymous is used"));
        }
    }
    if (!contact.isEmpty()) {
        const bool printable = std::all_of(contact.begin(), contact.end(), [](QChar c) {
            return c.unicode() > 0x20 && c.unicode() < 0x7F && c != u'(' && c != u')';
        });
        if (printable && contact.size() <= kLongest) {
            settings.contact = contact;
        } else {
            note(
                QStringLiteral("[Lookup] Contact is no address (an e-mail or web address "
                               "without blanks); none is given"));
        }
    }
}

LookupSettings ReadLookupSettings(QStringList* problems) {
    LookupSettings settings = ParseLookupSettings(Read("Online"), Read("MusicBrainz"),
                                                  Read("Gnudb"), Read("Order"), problems);
    ParseLookupIdentity(settings, Read("GnudbUser"), Read("Contact"), problems);
    return settings;
}
