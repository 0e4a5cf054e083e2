// What a rip of the disc goes without, told to the person and not only in the rip's log: the
// release an online lookup finds (its tags, its cover) when the lookup was skipped, failed or
// found nothing, and the cover when it cannot be fetched. Told in a message the first time in a
// session, as the player tells a failed lookup; always on stderr.
#include <cstdio>

#include "app/player_window.h"
#include "platform/message_box.h"

void PlayerWindow::NoteNoRelease(const QString& why) {
    noRelease_ = why;
    noReleaseDisc_ = discSerial_;
}

QString PlayerWindow::WhyNoRelease() const {
    if (noReleaseDisc_ == discSerial_ && !noRelease_.isEmpty()) {
        return noRelease_;
    }
    // No lookup ran for the disc: the library knew it, saved before any lookup found its release.
    return discKnown_ ? QStringLiteral(
                            "the library's disc was saved without one (Look Up Disc "
                            "Online finds it)")
                      : QStringLiteral("no online lookup was made for the disc");
}

void PlayerWindow::TellRipGaps(const QStringList& gaps) {
    if (gaps.isEmpty()) {
        return;
    }
    for (const QString& gap : gaps) {
        std::fprintf(stderr, "plavona: rip: the disc is saved %s\n", gap.toUtf8().constData());
    }
    if (ripGapTold_) {
        return;
    }
    ripGapTold_ = true;
    MessageBox(this,
               QStringLiteral("The disc is saved ") + gaps.join(QStringLiteral(", and ")) + u'.',
               QStringLiteral("Save Disc as Files"), MB_OK | MB_ICONINFORMATION);
}
