#include "lookup/disc_lookup.h"

#include <QNetworkRequest>
#include <QUrl>
#include <cstdio>

#include "lookup/musicbrainz_reply.h"

namespace {

#ifndef PLAVONA_VERSION
#define PLAVONA_VERSION "1.0"
#endif

// Where MusicBrainz and gnudb can reach the people behind the requests.
constexpr const char* kContact = "https://plavona.org";

QString Joined(const std::vector<DiscFrame>& frames) {
    QStringList parts;
    for (DiscFrame frame : frames) {
        parts.append(QString::number(frame));
    }
    return parts.join(u'+');
}

}  // namespace

// `base`'s path with `path` added: a mirror may live below its host's root.
QUrl Below(const QUrl& base, const QString& path) {
    QUrl url = base;
    QString root = base.path();
    while (root.endsWith(u'/')) {
        root.chop(1);
    }
    url.setPath(root + path);
    return url;
}

QByteArray LookupUserAgent() {
    return QByteArray("Plavona/") + PLAVONA_VERSION + " ( " + kContact + " )";
}

DiscLookup::DiscLookup(SettingsSource settings, LookupClock& clock, Log log)
    : settingsSource_(std::move(settings)), clock_(clock), log_(std::move(log)) {
    network_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

DiscLookup::~DiscLookup() {
    Cancel();
}

void DiscLookup::Note(const QString& line) const {
    if (log_) {
        log_(line);
    } else {
        std::fprintf(stderr, "plavona: lookup: %s\n", line.toUtf8().constData());
    }
}

bool DiscLookup::Start(const LookupDisc& disc, Done done, QString* why) {
    Cancel();
    settings_ = settingsSource_ ? settingsSource_() : LookupSettings{};
    QString off;
    if (!settings_.online) {
        off = QStringLiteral("online lookups are turned off");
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
    firstFailure_.clear();
    found_.clear();
    deadline_ = clock_.Schedule(kLookupLimitMs, [this] {
        deadline_ = 0;
        Note(QStringLiteral("no answer within 10 seconds; the lookup is dropped"));
        LookupOutcome outcome;
        outcome.kind = LookupOutcome::Kind::Failed;
        outcome.reason = QStringLiteral("no answer within 10 seconds");
        Finish(std::move(outcome));
    });
    NextService();
    return true;
}

void DiscLookup::Cancel() {
    running_ = false;
    done_ = nullptr;
    if (deadline_ != 0) {
        clock_.Cancel(deadline_);
        deadline_ = 0;
    }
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

void DiscLookup::Finish(LookupOutcome outcome) {
    Done done = std::move(done_);
    Cancel();
    if (done) {
        done(outcome);
    }
}

void DiscLookup::NextService() {
    if (nextService_ >= settings_.order.size()) {
        LookupOutcome outcome;
        if (!firstFailure_.isEmpty()) {
            outcome.kind = LookupOutcome::Kind::Failed;
            outcome.reason = firstFailure_;
        }
        Finish(std::move(outcome));
        return;
    }
    const LookupService service = settings_.order[nextService_++];
    byToc_ = retried_ = false;
    matches_.clear();
    if (service == LookupService::MusicBrainz) {
        SendMusicBrainz();
    } else {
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

void DiscLookup::ServiceFailed(const QString& reason) {
    Note(reason);
    if (firstFailure_.isEmpty()) {
        firstFailure_ = reason;
    }
    NextService();
}

void DiscLookup::Get(const QUrl& url, qint64 mostBytes, HttpFetch::Done done) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, LookupUserAgent());
    request.setRawHeader("Accept", "application/json, text/plain");
    request.setMaximumRedirectsAllowed(3);
    if (fetch_) {
        fetch_->Abort();
        fetch_->deleteLater();
    }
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
    QUrl url = Below(settings_.gnudb, QStringLiteral("/~cddb/cddb.cgi"));
    // Nothing personal in the greeting: the protocol asks for a user and a host, not real ones.
    url.setQuery(QStringLiteral("cmd=") + command +
                 QStringLiteral("&hello=plavona+localhost+Plavona+") +
                 QString::fromLatin1(PLAVONA_VERSION) + QStringLiteral("&proto=6"));
    return url;
}

void DiscLookup::OnGnudbQuery(const HttpAnswer& answer) {
    if (answer.status != 200) {
        ServiceFailed(answer.status == 0
                          ? QStringLiteral("gnudb: ") + answer.error
                          : QStringLiteral("gnudb answered HTTP %1").arg(answer.status));
        return;
    }
    const CddbQueryReply reply = ReadCddbQueryReply(answer.body);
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
    matches_ = reply.matches;
    if (matches_.size() > static_cast<size_t>(kMostCddbReads)) {
        matches_.resize(kMostCddbReads);
    }
    ReadNextGnudbMatch();
}

void DiscLookup::ReadNextGnudbMatch() {
    if (matches_.empty()) {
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
    const CddbMatch match = matches_.front();
    matches_.erase(matches_.begin());
    Get(GnudbUrl(QStringLiteral("cddb+read+") + match.category + u'+' + match.discId),
        kMostGnudbBytes, [this](const HttpAnswer& answer) { OnGnudbRead(answer); });
}

void DiscLookup::OnGnudbRead(const HttpAnswer& answer) {
    if (answer.status == 200) {
        if (std::optional<FoundRelease> entry = ReadCddbEntry(answer.body)) {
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
