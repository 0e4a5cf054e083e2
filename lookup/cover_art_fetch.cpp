/*
 * Fetches a release's front cover from the configured cover server. Start arms one deadline for
 * the whole fetch and sends the first GET. OnAnswer then either follows a redirect with another
 * Get, under the same deadline and redirect count, or ends in Finish. Finish is the only exit: it
 * cancels the deadline, drops the request and calls the stored callback at most once with the
 * image or a note. FetchCoverNow runs all this on a local event loop.
 */
#include "lookup/cover_art_fetch.h"

#include <QEventLoop>
#include <QNetworkRequest>

#include "lookup/disc_lookup.h"
#include "lookup/lookup_settings.h"
#include "platform/core/ini_profile.h"

namespace {

const char* const kDefaultCoverServer = "https://coverartarchive.org";

// A redirect target must be a valid http or https address with a host and no user name or
// password; anything else ends the fetch.
bool WebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty() &&
           url.userInfo().isEmpty();
}

// A network error text is cut to 200 characters before it goes into a note.
std::string Words(const QString& text) {
    return text.left(200).toStdString();
}

}  // namespace

QUrl ReadCoverArtServer(QStringList* problems) {
    const QString text =
        QString::fromStdString(GetPrivateProfileString("Lookup", "CoverArt", "", "PLAVONA.INI"))
            .trimmed();
    // An empty or blank entry quietly means the default; only a non-empty entry that cannot be
    // used is named in problems.
    if (!text.isEmpty()) {
        const QUrl url(text, QUrl::StrictMode);
        if (UsableLookupServer(url)) {
            return url;
        }
        if (problems != nullptr) {
            problems->append(QStringLiteral("[Lookup] CoverArt is no http or https address"));
        }
    }
    return QUrl(QString::fromLatin1(kDefaultCoverServer));
}

CoverArtFetch::CoverArtFetch(LookupClock& clock) : clock_(clock) {
    // Redirects are followed here, so that each is counted and checked.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

CoverArtFetch::~CoverArtFetch() {
    // done_ is cleared first so that nothing in the teardown reaches the caller. The deadline is
    // cancelled so the clock keeps no callback into this object.
    done_ = nullptr;
    if (deadline_ != 0) {
        clock_.Cancel(deadline_);
    }
    if (fetch_) {
        fetch_->Abort();
        delete fetch_;
    }
}

void CoverArtFetch::Start(const QUrl& server, const std::string& releaseId, Done done) {
    done_ = std::move(done);
    redirects_ = 0;
    // With no id there is nothing to ask for, so Finish runs and done is called before Start
    // returns.
    if (releaseId.empty()) {
        Finish({std::nullopt, "No cover: the release has no MusicBrainz id."});
        return;
    }
    // One deadline covers the first request and every redirect. When it fires it clears deadline_
    // first, so Finish does not cancel a timer that has already run.
    deadline_ = clock_.Schedule(kCoverLimitMs, [this] {
        deadline_ = 0;
        Finish({std::nullopt, "No cover: the cover server did not answer within 10 seconds."});
    });
    // A server whose path is /covers/ gives /covers/release/ID/front, because Below drops the
    // trailing slash.
    Get(Below(server, QStringLiteral("/release/") + QString::fromStdString(releaseId) +
                          QStringLiteral("/front")));
}

void CoverArtFetch::Get(const QUrl& url) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      LookupUserAgent(ReadLookupSettings().contact));
    request.setRawHeader("Accept", "image/jpeg, image/png");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // A redirect replaces the previous request. It is aborted and deleted later, since this runs
    // from inside that request's answer callback.
    if (fetch_) {
        fetch_->Abort();
        fetch_->deleteLater();
    }
    fetch_ = new HttpFetch(network_, request, kMostCoverBytes,
                           [this, url](const HttpAnswer& answer) { OnAnswer(url, answer); });
    // With this object as parent, a request still alive is deleted along with the fetch. fetch_ is
    // a QPointer, so it reads null once the request is gone.
    fetch_->setParent(this);
}

void CoverArtFetch::OnAnswer(const QUrl& url, const HttpAnswer& answer) {
    // Status 0 means no HTTP answer came; only the error text is left for the note.
    if (answer.status == 0) {
        Finish({std::nullopt, "No cover: " + Words(answer.error) + "."});
        return;
    }
    // A 3xx without a Location is not followed and ends below as an unexpected status.
    if (answer.status >= 300 && answer.status < 400 && !answer.location.isEmpty()) {
        // Location may be relative, so it is resolved against the address just asked: /img/1.jpg
        // after a request to host H becomes H/img/1.jpg.
        const QUrl next = url.resolved(QUrl::fromEncoded(answer.location));
        // The count goes up before the check, so with kMostCoverRedirects at 5 the sixth redirect
        // ends the fetch.
        if (++redirects_ > kMostCoverRedirects) {
            Finish({std::nullopt, "No cover: the cover server redirected more than " +
                                      std::to_string(kMostCoverRedirects) + " times."});
        } else if (!WebAddress(next)) {
            Finish({std::nullopt,
                    "No cover: the cover server redirected to an address that is "
                    "no http or https address."});
        } else {
            Get(next);
        }
        return;
    }
    if (answer.status == 404) {
        Finish({std::nullopt, "No cover: the release has no front cover (404)."});
        return;
    }
    if (answer.status != 200) {
        Finish({std::nullopt,
                "No cover: the cover server answered " + std::to_string(answer.status) + "."});
        return;
    }
    std::optional<CoverArt> cover = CoverArtOf(answer.body.toStdString());
    if (!cover) {
        Finish({std::nullopt, "No cover: what the cover server sent is no JPEG or PNG image."});
        return;
    }
    Finish({std::move(cover), {}});
}

void CoverArtFetch::Finish(CoverFetched fetched) {
    if (deadline_ != 0) {
        clock_.Cancel(deadline_);
        deadline_ = 0;
    }
    if (fetch_) {
        fetch_->Abort();
        fetch_->deleteLater();
        fetch_ = nullptr;
    }
    // The callback is moved out and cleared before it runs. A later Finish, such as a deadline
    // firing, then finds nothing to call, and a Start from inside the callback keeps its new
    // done_.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) {
        done(fetched);
    }
}

CoverFetched FetchCoverNow(const QUrl& server, const std::string& releaseId, LookupClock& clock) {
    CoverArtFetch fetch(clock);
    QEventLoop loop;
    std::optional<CoverFetched> result;
    fetch.Start(server, releaseId, [&](const CoverFetched& fetched) {
        result = fetched;
        loop.quit();
    });
    // When Start finished at once, result is already set, and the quit came before any exec;
    // QEventLoop::quit does not stop a later exec. So exec runs only while the fetch is still
    // pending.
    if (!result) {
        loop.exec();
    }
    return *result;
}
