// The disc in the drive as the library knows it: looked up at its arrival, offered for saving when
// its texts were edited, written back by SaveDisc.
#include "app/disc_text.h"
#include "app/player_window.h"
#include "library/disc_facts_release.h"
#include "library/library.h"
#include "library/record_texts.h"
#include "library/utf8_text.h"

namespace {

// A record's text as a field of `characters` shows it: the original, in any language.
std::string FieldText(const DiscRecord& record, int field, std::size_t characters) {
    return CutToCharacters(ShownText(record, field), characters);
}

}  // namespace

void PlayerWindow::LoadDiscRecord() {
    bool known = false;
    if (state_.libraryOpen) {
        const LibraryFindResult found = LibraryFindDisc(state_.trackTable, state_.tracksOnDisc);
        if (found.found && LibraryReadDisc(found.recordNumber, record_)) {
            known = true;
            savedRecord_ = record_;
            if (record_.hasSavedProgram != 0) {
                menu_.EnableItem(kLoadProgramItem);
            }
        }
    } else {
        record_ = DiscRecord{};
        savedTitles_ = {};
        savedRecord_ = record_;
    }
    for (int k = 1; k <= std::min<int>(state_.tracksOnDisc, kMaxTracks); ++k) {
        savedTitles_[k - 1] = WholeText(record_, SongField(k));
    }
    discKnown_ = known;
    if (known) {
        ShowRecordTexts();
        return;
    }
    // A disc the library does not know shows what it says about itself. The record stays empty,
    // so the fields count as the user's changes: offered for saving, saved only when asked.
    const DiscTextFields text = DiscTextFieldsOf(device_.ReadDiscText());
    for (int k = 1; k <= std::min<int>(state_.tracksOnDisc, kMaxTracks); ++k) {
        savedTitles_[k - 1] = text.songs[k - 1];
    }
    ShowArrivedTexts(text.artist, text.title);
    // Looked up online too; the answer fills the fields later, unless the user typed first.
    LookUpDisc(false);
}

void PlayerWindow::ShowArrivedTexts(const std::string& artist, const std::string& title) {
    wholeArtist_ = artist;
    wholeTitle_ = title;
    pane_.Create(CutToCharacters(artist, kPaneFieldLength),
                 CutToCharacters(title, kPaneFieldLength));
    arrivedArtist_ = pane_.Artist();
    arrivedTitle_ = pane_.Title();
}

void PlayerWindow::ShowRecordTexts() {
    ShowArrivedTexts(WholeText(record_, kArtistField), WholeText(record_, kTitleField));
}

void PlayerWindow::ClearDiscRecord() {
    // An answer still to come is about a disc that is gone, or that the library now knows.
    ++discSerial_;
    if (parts_.lookup) {
        parts_.lookup->Cancel();
    }
    record_ = DiscRecord{};
    savedRecord_ = record_;
    savedTitles_ = {};
    wholeArtist_.clear();
    wholeTitle_.clear();
}

PlayerWindow::DiscInfoChange PlayerWindow::ChangedDiscInfo() const {
    // Compared with what the fields could show: a 30-character artist that the pane shows cut
    // to 29 is not a change the user made, nor is the whole text just saved from the fields.
    const auto differs = [this](const std::string& shown, int field, size_t width) {
        return shown != ShownText(record_, field) && shown != FieldText(record_, field, width);
    };
    const bool heading = differs(pane_.Artist(), kArtistField, kPaneFieldLength) ||
                         differs(pane_.Title(), kTitleField, kPaneFieldLength);
    bool songs = false;
    for (int k = 1; k <= kMaxTracks && !songs; ++k) {
        songs = differs(songs_.SongTitle(k), SongField(k), kSongFieldLength);
    }
    if (heading && songs) {
        return DiscInfoChange::All;
    }
    if (heading) {
        return DiscInfoChange::ArtistAndTitle;
    }
    return songs ? DiscInfoChange::Songs : DiscInfoChange::None;
}

const char* PlayerWindow::SaveQuestion(DiscInfoChange change) {
    switch (change) {
        case DiscInfoChange::ArtistAndTitle:
            return "Save changed Artist and Title information?";
        case DiscInfoChange::Songs:
            return "Save changed Song Titles information?";
        case DiscInfoChange::All:
        case DiscInfoChange::None:
            break;
    }
    return "Save changed Artist, Title and Songs information?";
}

DiscRecord PlayerWindow::TypedRecord() const {
    // A text the record's one-byte characters cannot hold is stored as its Latin form, and
    // the original beside it (record_texts.h).
    // A field that still shows the start of the text it was filled with keeps that text whole.
    DiscRecord record = record_;
    SetRecordText(record, kArtistField,
                  WholeUnlessEdited(wholeArtist_, pane_.Artist(), kPaneFieldLength));
    SetRecordText(record, kTitleField,
                  WholeUnlessEdited(wholeTitle_, pane_.Title(), kPaneFieldLength));
    const int tracks = std::clamp<int>(state_.tracksOnDisc, 0, kMaxTracks);
    for (int k = 1; k <= tracks; ++k) {
        SetRecordText(
            record, SongField(k),
            WholeUnlessEdited(savedTitles_[k - 1], songs_.SongTitle(k), kSongFieldLength));
        record.songTable[k - 1].times = state_.trackTable[k];
    }
    record.songCount = static_cast<uint8_t>(tracks);
    // The release the person chose is kept with the disc in the same commit as its texts.
    if (chosenReleaseDisc_ == discSerial_) {
        record.facts = DiscFactsOfRelease(chosenRelease_, record.facts);
    }
    return record;
}

bool PlayerWindow::StoreDisc(const DiscRecord& record, const DiscRecord& saved,
                             const TrackTable& table) {
    bool stored = false;
    const LibraryFindResult found = LibraryFindDisc(table, record.songCount);
    if (found.found) {
        const LibraryUpdateResult updated = LibraryUpdateDisc(record, saved, found.recordNumber);
        stored = updated.stored;
        if (stored) {
            state_.libraryRecordCount = updated.recordCount;
        }
    } else {
        const LibraryAddResult added = LibraryAddDisc(record, table);
        stored = added.stored;
        if (stored) {
            state_.libraryRecordCount = added.recordCount;
        }
    }
    if (stored) {
        RebuildDisksWindow();
    }
    return stored;
}

void PlayerWindow::SaveDisc() {
    record_ = TypedRecord();
    if (StoreDisc(record_, savedRecord_, state_.trackTable)) {
        savedRecord_ = record_;
        for (int k = 1; k <= record_.songCount; ++k) {
            savedTitles_[k - 1] = WholeText(record_, SongField(k));
        }
        wholeArtist_ = WholeText(record_, kArtistField);
        wholeTitle_ = WholeText(record_, kTitleField);
    }
}

// A disc changed in the library from the disks window while it is in the drive: its texts are
// read again from the library, as though it had just arrived.
void PlayerWindow::ReloadEditedDisc(int32_t recordNumber) {
    ClearDiscRecord();
    songs_.ClearFields();
    if (LibraryReadDisc(recordNumber, record_)) {
        savedRecord_ = record_;
    }
    // The pane made again holds the record's texts, or empty fields when it has none.
    ShowRecordTexts();
    for (int k = 1; k <= std::min<int>(state_.tracksOnDisc, kMaxTracks); ++k) {
        savedTitles_[k - 1] = WholeText(record_, SongField(k));
    }
    CreateSongList();
}
