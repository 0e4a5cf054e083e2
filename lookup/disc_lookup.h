#pragma once
// The online lookup: MusicBrainz and gnudb asked in the order of the settings until one finds
// the disc, each request bounded in size, and the whole answered within a time limit or dropped.
// Each service has its own share of that time (what is left, divided among the services still to
// ask), so that a slow one cannot starve the next; a failure names every service that failed.
// No redirect to another host is followed (http_fetch.h).
//
// MusicBrainz: GET /ws/2/discid/ID?inc=artist-credits+labels+recordings+release-groups+isrcs+
// genres&cdstubs=no&fmt=json (the ids, label and ISRCs a rip tags its files with); on 404 (or no
// release) the same with toc=FIRST+COUNT+LEADOUT+OFFSETS for a fuzzy match. At most
// one request a second, whatever lookup it belongs to; a 503 is tried once more after the time
// its Retry-After asks.
// gnudb: GET /~cddb/cddb.cgi?cmd=cddb+query+ID+COUNT+OFFSETS+SECONDS&hello=...&proto=6, then
// cddb read of each match (up to kMostCddbReads); an entry for another number of tracks is not
// this disc. gnudb answers "500 Unknown developer email" to a program not registered with it:
// said once, in the lookup's outcome, and gnudb is skipped for the rest of the session (the life
// of this object).
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "lookup/gnudb_reply.h"
#include "lookup/http_fetch.h"
#include "lookup/lookup_clock.h"
#include "lookup/lookup_settings.h"
#include "lookup/online_lookup.h"

// A lookup answers within this or is dropped; the services share it.
constexpr qint64 kLookupLimitMs = 10'000;
// MusicBrainz answers 503 to a client that asks more often.
constexpr qint64 kMusicBrainzSpacingMs = 1'000;
// Replies larger than these are no disc's: a release list with a few hundred tracks is well under.
constexpr qint64 kMostMusicBrainzBytes = 2 * 1024 * 1024;
constexpr qint64 kMostGnudbBytes = 256 * 1024;
constexpr int kMostCddbReads = 5;

// The User-Agent every request carries: the program and its version, and the contact when the
// settings give one ("Plavona/1.0 ( jane@example.org )"). No address is made up.
QByteArray LookupUserAgent(const QString& contact);

// What gnudb's refusal of an unregistered program means and what to do, as the person reads it.
extern const char* const kGnudbRefusal;
// `base`'s path with `path` added: a mirror may live below its host's root.
QUrl Below(const QUrl& base, const QString& path);

class DiscLookup : public QObject, public OnlineLookup {
  public:
    using SettingsSource = std::function<LookupSettings()>;
    using Log = std::function<void(const QString&)>;
    // `settings` is asked at each Start, so that a change to PLAVONA.INI takes effect at once.
    DiscLookup(SettingsSource settings, LookupClock& clock, Log log = {});
    ~DiscLookup() override;

    bool Start(const LookupDisc& disc, Done done, QString* why) override;
    void Cancel() override;

  private:
    void NextService();
    void ServiceDue();
    void ServiceFailed(const QString& reason);
    void StopRequests();
    void Finish(LookupOutcome outcome);
    void Get(const QUrl& url, qint64 mostBytes, HttpFetch::Done done);
    void Note(const QString& line) const;
    // MusicBrainz.
    void SendMusicBrainz();
    void OnMusicBrainz(const HttpAnswer& answer);
    // gnudb.
    QUrl GnudbUrl(const QString& command) const;
    void OnGnudbQuery(const HttpAnswer& answer);
    void ReadNextGnudbMatch();
    void OnGnudbRead(const HttpAnswer& answer);
    bool GnudbRefused(const HttpAnswer& answer);

    SettingsSource settingsSource_;
    LookupClock& clock_;
    Log log_;
    QNetworkAccessManager network_;
    // The lookup under way.
    bool running_ = false;
    LookupDisc disc_;
    LookupSettings settings_;
    Done done_;
    size_t nextService_ = 0;
    QString serviceName_;
    QStringList failures_;
    qint64 endsAt_ = 0, shareMs_ = 0;
    int deadline_ = 0, waiting_ = 0;
    QPointer<HttpFetch> fetch_;
    bool byToc_ = false, retried_ = false;
    std::vector<CddbMatch> matches_;
    std::vector<FoundRelease> found_;
    int otherTrackCounts_ = 0;  // gnudb entries left out for their track count
    std::optional<qint64> lastMusicBrainzAt_;
    bool gnudbRefused_ = false;
};
