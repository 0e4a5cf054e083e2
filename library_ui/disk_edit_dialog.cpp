#include "library_ui/disk_edit_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <charconv>

#include "common_look/dialog_look.h"
#include "common_look/figure_accessible.h"
#include "library/library.h"
#include "library/library_export.h"
#include "library/library_text.h"
#include "library/real48.h"
#include "library/record_texts.h"
#include "library/utf8_text.h"
#include "library_ui/disk_row_text.h"
#include "library_ui/disks_window_host.h"
#include "library_ui/new_category_dialog.h"
#include "library_ui/new_cost_dialog.h"
#include "library_ui/new_purchase_note_dialog.h"
#include "library_ui/pick_list.h"
#include "library_ui/record_text.h"
#include "library_ui/song_title_dialog.h"
#include "library_ui/yes_no_dialog.h"
#include "platform/cursors.h"
#include "ui_diskedit.h"

namespace {

constexpr int kSongPrefixLength = 6;  // "mm:ss-"
constexpr int kSongItemLength = 56;
constexpr int kSaveQuestionX = 27;
constexpr int kDeleteQuestionX = 10;

// The drop-down lists keep their items in alphabetical order without regard to case, as a sorted
// combo box of the platform did.
void AddSorted(QComboBox* combo, const std::string& text) {
    const QString item = TextToQString(text);
    int place = 0;
    while (place < combo->count() &&
           QString::compare(combo->itemText(place), item, Qt::CaseInsensitive) <= 0) {
        ++place;
    }
    combo->insertItem(place, item);
}

// Items are picked by their text, so that the item shown is always the value meant, whatever
// order the list holds them in; nothing is selected when no item has the text.
void SelectText(QComboBox* combo, const std::string& text) {
    combo->setCurrentIndex(
        combo->findText(TextToQString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void FillCombo(QComboBox* combo, const PickList& list, const std::string& selected) {
    for (const std::string& entry : list.Entries()) {
        AddSorted(combo, entry);
    }
    SelectText(combo, selected);
}

// The selected item's text when there is one (not empty), otherwise `kept`.
std::string SelectedOr(const QComboBox* combo, const std::string& kept) {
    if (combo->currentIndex() < 0 || combo->currentText().isEmpty()) {
        return kept;
    }
    return QStringToText(combo->currentText());
}

// Every text of the cost list is a number written by the program; one that is not keeps `kept`.
double CostValue(const std::string& text, double kept) {
    if (text == kNoCost) {
        return 0.0;
    }
    const std::string figure = TrimBlanks(text);
    double value = 0.0;
    const char* end = figure.data() + figure.size();
    const auto [rest, error] = std::from_chars(figure.data(), end, value);
    return error == std::errc{} && rest == end && !figure.empty() ? value : kept;
}

// The cost as the record holds it (a 6-byte real), so that a cost read and shown unchanged
// compares equal.
double AsStored(double cost) {
    return Real48ToDouble(DoubleToReal48(cost));
}

}  // namespace

DiskEditDialog::DiskEditDialog(QWidget* parent, DiskEditBuffer& buffer, int32_t recordNumber,
                               PickLists& lists, DisksWindowHost& host)
    : QDialog(parent, Qt::Dialog),
      buffer_(buffer),
      recordNumber_(recordNumber),
      lists_(lists),
      host_(host) {
    Ui::DISKEDIT ui;
    ui.setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    artist_ = ui.artistEdit;
    title_ = ui.titleEdit;
    categories_ = ui.categoryList;
    purchaseNotes_ = ui.purchaseList;
    costs_ = ui.costList;
    songs_ = ui.songList;
    songCount_ = ui.songCountText;
    length_ = ui.lengthText;
    MarkAsFigure(songCount_, ui.songCountLabel->text());
    MarkAsFigure(length_, ui.lengthLabel->text());
    LimitToCharacters(artist_, static_cast<int>(kArtistWidth));
    LimitToCharacters(title_, static_cast<int>(kTitleWidth));

    connect(ui.saveButton, &QPushButton::clicked, this, &DiskEditDialog::Save);
    connect(ui.cancelButton, &QPushButton::clicked, this, &DiskEditDialog::reject);
    connect(ui.deleteButton, &QPushButton::clicked, this, &DiskEditDialog::Delete);
    connect(ui.newCategoryButton, &QPushButton::clicked, this, &DiskEditDialog::NewCategory);
    connect(ui.newPurchaseButton, &QPushButton::clicked, this, &DiskEditDialog::NewPurchaseNote);
    connect(ui.newCostButton, &QPushButton::clicked, this, &DiskEditDialog::NewCost);
    Fill();
    // A song's title is edited on a double-click or Enter, never on a mere move through the list.
    // Queued, so that the song title dialog runs after the list has finished with the click: the
    // list may be gone by the time that dialog closes.
    connect(songs_, &QListWidget::itemDoubleClicked, this, &DiskEditDialog::EditSongTitle,
            Qt::QueuedConnection);
    songs_->installEventFilter(this);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
}

void DiskEditDialog::Fill() {
    LibraryReadDisc(recordNumber_, loadedRecord_);
    baselineRecord_ = loadedRecord_;
    const DiscRecord& r = loadedRecord_;
    buffer_ = DiskEditBuffer{};
    buffer_.filled = true;
    buffer_.recordNumber = recordNumber_;
    buffer_.openedArtist = r.artist;
    buffer_.openedTitle = r.title;

    const int songCount = std::min<int>(r.songCount, kMaxTracks);
    for (int k = 1; k <= songCount; ++k) {
        const SongEntry& song = r.songTable[k - 1];
        const std::string item = TwoDigits(song.times.lengthMin) + ":" +
                                 TwoDigits(song.times.lengthSec) + "-" + ShownText(r, SongField(k));
        songs_->addItem(TextToQString(CutToCharacters(item, kSongItemLength)));
    }

    // The texts as people wrote them, in any language (record_texts.h).
    buffer_.artist = ShownText(r, kArtistField);
    artist_->setText(TextToQString(buffer_.artist));
    artist_->setCursorPosition(0);
    buffer_.title = ShownText(r, kTitleField);
    title_->setText(TextToQString(buffer_.title));
    title_->setCursorPosition(0);

    buffer_.category = ShownText(r, kCategoryField);
    FillCombo(categories_, lists_.categoryList,
              buffer_.category.empty() ? kNoCategory : buffer_.category);
    buffer_.purchaseNote = ShownText(r, kPurchaseNoteField);
    FillCombo(purchaseNotes_, lists_.purchaseNoteList,
              buffer_.purchaseNote.empty() ? kNoPurchaseNote : buffer_.purchaseNote);
    buffer_.costText = ExportCostText(r.cost);
    FillCombo(costs_, lists_.costList, r.cost == 0.0 ? kNoCost : buffer_.costText);
    costShown_ = SelectedOr(costs_, buffer_.costText);

    length_->setText(QString::fromStdString(DiscLengthText(r)));
    songCount_->setText(QString::number(songCount));
}

void DiskEditDialog::CollectInput() {
    DiscRecord& b = baselineRecord_;
    const int songCount = std::min<int>(loadedRecord_.songCount, kMaxTracks);
    for (int k = 1; k <= songCount && k <= songs_->count(); ++k) {
        const QString item = songs_->item(k - 1)->text();
        const std::string taken =
            item.size() > kSongPrefixLength ? QStringToText(item.mid(kSongPrefixLength)) : "";
        if (TrimBlanks(taken) != TrimBlanks(ShownText(b, SongField(k)))) {
            SetRecordText(b, SongField(k), taken);
            recordChanged_ = true;
        }
    }

    // Texts in any language: the record keeps their Latin forms and the originals beside them.
    auto takeText = [this, &b](const QLineEdit* edit, std::string& bufferText, int field) {
        bufferText = QStringToText(edit->text());
        if (TrimBlanks(bufferText) != TrimBlanks(ShownText(b, field))) {
            SetRecordText(b, field, TrimBlanks(bufferText));
            recordChanged_ = true;
        }
    };
    takeText(artist_, buffer_.artist, kArtistField);
    takeText(title_, buffer_.title, kTitleField);

    auto takeChoice = [this, &b](const QComboBox* combo, std::string& bufferText,
                                 const std::string& none, int field) {
        bufferText = SelectedOr(combo, bufferText);
        const std::string value = TrimBlanks(bufferText == none ? std::string() : bufferText);
        if (value != TrimBlanks(ShownText(b, field))) {
            SetRecordText(b, field, value);
            recordChanged_ = true;
        }
    };
    takeChoice(categories_, buffer_.category, kNoCategory, kCategoryField);
    takeChoice(purchaseNotes_, buffer_.purchaseNote, kNoPurchaseNote, kPurchaseNoteField);

    buffer_.costText = SelectedOr(costs_, buffer_.costText);
    if (buffer_.costText == costShown_) {
        return;  // the stored cost, kept to the last byte
    }
    const double cost = AsStored(CostValue(buffer_.costText, b.cost));
    if (cost != b.cost) {
        b.cost = cost;
        recordChanged_ = true;
    }
}

// The player's timer goes on while a question or a message is up, and may close the disks window,
// and this dialog with it, in the meantime: each of these says whether this dialog is still there.
// A nested dialog is made on the heap so that it can go with this one.
bool DiskEditDialog::RunNested(QDialog* dialog) {
    const QPointer<DiskEditDialog> self(this);
    const QPointer<QDialog> nested(dialog);
    dialog->exec();
    delete nested.data();
    return !self.isNull();
}

// A failed change has been shown by the library; the player reloads the disc either way.
bool DiskEditDialog::WriteRecord() {
    const QPointer<DiskEditDialog> self(this);
    LibraryUpdateDisc(baselineRecord_, loadedRecord_, recordNumber_);
    host_.SetReloadPending();
    if (self.isNull()) {
        return false;
    }
    if (parentWidget() != nullptr) {
        parentWidget()->update();  // the rows show what was written
    }
    return true;
}

void DiskEditDialog::Save() {
    WaitCursor wait;
    CollectInput();
    if (recordChanged_) {
        if (!WriteRecord()) {
            return;
        }
        recordChanged_ = false;
    }
    accept();
}

void DiskEditDialog::reject() {
    CollectInput();
    if (recordChanged_) {
        if (!RunNested(new YesNoDialog(this, QStringLiteral("Save the changed Disk Information?"),
                                       kSaveQuestionX))) {
            return;
        }
        if (yesAnswer) {
            yesAnswer = false;
            if (!WriteRecord()) {
                return;
            }
        }
        recordChanged_ = false;
    }
    QDialog::reject();
}

// The dialog stays open: the player rebuilds the disks window at its next tick, and the dialog goes
// with it.
void DiskEditDialog::Delete() {
    if (!RunNested(new YesNoDialog(this,
                                   QStringLiteral("Are you sure you want to delete this disk?"),
                                   kDeleteQuestionX))) {
        return;
    }
    if (yesAnswer) {
        yesAnswer = false;
        DisksWindowHost& host = host_;
        LibraryDeleteDisc(loadedRecord_, recordNumber_);
        host.DiscDeleted();
    }
}

template <class Dialog>
void DiskEditDialog::AddNewValue(PickList& list, QComboBox* combo) {
    EntryResult result;
    if (!RunNested(new Dialog(this, result)) || result.confirmed == 0) {
        return;
    }
    const std::string value = CutToCharacters(result.text, list.Width());
    list.InsertSorted(value);
    // A value the list already offers is picked rather than listed twice.
    if (combo->findText(TextToQString(value), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        AddSorted(combo, value);
    }
    SelectText(combo, value);
}

void DiskEditDialog::NewCategory() {
    AddNewValue<NewCategoryDialog>(lists_.categoryList, categories_);
}

void DiskEditDialog::NewPurchaseNote() {
    AddNewValue<NewPurchaseNoteDialog>(lists_.purchaseNoteList, purchaseNotes_);
}

void DiskEditDialog::NewCost() {
    AddNewValue<NewCostDialog>(lists_.costList, costs_);
}

// Enter in the song list opens the song's title rather than pressing the dialog's Save.
bool DiskEditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == songs_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QMetaObject::invokeMethod(this, &DiskEditDialog::EditSongTitle, Qt::QueuedConnection);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DiskEditDialog::EditSongTitle() {
    const int i = songs_->currentRow();
    QListWidgetItem* item = songs_->item(i);
    if (item == nullptr || !item->isSelected() ||
        CharacterCount(QStringToText(item->text())) > std::size_t{kSongItemLength}) {
        return;
    }
    const QString text = item->text();
    const QString prefix = text.left(kSongPrefixLength);
    EntryResult result;
    if (!RunNested(new SongTitleDialog(this, result, QStringToText(text.mid(kSongPrefixLength))))) {
        return;
    }
    const QSignalBlocker quiet(songs_);
    if (result.confirmed != 0) {
        item->setText(
            TextToQString(CutToCharacters(QStringToText(prefix) + result.text, kSongItemLength)));
    }
    songs_->setCurrentRow(i);
}
