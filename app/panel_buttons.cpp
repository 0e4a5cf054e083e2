/*
 * Builds the six transport buttons from a fixed table giving each button's id, object name, spoken
 * name, x position and on/off bitmap names. Every button is a kSize square at kTop and starts
 * disabled, and its clicks are forwarded through a single signal. Enable, Disable and IsEnabled
 * find a button by its id's offset from kPlayButton; for an id outside the six, they do nothing or
 * report false.
 */
#include "app/panel_buttons.h"

#include "app/panel_pictures.h"
#include "resources/resource_pictures.h"

namespace {

struct ButtonPlace {
    int id;
    const char* title;
    // What a screen reader says: the word the button's picture shows.
    const char* spoken;
    int x;
    const char* on;
    const char* off;
};

// The entries must follow the ids in order from kPlayButton onward, because Button() indexes
// buttons_ by id minus kPlayButton.
constexpr ButtonPlace kPlaces[PanelButtons::kCount] = {
    {kPlayButton, "PlayBn", "Play", 3, "PLAY_ON", "PLAY_OFF"},
    {kStopButton, "StopBn", "Stop", 67, "STOP_ON", "STOP_OFF"},
    {kPauseButton, "PauseBn", "Pause", 131, "PAWS_ON", "PAWS_OFF"},
    {kSkipBackButton, "SkipLBn", "Prev", 195, "SKIPLON", "SKIPLOFF"},
    {kSkipForwardButton, "SkipRBn", "Next", 259, "SKIPRON", "SKIPROFF"},
    {kEjectButton, "EjectBn", "Eject", 323, "EJECTON", "EJECTOFF"},
};

}  // namespace

PanelButtons::PanelButtons(QWidget* parent) : QObject(parent) {
    for (int i = 0; i < kCount; ++i) {
        const ButtonPlace& place = kPlaces[i];
        auto* button =
            new BitmapButton(parent, place.id, QString::fromLatin1(place.title), place.x, kTop,
                             kSize, kSize, LoadBitmapResource(QString::fromLatin1(place.on)),
                             LoadBitmapResource(QString::fromLatin1(place.off)));
        button->setAccessibleName(QString::fromLatin1(place.spoken));
        button->Disable();
        connect(button, &BitmapButton::buttonClicked, this, &PanelButtons::buttonClicked);
        buttons_[i] = button;
    }
}

BitmapButton* PanelButtons::Button(int id) const {
    // For example, kPlayButton + 2 gives index 2, the Pause entry; an id below kPlayButton gives a
    // negative index and so nullptr.
    const int index = id - kPlayButton;
    return index >= 0 && index < kCount ? buttons_[index] : nullptr;
}

void PanelButtons::Enable(int id) {
    if (BitmapButton* button = Button(id)) {
        button->Enable();
    }
}

void PanelButtons::Disable(int id) {
    if (BitmapButton* button = Button(id)) {
        button->Disable();
    }
}

bool PanelButtons::IsEnabled(int id) const {
    const BitmapButton* button = Button(id);
    return button != nullptr && button->Enabled();
}
