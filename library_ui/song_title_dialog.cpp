/*
 * Sets up the song title form, then hands its edit, buttons and current title to Attach.
 */
#include "library_ui/song_title_dialog.h"

#include "ui_songedit.h"

SongTitleDialog::SongTitleDialog(QWidget* parent, EntryResult& result, const std::string& title)
    : EntryDialog(parent, result, kSongTitleEntryLimit) {
    Ui::SONGEDIT ui;
    ui.setupUi(this);
    Attach(ui.entryEdit, ui.okButton, ui.cancelButton, title);
}
