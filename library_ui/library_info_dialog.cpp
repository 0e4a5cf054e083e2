/*
 * Fills the information dialog's value labels from one statistics pass over the library, made in
 * the constructor. Records the pass leaves out are reported through ShowLeftOutRecords before any
 * figure is set. Value finds a figure through the buddy of the caption with the given text.
 */
#include "library_ui/library_info_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "common_look/dialog_look.h"
#include "library/library.h"
#include "library/library_disc_walk.h"
#include "library/library_text.h"
#include "resources/plavona_resources.h"
#include "ui_dbinfo.h"

namespace {

// Numbers are written with a point whatever the user's locale.
QString Fixed(double value, int decimals) {
    // With 0 decimals the value is rounded, so 299.6 songs shows as 300.
    return QString::number(value, 'f', decimals).trimmed();
}

QString Text(const std::string& text) {
    return QString::fromStdString(TrimBlanks(text));
}

}  // namespace

LibraryInfoDialog::LibraryInfoDialog(QWidget* parent) : QDialog(parent) {
    EnsurePlavonaResources();
    Ui::DBINFO ui;
    ui.setupUi(this);
    LibraryStatistics s;
    std::vector<LeftOutRecord> leftOut;
    ComputeLibraryStatistics(s, &leftOut);
    ShowLeftOutRecords(leftOut);
    ui.discsValue->setText(QString::number(s.totalDiscs));
    ui.songsValue->setText(Fixed(s.totalSongs, 0));
    // The cost always has two decimals: 1234.5 shows as $1234.50.
    ui.costValue->setText(QStringLiteral("$") + Fixed(s.totalCost, 2));
    ui.hoursValue->setText(Fixed(s.totalHours, 0));
    ui.minutesValue->setText(QString::fromStdString(TwoDigits(s.totalMinutes)));
    ui.secondsValue->setText(QString::fromStdString(TwoDigits(s.totalSeconds)));
    ui.avgDiscValue->setText(Text(s.averageDiscLength));
    ui.avgSongValue->setText(Text(s.averageSongLength));
    ui.shortestDiscValue->setText(Text(s.shortestDisc));
    ui.longestDiscValue->setText(Text(s.longestDisc));
    ui.shortestSongValue->setText(Text(s.shortestSong));
    ui.longestSongValue->setText(Text(s.longestSong));
    // This runs after every setText above, so each label whose object name ends in Value is cut to
    // its first 20 characters.
    for (QLabel* value : findChildren<QLabel*>()) {
        if (value->objectName().endsWith(QStringLiteral("Value"))) {
            value->setText(value->text().left(20));
        }
    }
    connect(ui.okButton, &QPushButton::clicked, this, &QDialog::accept);
    ApplyDialogLook(this, DialogFill::Outlined, DialogColouring::StaticOnly);
}

// Each figure is named by what it shows and labelled by its caption (the caption's buddy), so
// that a screen reader says "Total Compact Disks, 300" rather than the caption twice.
QLabel* LibraryInfoDialog::Value(const QString& label) const {
    for (QLabel* caption : findChildren<QLabel*>()) {
        // Captions without a buddy are passed over, and the first match wins; the result is also
        // null when the buddy is not a QLabel.
        if (caption->text() == label && caption->buddy() != nullptr) {
            return qobject_cast<QLabel*>(caption->buddy());
        }
    }
    return nullptr;
}
