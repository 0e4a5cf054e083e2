// A disc that leaves without the player's Eject (the tray's own button, another disc put in over
// it, its image file cut) takes nothing the person typed with it: the texts are kept and the save
// question that Eject asks comes at the next quiet tick, naming the disc.
#include "app/player_window.h"
#include "library/library_text.h"
#include "library/record_texts.h"
#include "library_ui/record_text.h"
#include "platform/cursors.h"
#include "platform/message_box.h"

namespace {

QString DiscName(const DiscRecord& record) {
    const std::string artist = TrimBlanks(ShownText(record, kArtistField));
    const std::string title = TrimBlanks(ShownText(record, kTitleField));
    if (artist.empty() && title.empty()) {
        return QStringLiteral("The disc");
    }
    const std::string name =
        artist.empty() || title.empty() ? artist + title : artist + " - " + title;
    return QStringLiteral("\"%1\"").arg(TextToQString(name));
}

}  // namespace

void PlayerWindow::KeepLeftDisc() {
    // Nobody was there to save what the disc arrived with (its CD-Text, a lookup's answer): a disc
    // that vanished (taken out by hand, its image file cut) takes only what was typed.
    if (!state_.libraryOpen || !pane_.Exists() || FieldsAsArrived()) {
        return;
    }
    const DiscInfoChange change = ChangedDiscInfo();
    if (change == DiscInfoChange::None) {
        return;
    }
    leftDiscs_.push_back({TypedRecord(), savedRecord_, state_.trackTable, change});
}

bool PlayerWindow::AskAboutLeftDiscs(bool mayCancel) {
    if (askingAboutLeftDiscs_) {
        return true;  // the question is up already; the ticks inside it wait for it
    }
    askingAboutLeftDiscs_ = true;
    const struct Asked {
        bool& asking;
        ~Asked() { asking = false; }
    } asked{askingAboutLeftDiscs_};
    while (!leftDiscs_.empty()) {
        const LeftDisc left = leftDiscs_.front();
        const QString text =
            QStringLiteral("%1 was taken out of the drive.\n\n%2")
                .arg(DiscName(left.record), QString::fromLatin1(SaveQuestion(left.change)));
        const int answer = MessageBox(this, text, QStringLiteral("Save CD Info"),
                                      (mayCancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION);
        if (answer == IDCANCEL && mayCancel) {
            return false;
        }
        leftDiscs_.erase(leftDiscs_.begin());
        if (answer == IDYES && state_.libraryOpen) {
            WaitCursor wait;
            StoreDisc(left.record, left.saved, left.table);
        }
    }
    return true;
}
