#pragma once
// The [Lookup] section of PLAVONA.INI: whether discs are looked up online, where, and in which
// order.
//
//   [Lookup]
//   Online=1                               0 turns every lookup off
//   MusicBrainz=https://musicbrainz.org    the server's root; a mirror or http://127.0.0.1:PORT
//   Gnudb=https://gnudb.gnudb.org
//   Order=musicbrainz,gnudb                the services asked, in turn, until one finds the disc
//   GnudbUser=anonymous                    the user part of gnudb's hello (letters, digits, . _ -)
//   Contact=                               an address MusicBrainz may write to about the requests;
//                                          the User-Agent names it only when it is set
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

enum class LookupService { MusicBrainz, Gnudb };

struct LookupSettings {
    bool online = true;
    QUrl musicBrainz{QStringLiteral("https://musicbrainz.org")};
    QUrl gnudb{QStringLiteral("https://gnudb.gnudb.org")};
    std::vector<LookupService> order{LookupService::MusicBrainz, LookupService::Gnudb};
    QString gnudbUser{QStringLiteral("anonymous")};
    QString contact;  // empty: none is given
};

// Read afresh from PLAVONA.INI. A server that is no http or https address is left out of the
// order (and named in `problems`), as is an unknown name in Order; an empty Order keeps the
// default.
LookupSettings ReadLookupSettings(QStringList* problems = nullptr);
// A server's root that can be asked: http or https with a host, and nothing after its path.
bool UsableLookupServer(const QUrl& url);
LookupSettings ParseLookupSettings(const QString& online, const QString& musicBrainz,
                                   const QString& gnudb, const QString& order,
                                   QStringList* problems = nullptr);
// GnudbUser and Contact into `settings`. Both go into every request, so a value that could change
// what a request says (a character outside the few a hello allows, a control character or a
// parenthesis in the contact) is left out and named in `problems`.
void ParseLookupIdentity(LookupSettings& settings, const QString& gnudbUser, const QString& contact,
                         QStringList* problems = nullptr);
