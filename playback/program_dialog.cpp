/*
 * Sets up the Track Programming dialog from a ProgramDisc and edits the given TrackProgram in
 * place. The constructor copies the clamped track count, song times and titles into the program,
 * then SetupWindow checks the two lists' selection modes and fills Available with one item per
 * track. Select, Reject and double clicks move items between the lists and shift each moved
 * track's length between the remaining and programmed times. Shuffle writes the program's entries
 * at once, while Ok rebuilds them from the Current Program texts and turns program mode on.
 */
#include "playback/program_dialog.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "common_look/dialog_look.h"
#include "library/utf8_text.h"
#include "platform/message_box.h"
#include "ui_progcd.h"

namespace {

// MultiSelection and ExtendedSelection count as several; SingleSelection and NoSelection do not.
bool SelectsSeveral(const QListWidget* list) {
    const auto mode = list->selectionMode();
    return mode == QAbstractItemView::MultiSelection ||
           mode == QAbstractItemView::ExtendedSelection;
}

// Song titles are in any language (UTF-8), as the song list holds them.
QString ItemText(const std::string& text) {
    return QString::fromStdString(text);
}

std::string TextOf(const QListWidgetItem* item) {
    return CutToCharacters(item->text().toStdString(), kProgramItemWidth);
}

}  // namespace

ProgramDialog::ProgramDialog(QWidget* parent, TrackProgram& program, const ProgramDisc& disc,
                             bool& programMode, RandomGenerator& random)
    : QDialog(parent),
      ui_(std::make_unique<Ui::PROGCD>()),
      program_(program),
      trackTable_(disc.trackTable),
      programMode_(programMode),
      random_(random) {
    ui_->setupUi(this);
    // A disc reporting more than kMaxTracks tracks lists only kMaxTracks, and a negative count
    // lists none.
    program_.trackCount = static_cast<uint8_t>(std::clamp(disc.tracksOnDisc, 0, kMaxTracks));
    program_.songs = disc.songs;
    program_.songTitles = disc.songTitles;
    // Every track starts on the Available side, so all of the disc's time is remaining and none is
    // programmed.
    total_ = DiscTotal(program_.trackCount, program_.songs);
    remaining_ = total_;
    programmed_ = {};

    connect(ui_->selectButton, &QPushButton::clicked, this, &ProgramDialog::Select);
    connect(ui_->rejectButton, &QPushButton::clicked, this, &ProgramDialog::Reject);
    connect(ui_->shuffleButton, &QPushButton::clicked, this, &ProgramDialog::Shuffle);
    connect(ui_->okButton, &QPushButton::clicked, this, &ProgramDialog::Ok);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Double clicks move items only when the lists select one item at a time; with several, only
    // Select and Reject move them.
    connect(ui_->availableList, &QListWidget::itemDoubleClicked, this, [this] {
        if (!multiple_) {
            MoveOne(true);
        }
    });
    connect(ui_->programList, &QListWidget::itemDoubleClicked, this, [this] {
        if (!multiple_) {
            MoveOne(false);
        }
    });
    // The filter enables Select or Reject according to which list has the focus.
    ui_->availableList->installEventFilter(this);
    ui_->programList->installEventFilter(this);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
    SetupWindow();
}

ProgramDialog::~ProgramDialog() = default;

QListWidget* ProgramDialog::AvailableList() const {
    return ui_->availableList;
}

QListWidget* ProgramDialog::ProgramList() const {
    return ui_->programList;
}

QString ProgramDialog::RemainingText() const {
    return ui_->remainingText->text();
}

QString ProgramDialog::ProgrammedText() const {
    return ui_->programmedText->text();
}

void ProgramDialog::SetupWindow() {
    const bool availableSeveral = SelectsSeveral(ui_->availableList);
    if (availableSeveral != SelectsSeveral(ui_->programList)) {
        // On a mismatch the dialog stays empty: the times are not shown, the Available list is not
        // filled and multiple_ stays false.
        MessageBox(this, QStringLiteral("BOTH listboxes must be multiple, or NEITHER!"),
                   QStringLiteral("ERROR IN RESOURCE"), MB_OK | MB_ICONSTOP);
        return;
    }
    multiple_ = availableSeveral;
    ShowTimes();
    FillAvailable();
    // Reject waits until the program list takes the focus, when eventFilter enables it.
    ui_->rejectButton->setEnabled(false);
    setFocus();
}

void ProgramDialog::FillAvailable() {
    // Row k - 1 holds track k, which is the row order Shuffle relies on.
    for (int k = 1; k <= program_.trackCount; ++k) {
        ui_->availableList->addItem(ItemText(AvailableItemText(k, program_.songTitles[k - 1])));
    }
}

void ProgramDialog::ShowTimes() {
    ui_->remainingText->setText(QString::fromStdString(remaining_.Text()));
    ui_->programmedText->setText(QString::fromStdString(programmed_.Text()));
}

const TrackTimes& ProgramDialog::SongTimes(int track) const {
    // A track number outside 1..kMaxTracks reads the nearest end of the table; for example, 0
    // reads track 1's times.
    return program_.songs[std::clamp(track, 1, kMaxTracks) - 1].times;
}

bool ProgramDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const bool available = watched == ui_->availableList;
        if (available || watched == ui_->programList) {
            ui_->selectButton->setEnabled(available);
            ui_->rejectButton->setEnabled(!available);
        }
    }
    // The base result is returned, so the focus change still reaches the list.
    return QDialog::eventFilter(watched, event);
}

void ProgramDialog::Select() {
    Move(true);
}

void ProgramDialog::Reject() {
    Move(false);
}

void ProgramDialog::Move(bool toProgram) {
    if (!multiple_) {
        MoveOne(toProgram);
        return;
    }
    QListWidget* from = toProgram ? ui_->availableList : ui_->programList;
    QListWidget* to = toProgram ? ui_->programList : ui_->availableList;
    std::vector<int> rows;
    for (const QModelIndex& index : from->selectionModel()->selectedIndexes()) {
        rows.push_back(index.row());
    }
    // Selected indexes come in the order they were selected; for example, rows 5, 1 and 3 are
    // sorted, then taken as 5, 3, 1 and added to the other list in that order.
    std::sort(rows.begin(), rows.end());
    // From the last to the first, so that each deletion leaves the rows still to come in place.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        to->addItem(from->item(*row)->text());
        delete from->takeItem(*row);
    }
}

void ProgramDialog::MoveOne(bool toProgram) {
    QListWidget* from = toProgram ? ui_->availableList : ui_->programList;
    QListWidget* to = toProgram ? ui_->programList : ui_->availableList;
    const QList<QListWidgetItem*> selected = from->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    // The text is cut to kProgramItemWidth before the item is added to the other list.
    const std::string text = TextOf(selected.front());
    to->addItem(ItemText(text));
    delete from->takeItem(from->row(selected.front()));
    from->clearSelection();
    // The track number is read back from the item's text to find its length.
    const TrackTimes& length = SongTimes(TrackNumberOfText(text));
    const int tracks = program_.trackCount;

    // The last track moved shows the disc's total and nothing left (or the mirror image), however
    // the per-track rounding added up.
    ProgramTime& gaining = toProgram ? programmed_ : remaining_;
    ProgramTime& losing = toProgram ? remaining_ : programmed_;
    // With 3 tracks, moving the third into the program sets the programmed time to the disc total
    // and clears the remaining time, without summing.
    if (to->count() == tracks) {
        gaining = total_;
    } else {
        gaining.AddLength(length);
    }
    if (from->count() != 0) {
        losing.SubtractLength(length);
    } else {
        losing = {};
    }
    ShowTimes();
}

void ProgramDialog::Shuffle() {
    ui_->availableList->clear();
    ui_->programList->clear();
    FillAvailable();
    program_.programTracks = {};
    const std::vector<int> order = ShuffleOrder(program_.trackCount, random_);
    for (size_t i = 0; i < order.size(); ++i) {
        // Available has just been refilled, so row order[i] is track order[i] + 1.
        QListWidgetItem* item = ui_->availableList->item(order[i]);
        ui_->availableList->setCurrentItem(item);
        const std::string text = TextOf(item);
        ui_->programList->addItem(ItemText(text));
        const int16_t track = TrackNumberOfText(text);
        program_.programTracks[i] = track;
        program_.programTitles[i] = text.substr(0, kProgramTitleWidth);
        // The program list was cleared at the start, so count - 1 equals i here.
        program_.programSeconds[ui_->programList->count() - 1] = TrackSeconds(trackTable_, track);
    }
    // Every track is now programmed, so the times are set directly rather than summed.
    remaining_ = {};
    programmed_ = total_;
    ShowTimes();
    ui_->availableList->clear();
}

void ProgramDialog::Ok() {
    const int count = ui_->programList->count();
    // An empty program closes the dialog without touching programMode or the program's entries.
    if (count == 0) {
        accept();
        return;
    }
    programMode_ = true;
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        texts.push_back(TextOf(ui_->programList->item(i)));
    }
    SetProgramFromTexts(program_, texts, trackTable_);
    accept();
}
