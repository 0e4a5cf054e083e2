#pragma once
// The front cover of a MusicBrainz release from the Cover Art Archive (PLAVONA.INI [Lookup]
// CoverArt=, https://coverartarchive.org by default): GET ADDRESS/release/MBID/front answers
// with a redirect to the image. Redirects are followed by hand, at most kMostCoverRedirects and
// only to http or https; the image is at most kMostCoverBytes and must be a JPEG or PNG by its
// bytes. Every failure (no cover, not an image, no answer in time) comes back as a note in words,
// never as an error that stops the rip.
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

#include "lookup/http_fetch.h"
#include "lookup/lookup_clock.h"
#include "rip/cover_art.h"

constexpr qint64 kMostCoverBytes = 16 * 1024 * 1024;
constexpr int kMostCoverRedirects = 5;
// The whole fetch, redirects included, answers within this or is dropped.
constexpr qint64 kCoverLimitMs = 10'000;

// [Lookup] CoverArt=, or the default when unset or no http/https address (named in `problems`).
QUrl ReadCoverArtServer(QStringList* problems = nullptr);

struct CoverFetched {
    std::optional<CoverArt> cover;
    std::string note;  // what went wrong, for the log; empty when the cover came
};

class CoverArtFetch : public QObject {
  public:
    using Done = std::function<void(const CoverFetched&)>;
    explicit CoverArtFetch(LookupClock& clock);
    ~CoverArtFetch() override;
    // Starts fetching; `done` is called once, later, from the event loop.
    void Start(const QUrl& server, const std::string& releaseId, Done done);

  private:
    void Get(const QUrl& url);
    void OnAnswer(const QUrl& url, const HttpAnswer& answer);
    void Finish(CoverFetched fetched);

    LookupClock& clock_;
    QNetworkAccessManager network_;
    QPointer<HttpFetch> fetch_;
    Done done_;
    int redirects_ = 0, deadline_ = 0;
};

// For a program without windows: waits on a local event loop until the fetch ends.
CoverFetched FetchCoverNow(const QUrl& server, const std::string& releaseId, LookupClock& clock);
