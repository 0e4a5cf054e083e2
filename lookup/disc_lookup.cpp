/*
 * Runs one online lookup at a time through the services in the settings' order. Start resets the
 * state and calls NextService, which gives the next service its share of the time left, arms it as
 * deadline_ and sends the first request through Get. Each answer handler then finishes with
 * releases, moves on with NextService, or records a failure with ServiceFailed, which also moves
 * on. Cancel clears running_ and the callback and stops timers and requests; Get's wrapper drops
 * any answer that arrives later. The MusicBrainz spacing and the gnudb refusal outlast a single
 * lookup.
 */
#include "lookup/disc_lookup.h"

#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "lookup/musicbrainz_reply.h"

#ifndef PLAVONA_VERSION
// The version goes into the User-Agent and into gnudb's greeting.
#define PLAVONA_VERSION "1.0"
#endif

// `base`'s path with `path` added: a mirror may live below its host's root.
QUrl Below(const QUrl& base, const QString& path) {
    // Trailing slashes are stripped so there is no double slash: a base path of /mirror/ plus
    // /ws/2/discid/X gives /mirror/ws/2/discid/X.
    QUrl url = base;
    QString root = base.path();
    while (root.endsWith(u'/')) {
        root.chop(1);
    }
    url.setPath(root + path);
    return url;
}

namespace {

// Frame offsets joined by '+', as both services take them: {150, 15000} gives 150+15000.
QString Joined(const std::vector<DiscFrame>& frames) {
    QStringList parts;
    for (DiscFrame frame : frames) {
        parts.append(QString::number(frame));
    }
    return parts.join(u'+');
}

}  // namespace

const char* const kGnudbRefusal =
    "gnudb refuses this copy of Plavona (\"500 Unknown developer email\"): it answers only "
    "programs registered with it. gnudb is skipped until Plavona starts again; a release of "
    "Plavona registered with gnudb asks it, and Order=musicbrainz in the [Lookup] section of "
    "PLAVONA.INI stops asking it";

QByteArray LookupUserAgent(const QString& contact) {
    QByteArray agent = QByteArray("Plavona/") + PLAVONA_VERSION;
    if (!contact.isEmpty()) {
        // toLatin1 turns any character outside Latin-1 into '?', because a header value is bytes.
        agent += " ( " + contact.toLatin1() + " )";
    }
    return agent;
}

DiscLookup::DiscLookup(SettingsSource settings, LookupClock& clock, Log log)
    : settingsSource_(std::move(settings)), clock_(clock), log_(std::move(log)) {
    // Each redirect is looked at by HttpFetch: one to another host is not followed.
    network_.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

DiscLookup::~DiscLookup() {
    // Cancel stops the timers and drops the callback without calling it, so no scheduled call into
    // this object remains.
    Cancel();
}

void DiscLookup::Note(const QString& line) const {
    // Notes go to the log callback when one was given, and otherwise to standard error.
    if (log_) {
        log_(line);
    } else {
        std::fprintf(stderr, "plavona: lookup: %s\n", line.toUtf8().constData());
    }
}

bool DiscLookup::Start(const LookupDisc& disc, Done done, QString* why) {
    // A new lookup replaces any lookup still running; that lookup's callback is dropped without
    // being called.
    Cancel();
    settings_ = settingsSource_ ? settingsSource_() : LookupSettings{};
    // gnudbSet is read before a refused gnudb is removed. That lets the reasons below tell "only
    // gnudb was set, and it refused" apart from "nothing was set".
    const bool gnudbSet = std::find(settings_.order.begin(), settings_.order.end(),
                                    LookupService::Gnudb) != settings_.order.end();
    if (gnudbRefused_) {
        std::erase(settings_.order, LookupService::Gnudb);
    }
    QString off;
    // The checks run in this order and only the first reason is given. A false return leaves done
    // uncalled and nothing running.
    if (!settings_.online) {
        off = QStringLiteral("online lookups are turned off");
    } else if (settings_.order.empty() && gnudbSet && gnudbRefused_) {
        off = QStringLiteral(
            "gnudb refused this copy of Plavona and is skipped until Plavona "
            "starts again");
    } else if (settings_.order.empty()) {
        off = QStringLiteral("no online service is set");
    } else if (disc.TrackCount() == 0) {
        off = QStringLiteral("the disc has no tracks");
    }
    if (!off.isEmpty()) {
        if (why != nullptr) {
            *why = off;
        }
        return false;
    }
    running_ = true;
    disc_ = disc;
    done_ = std::move(done);
    nextService_ = 0;
    failures_.clear();
    found_.clear();
    // One absolute end for the whole lookup; NextService cuts each service's share from it.
    endsAt_ = clock_.NowMs() + kLookupLimitMs;
    NextService();
    return true;
}

void DiscLookup::StopRequests() {
    if (waiting_ != 0) {
        clock_.Cancel(waiting_);
        waiting_ = 0;
    }
    if (fetch_) {
        fetch_->Abort();
        fetch_->deleteLater();
        fetch_ = nullptr;
    }
}

void DiscLookup::Cancel() {
    running_ = false;
    done_ = nullptr;
    if (deadline_ != 0) {
        clock_.Cancel(deadline_);
        deadline_ = 0;
    }
    StopRequests();
}

void DiscLookup::Finish(LookupOutcome outcome) {
    if (outcome.kind == LookupOutcome::Kind::Found) {
        // Found after all: what failed on the way is not in the outcome, so it is noted here.
        for (const QString& failure : failures_) {
            Note(failure);
        }
    }
    Done done = std::move(done_);
    Cancel();
    if (done) {
        done(outcome);
    }
}

void DiscLookup::NextService() {
    // The previous service's deadline and request are stopped, so nothing from that service can
    // arrive after the switch.
    if (deadline_ != 0) {
        clock_.Cancel(deadline_);
        deadline_ = 0;
    }
    StopRequests();
    // Once every service has been tried: if any failed, the outcome is Failed and its reason joins
    // them all, as "MusicBrainz: ...; gnudb answered HTTP 500". If each one only said it did not
    // know the disc, the outcome stays as constructed.
    if (nextService_ >= settings_.order.size()) {
        LookupOutcome outcome;
        if (!failures_.isEmpty()) {
            outcome.kind = LookupOutcome::Kind::Failed;
            outcome.reason = failures_.join(QStringLiteral("; "));
        }
        Finish(std::move(outcome));
        return;
    }
    // What is left of the lookup's time, shared among the services still to ask.
    const qint64 servicesLeft = static_cast<qint64>(settings_.order.size() - nextService_);
    // With 10000 ms left and two services to ask, the first gets 5000. If it fails after 2000 ms,
    // the second gets the 8000 left. An end already passed gives a share of 0.
    shareMs_ = std::max<qint64>(endsAt_ - clock_.NowMs(), 0) / servicesLeft;
    const LookupService service = settings_.order[nextService_++];
    serviceName_ = service == LookupService::MusicBrainz ? QStringLiteral("MusicBrainz")
                                                         : QStringLiteral("gnudb");
    deadline_ = clock_.Schedule(shareMs_, [this] {
        deadline_ = 0;
        ServiceDue();
    });
    // Per-service state is reset: MusicBrainz starts with the id-only query and one retry allowed,
    // and gnudb starts with no matches.
    byToc_ = retried_ = false;
    matches_.clear();
    otherTrackCounts_ = 0;
    if (service == LookupService::MusicBrainz) {
        SendMusicBrainz();
    } else {
        // The cddb query takes the freedb id, the track count, each track's start frame, and the
        // lead-out divided by kFramesPerSecond, truncated to whole seconds.
        const QStringList query = {QStringLiteral("cddb"),
                                   QStringLiteral("query"),
                                   QString::fromStdString(disc_.freedbId),
                                   QString::number(disc_.TrackCount()),
                                   Joined(disc_.trackStarts),
                                   QString::number(disc_.leadOut / kFramesPerSecond)};
        Get(GnudbUrl(query.join(u'+')), kMostGnudbBytes,
            [this](const HttpAnswer& answer) { OnGnudbQuery(answer); });
    }
}

void DiscLookup::ServiceDue() {
    // gnudb entries already read still count: they are this disc's.
    if (!found_.empty()) {
        LookupOutcome outcome;
        outcome.kind = LookupOutcome::Kind::Found;
        outcome.releases = std::move(found_);
        Finish(std::move(outcome));
        return;
    }
    // The share is written in seconds: 5000 ms gives 5.
    ServiceFailed(QStringLiteral("%1: no answer within %2 seconds")
                      .arg(serviceName_)
                      .arg(static_cast<double>(shareMs_) / 1000.0));
}

void DiscLookup::ServiceFailed(const QString& reason) {
    // Told by the outcome, which names every service that failed.
    failures_.append(reason);
    NextService();
}

void DiscLookup::Get(const QUrl& url, qint64 mostBytes, HttpFetch::Done done) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, LookupUserAgent(settings_.contact));
    request.setRawHeader("Accept", "application/json, text/plain");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // At most 3 redirects; under UserVerifiedRedirectPolicy, HttpFetch checks each one before it
    // is followed.
    request.setMaximumRedirectsAllowed(3);
    // Any earlier request is aborted and deleted later, since this can run inside that request's
    // own callback.
    if (fetch_) {
        fetch_->Abort();
        fetch_->deleteLater();
    }
    // The wrapper clears fetch_ before the handler runs, so a handler that calls Get or
    // StopRequests does not abort the request that just answered. An answer that arrives after
    // Cancel is dropped by the running_ check.
    fetch_ = new HttpFetch(network_, request, mostBytes,
                           [this, done = std::move(done)](const HttpAnswer& answer) {
                               if (fetch_) {
                                   fetch_->deleteLater();
                                   fetch_ = nullptr;
                               }
                               if (running_) {
                                   done(answer);
                               }
                           });
    fetch_->setParent(this);
}

void DiscLookup::SendMusicBrainz() {
    const qint64 now = clock_.NowMs();
    // lastMusicBrainzAt_ is never reset, so the spacing holds across lookups and retries. A
    // request 300 ms after the last one waits 700 ms on waiting_, which StopRequests can cancel.
    if (lastMusicBrainzAt_ && now < *lastMusicBrainzAt_ + kMusicBrainzSpacingMs) {
        waiting_ = clock_.Schedule(*lastMusicBrainzAt_ + kMusicBrainzSpacingMs - now, [this] {
            waiting_ = 0;
            SendMusicBrainz();
        });
        return;
    }
    lastMusicBrainzAt_ = now;
    QString query = QStringLiteral(
        "inc=artist-credits+labels+recordings+release-groups+isrcs+genres&cdstubs=no&fmt=json");
    if (byToc_) {
        // The toc form asks for a fuzzy match: first track, last track, lead-out and each track's
        // start frame. Tracks 1 to 12 give toc=1+12+LEADOUT+OFFSETS.
        query += QStringLiteral("&toc=%1+%2+%3+%4")
                     .arg(disc_.firstTrack)
                     .arg(disc_.firstTrack + disc_.TrackCount() - 1)
                     .arg(disc_.leadOut)
                     .arg(Joined(disc_.trackStarts));
    }
    QUrl url = Below(settings_.musicBrainz,
                     QStringLiteral("/ws/2/discid/") + QString::fromStdString(disc_.musicBrainzId));
    url.setQuery(query);
    Get(url, kMostMusicBrainzBytes, [this](const HttpAnswer& answer) { OnMusicBrainz(answer); });
}

void DiscLookup::OnMusicBrainz(const HttpAnswer& answer) {
    if (answer.status == 0) {
        ServiceFailed(QStringLiteral("MusicBrainz: ") + answer.error);
        return;
    }
    // A 503 gets one more try for each query form, since retried_ is reset on the switch to toc. A
    // 503 marked kRetryTooLate, or a second 503, ends the service below as an HTTP failure.
    if (answer.status == 503 && !retried_ && answer.retryAfterMs != kRetryTooLate) {
        // Without a Retry-After, the second its rate allows.
        const qint64 wait =
            answer.retryAfterMs == kNoRetryAfter ? kMusicBrainzSpacingMs : answer.retryAfterMs;
        retried_ = true;
        Note(QStringLiteral("MusicBrainz is busy; asking again in %1 ms").arg(wait));
        waiting_ = clock_.Schedule(wait, [this] {
            waiting_ = 0;
            SendMusicBrainz();
        });
        return;
    }
    // A 404 leaves the reply as constructed and is then handled like a 200 without releases.
    const bool notFound = answer.status == 404;
    MusicBrainzReply reply;
    if (answer.status == 200) {
        reply = ReadMusicBrainzReply(answer.body, disc_);
        if (!reply.readable) {
            ServiceFailed(QStringLiteral("MusicBrainz sent a reply that could not be read"));
            return;
        }
    } else if (!notFound) {
        ServiceFailed(QStringLiteral("MusicBrainz answered HTTP %1").arg(answer.status));
        return;
    }
    if (!reply.releases.empty()) {
        LookupOutcome outcome;
        outcome.kind = LookupOutcome::Kind::Found;
        outcome.releases = std::move(reply.releases);
        Finish(std::move(outcome));
        return;
    }
    // Only the id-only query falls back to the toc form. A toc query that finds nothing is a note,
    // not a failure, and the lookup moves to the next service.
    if (!byToc_) {
        byToc_ = true;
        retried_ = false;
        SendMusicBrainz();
        return;
    }
    Note(QStringLiteral("MusicBrainz does not know the disc"));
    NextService();
}

QUrl DiscLookup::GnudbUrl(const QString& command) const {
    // A base path of /gnudb gives
    // /gnudb/~cddb/cddb.cgi?cmd=...&hello=USER+localhost+Plavona+VERSION&proto=6.
    QUrl url = Below(settings_.gnudb, QStringLiteral("/~cddb/cddb.cgi"));
    // Nothing personal in the greeting: the protocol asks for a user and a host, not real ones.
    // The user part is the settings' (letters, digits and ". _ -" only: lookup_settings.h).
    url.setQuery(QStringLiteral("cmd=") + command + QStringLiteral("&hello=") +
                 settings_.gnudbUser + QStringLiteral("+localhost+Plavona+") +
                 QString::fromLatin1(PLAVONA_VERSION) + QStringLiteral("&proto=6"));
    return url;
}

bool DiscLookup::GnudbRefused(const HttpAnswer& answer) {
    // Only the first line of the first 200 bytes is checked, whatever the HTTP status. Both gnudb
    // handlers call this before they look at the status.
    const QByteArray firstLine = answer.body.left(200).split('\n').value(0).trimmed();
    if (!firstLine.startsWith("500 ") || !firstLine.toLower().contains("unknown developer email")) {
        return false;
    }
    // This is kept for the object's life, and Start then drops gnudb from the order. Pending reads
    // are dropped so that no more are sent.
    gnudbRefused_ = true;
    matches_.clear();
    ServiceFailed(QString::fromLatin1(kGnudbRefusal));
    return true;
}

void DiscLookup::OnGnudbQuery(const HttpAnswer& answer) {
    if (GnudbRefused(answer)) {
        return;
    }
    if (answer.status != 200) {
        ServiceFailed(answer.status == 0
                          ? QStringLiteral("gnudb: ") + answer.error
                          : QStringLiteral("gnudb answered HTTP %1").arg(answer.status));
        return;
    }
    const CddbQueryReply reply = ReadCddbQueryReply(answer.body);
    // 202, or 210 or 211 with no matches, means gnudb knows no such disc: a note, not a failure.
    // No matches with any other code is a failure; code 0 is a reply that could not be read.
    if (reply.code == 202 || ((reply.code == 210 || reply.code == 211) && reply.matches.empty())) {
        Note(QStringLiteral("gnudb does not know the disc"));
        NextService();
        return;
    }
    if (reply.matches.empty()) {
        ServiceFailed(reply.code == 0 ? QStringLiteral("gnudb sent a reply that could not be read")
                                      : QStringLiteral("gnudb answered %1").arg(reply.code));
        return;
    }
    // Only the first kMostCddbReads matches are read, one at a time, in gnudb's order.
    matches_ = reply.matches;
    if (matches_.size() > static_cast<size_t>(kMostCddbReads)) {
        matches_.resize(kMostCddbReads);
    }
    ReadNextGnudbMatch();
}

void DiscLookup::ReadNextGnudbMatch() {
    // All reads are done. If the only entries read had another track count, gnudb does not know
    // the disc. If nothing usable came and no entry had another count, the service failed.
    // Otherwise every usable entry becomes the outcome.
    if (matches_.empty()) {
        if (found_.empty() && otherTrackCounts_ > 0) {
            Note(QStringLiteral("gnudb knows no entry with the disc's %1 tracks")
                     .arg(disc_.TrackCount()));
            NextService();
            return;
        }
        if (found_.empty()) {
            ServiceFailed(QStringLiteral("gnudb sent entries that could not be read"));
            return;
        }
        LookupOutcome outcome;
        outcome.kind = LookupOutcome::Kind::Found;
        outcome.releases = std::move(found_);
        Finish(std::move(outcome));
        return;
    }
    // The match is taken off the list before its read is sent, so the next ReadNextGnudbMatch sees
    // only the matches still to read.
    const CddbMatch match = matches_.front();
    matches_.erase(matches_.begin());
    Get(GnudbUrl(QStringLiteral("cddb+read+") + match.category + u'+' + match.discId),
        kMostGnudbBytes, [this](const HttpAnswer& answer) { OnGnudbRead(answer); });
}

void DiscLookup::OnGnudbRead(const HttpAnswer& answer) {
    if (GnudbRefused(answer)) {
        return;
    }
    // A failed read or an unreadable entry is only noted, and the next match is read anyway; the
    // result depends on what has been gathered by the end.
    if (answer.status == 200) {
        std::optional<FoundRelease> entry = ReadCddbEntry(answer.body);
        if (entry && entry->trackCount != disc_.TrackCount()) {
            // Another disc that happens to share the id: its songs would land on the wrong tracks.
            Note(QStringLiteral("gnudb's entry \"%1 / %2\" has %3 tracks, the disc %4: not used")
                     .arg(entry->artist, entry->title)
                     .arg(entry->trackCount)
                     .arg(disc_.TrackCount()));
            ++otherTrackCounts_;
        } else if (entry) {
            found_.push_back(std::move(*entry));
        } else {
            Note(QStringLiteral("gnudb sent an entry that could not be read"));
        }
    } else {
        Note(answer.status == 0 ? QStringLiteral("gnudb: ") + answer.error
                                : QStringLiteral("gnudb answered HTTP %1").arg(answer.status));
    }
    ReadNextGnudbMatch();
}
