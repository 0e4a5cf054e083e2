// The disc in the drive looked up online: automatically when the library does not know it, or
// from Disk > Look Up Disc Online. The texts found fill the title pane, the song list and the
// category as the disc's own CD-Text does: shown, and saved only when the user saves.
#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <cstdio>

#include "app/disc_text.h"
#include "app/player_window.h"
#include "library/record_texts.h"
#include "library/windows1252.h"
#include "lookup/ui/release_choice_dialog.h"
#include "platform/core/utf8.h"
#include "platform/message_box.h"

namespace {

const QString kCaption = QStringLiteral("Plavona");

void LogLine(const QString& line) {
    std::fprintf(stderr, "plavona: lookup: %s\n", line.toUtf8().constData());
}

// An answer arrives whenever the service sends it, while the person may be typing anywhere: the
// keyboard stays where it was. A field made again with the new texts (the title pane, the song
// list) gives it to its successor of the same name.
class FocusKept {
  public:
    explicit FocusKept(QWidget* panel)
        : panel_(panel),
          before_(QApplication::focusWidget()),
          name_(before_ ? before_->accessibleName() : QString()) {}
    ~FocusKept() {
        if (before_ && before_->isVisible()) {
            before_->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (name_.isEmpty()) {
            return;
        }
        for (QWidget* control : panel_->findChildren<QWidget*>()) {
            if (control->accessibleName() == name_ && control->isVisible() &&
                control->focusPolicy() != Qt::NoFocus) {
                control->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    FocusKept(const FocusKept&) = delete;
    FocusKept& operator=(const FocusKept&) = delete;

  private:
    QWidget* panel_;
    QPointer<QWidget> before_;
    QString name_;
};

}  // namespace

void PlayerWindow::LookUpDiscCommand() {
    if (!state_.deviceOpen || !pane_.Exists()) {
        return;
    }
    LookUpDisc(true);
}

void PlayerWindow::LookUpDisc(bool asked) {
    const auto fail = [this, asked](const QString& reason) {
        LogLine(reason);
        NoteNoRelease(reason);
        if (asked) {
            MessageBox(this, QStringLiteral("The online lookup failed: ") + reason, kCaption,
                       MB_OK | MB_ICONINFORMATION);
        }
    };
    if (!parts_.lookup) {
        if (asked) {
            fail(QStringLiteral("online lookups are turned off"));
        } else {
            NoteNoRelease(QStringLiteral("online lookups are turned off"));
        }
        return;
    }
    const std::optional<LookupDisc> disc = LookupDiscOf(state_.trackTable, state_.tracksOnDisc);
    if (!disc) {
        fail(QStringLiteral("the disc's table of contents cannot be looked up"));
        return;
    }
    QString why;
    const int serial = discSerial_;
    const bool started = parts_.lookup->Start(
        *disc,
        [this, asked, serial](const LookupOutcome& outcome) {
            LookupAnswered(outcome, asked, serial);
        },
        &why);
    if (started) {
        NoteNoRelease(QStringLiteral("the online lookup has not answered yet"));
    } else if (asked) {
        fail(why);
    } else {
        NoteNoRelease(why);
    }
}

void PlayerWindow::LookupAnswered(const LookupOutcome& outcome, bool asked, int disc) {
    if (disc != discSerial_ || !pane_.Exists()) {
        LogLine(QStringLiteral("an answer about a disc that has left is thrown away"));
        return;
    }
    if (outcome.kind != LookupOutcome::Kind::Found || outcome.releases.empty()) {
        const QString text = outcome.kind == LookupOutcome::Kind::Failed
                                 ? QStringLiteral("The online lookup failed: ") + outcome.reason
                                 : QStringLiteral("No match found");
        LogLine(text);
        NoteNoRelease(outcome.kind == LookupOutcome::Kind::Failed
                          ? QStringLiteral("the online lookup failed (%1)").arg(outcome.reason)
                          : QStringLiteral("no release online matches the disc"));
        // The person never asked for an automatic lookup, but a failure (a dropped lookup, a
        // service that refuses) is told once in the window, as well as on stderr; no match is
        // no failure.
        const bool firstFailure =
            outcome.kind == LookupOutcome::Kind::Failed && !lookupFailureTold_;
        if (asked || firstFailure) {
            lookupFailureTold_ = lookupFailureTold_ || outcome.kind == LookupOutcome::Kind::Failed;
            MessageBox(this, text, kCaption, MB_OK | MB_ICONINFORMATION);
        }
        return;
    }
    // Until one of them fills the fields.
    NoteNoRelease(QStringLiteral("the release found online was not taken"));
    size_t chosen = 0;
    if (outcome.releases.size() > 1) {
        const std::optional<size_t> choice = ChooseRelease(outcome.releases, this);
        // The disc may have left while the dialog was open.
        if (!choice || disc != discSerial_ || !pane_.Exists()) {
            return;
        }
        chosen = std::min(*choice, outcome.releases.size() - 1);
    }
    if (asked) {
        if (!FieldsEmpty() &&
            MessageBox(this, QStringLiteral("Replace the texts shown with those found online?"),
                       kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return;
        }
        if (disc != discSerial_ || !pane_.Exists()) {
            return;
        }
    } else if (!(savedRecord_ == DiscRecord{})) {
        LogLine(QStringLiteral("the disc was saved meanwhile; its texts are kept"));
        return;
    } else if (!FieldsAsArrived()) {
        LogLine(QStringLiteral("the texts typed meanwhile are kept"));
        return;
    }
    FillFromLookup(outcome.releases[chosen]);
}

bool PlayerWindow::FieldsAsArrived() const {
    if (pane_.Artist() != arrivedArtist_ || pane_.Title() != arrivedTitle_) {
        return false;
    }
    for (int k = 1; k <= kMaxTracks; ++k) {
        if (songs_.Exists() &&
            songs_.SongTitle(k) != CutToCharacters(savedTitles_[k - 1], kSongFieldLength)) {
            return false;
        }
    }
    return true;
}

bool PlayerWindow::FieldsEmpty() const {
    if (!pane_.Artist().empty() || !pane_.Title().empty()) {
        return false;
    }
    for (int k = 1; k <= kMaxTracks; ++k) {
        if (!songs_.SongTitle(k).empty()) {
            return false;
        }
    }
    return true;
}

void PlayerWindow::FillFromLookup(const FoundRelease& release) {
    const FocusKept focus(panel_);
    // Through the same conversion as the disc's own CD-Text, so that both are kept alike.
    CdText text;
    text.discPerformer = release.artist.toStdString();
    text.discTitle = release.title.toStdString();
    for (const QString& song : release.songs) {
        text.trackTitles.push_back(song.toStdString());
    }
    const DiscTextFields fields = DiscTextFieldsOf(text);
    const int tracks = std::min<int>(state_.tracksOnDisc, kMaxTracks);
    for (int k = 1; k <= kMaxTracks; ++k) {
        savedTitles_[k - 1] = k <= tracks ? fields.songs[k - 1] : std::string();
    }
    ShowArrivedTexts(fields.artist, fields.title);
    // A category the user gave the disc stays; an empty one takes the first genre found.
    if (record_.category.empty() && !release.category.isEmpty()) {
        SetRecordText(record_, kCategoryField, release.category.toStdString());
    }
    CreateSongList();
    chosenRelease_ = release.facts;
    chosenReleaseDisc_ = discSerial_;
    LogLine(QStringLiteral("filled from %1: %2 / %3")
                .arg(release.source, release.artist, release.title));
}
