/*
 * Keeps one DiskTitlePane behind the TitlePane interface through a QPointer: Create replaces any
 * earlier pane, and while none exists the texts read empty and ClearFields does nothing.
 */
#include "library_ui/player_title_pane.h"

PlayerTitlePane::~PlayerTitlePane() {
    Close();
}

void PlayerTitlePane::Create(const std::string& artist, const std::string& title) {
    Close();
    DiskTitleTransfer transfer;
    transfer.SetArtist(artist);
    transfer.SetTitle(title);
    pane_ = new DiskTitlePane(host_, transfer);
}

void PlayerTitlePane::Close() {
    delete pane_.data();
}

std::string PlayerTitlePane::Artist() const {
    return pane_ ? pane_->Transfer().Artist() : std::string();
}

std::string PlayerTitlePane::Title() const {
    return pane_ ? pane_->Transfer().Title() : std::string();
}

void PlayerTitlePane::ClearFields() {
    if (pane_) {
        pane_->ClearFields();
    }
}
