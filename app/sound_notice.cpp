// The sound layer's notices in the window: the disc playing silently for want of a sound device
// is told once in a session in a message, as well as on stderr, the first time it happens.
#include <QMetaObject>
#include <QPointer>

#include "app/player_window.h"
#include "device/audio/sound_notices.h"
#include "platform/message_box.h"

void PlayerWindow::ListenForSoundNotices() {
    // Told on the sound's own thread: handed to the window's.
    SetSoundNoticeListener([window = QPointer<PlayerWindow>(this)](const std::string& text) {
        const QString said = QString::fromStdString(text);
        QMetaObject::invokeMethod(
            window.data(),
            [window, said] {
                if (window) {
                    window->SoundNotice(said);
                }
            },
            Qt::QueuedConnection);
    });
}

void PlayerWindow::StopListeningForSoundNotices() {
    SetSoundNoticeListener({});
}

void PlayerWindow::SoundNotice(const QString& text) {
    if (soundNoticeTold_) {
        return;
    }
    soundNoticeTold_ = true;
    QString sentence = text;
    if (!sentence.isEmpty()) {
        sentence[0] = sentence[0].toUpper();
    }
    MessageBox(this, sentence + u'.', QStringLiteral("Plavona"), MB_OK | MB_ICONINFORMATION);
}
