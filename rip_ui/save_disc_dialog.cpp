/*
 * Builds the Save Disc as Files dialog from a RipSettings and hands back the edited copy through
 * Settings(). Folder, format and the format's own setting sit in a grid. The FLAC level and Opus
 * bit rate widgets share one cell, and ShowFormatSetting shows whichever pair matches the chosen
 * format. OK accepts only once the folder field holds an absolute path; Browse fills that field
 * from a folder picker. Settings() reads straight from the widgets.
 */
#include "rip_ui/save_disc_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "common_look/dialog_look.h"
#include "platform/message_box.h"
#include "rip/flac_track_writer.h"

SaveDiscDialog::SaveDiscDialog(QWidget* parent, const RipSettings& settings)
    : QDialog(parent), settings_(settings) {
    setWindowTitle(QStringLiteral("Save Disc as Files"));
    auto* grid = new QGridLayout(this);

    auto* folderLabel = new QLabel(QStringLiteral("&Folder:"), this);
    folderEdit_ = new QLineEdit(QString::fromStdString(settings.folder.string()), this);
    folderEdit_->setAccessibleName(QStringLiteral("Folder"));
    folderEdit_->setMinimumWidth(320);
    folderLabel->setBuddy(folderEdit_);
    browseButton_ = new QPushButton(QStringLiteral("&Browse..."), this);
    grid->addWidget(folderLabel, 0, 0);
    grid->addWidget(folderEdit_, 0, 1);
    grid->addWidget(browseButton_, 0, 2);

    auto* formatLabel = new QLabel(QStringLiteral("For&mat:"), this);
    formatBox_ = new QComboBox(this);
    formatBox_->addItem(QStringLiteral("FLAC"), static_cast<int>(RipFormat::Flac));
    formatBox_->addItem(QStringLiteral("Opus"), static_cast<int>(RipFormat::Opus));
    // Each item's data is its RipFormat as an int, so the saved format picks its row by value, not
    // by position.
    formatBox_->setCurrentIndex(formatBox_->findData(static_cast<int>(settings.format)));
    formatBox_->setAccessibleName(QStringLiteral("Format"));
    formatLabel->setBuddy(formatBox_);
    grid->addWidget(formatLabel, 1, 0);
    grid->addWidget(formatBox_, 1, 1, Qt::AlignLeft);

    // Each format's own setting, in the same row: only the chosen format's shows.
    levelLabel_ = new QLabel(QStringLiteral("FLAC &level (0 fastest, 8 smallest):"), this);
    levelBox_ = new QSpinBox(this);
    levelBox_->setRange(kFlacLevelMin, kFlacLevelMax);
    // QSpinBox clamps, so a level or bit rate from the settings that is outside the allowed range
    // shows as the nearest bound.
    levelBox_->setValue(settings.level);
    levelBox_->setAccessibleName(QStringLiteral("FLAC level"));
    levelLabel_->setBuddy(levelBox_);
    grid->addWidget(levelLabel_, 2, 0);
    grid->addWidget(levelBox_, 2, 1, Qt::AlignLeft);
    bitrateLabel_ = new QLabel(QStringLiteral("Opus bit &rate (kbit/s):"), this);
    bitrateBox_ = new QSpinBox(this);
    bitrateBox_->setRange(kOpusBitrateMin, kOpusBitrateMax);
    bitrateBox_->setValue(settings.opusBitrate);
    bitrateBox_->setAccessibleName(QStringLiteral("Opus bit rate"));
    bitrateLabel_->setBuddy(bitrateBox_);
    // This goes in the same cell as the level widgets. ShowFormatSetting hides one pair, and it
    // must run after both pairs exist since it touches all four widgets.
    grid->addWidget(bitrateLabel_, 2, 0);
    grid->addWidget(bitrateBox_, 2, 1, Qt::AlignLeft);
    ShowFormatSetting();

    auto* note = new QLabel(
        QStringLiteral("The files go to FOLDER/ARTIST/TITLE, with a CUE sheet and a log."), this);
    grid->addWidget(note, 3, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    grid->addLayout(buttons, 4, 0, 1, 3);

    // Connected only now: the setCurrentIndex above ran before the level and bit-rate widgets
    // existed, and must not call ShowFormatSetting.
    connect(formatBox_, &QComboBox::currentIndexChanged, this, [this] { ShowFormatSetting(); });
    connect(browseButton_, &QPushButton::clicked, this, [this] { Browse(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
}

RipSettings SaveDiscDialog::Settings() const {
    // Starts from the settings given, so fields this dialog does not show pass through unchanged.
    // Both the level and the bit rate are taken, whichever format is chosen.
    RipSettings settings = settings_;
    settings.folder = folderEdit_->text().trimmed().toStdString();
    settings.format = static_cast<RipFormat>(formatBox_->currentData().toInt());
    settings.level = levelBox_->value();
    settings.opusBitrate = bitrateBox_->value();
    settings.note.clear();  // a wrong Format= read from PLAVONA.INI: the format is chosen here
    return settings;
}

void SaveDiscDialog::ShowFormatSetting() {
    const bool opus = static_cast<RipFormat>(formatBox_->currentData().toInt()) == RipFormat::Opus;
    levelLabel_->setVisible(!opus);
    levelBox_->setVisible(!opus);
    bitrateLabel_->setVisible(opus);
    bitrateBox_->setVisible(opus);
}

// A folder picked rather than typed; it starts from the folder the field names, and Cancel leaves
// the field as it was.
void SaveDiscDialog::Browse() {
    QFileDialog picker(this, QStringLiteral("Folder for the Saved Discs"),
                       folderEdit_->text().trimmed());
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly);
    picker.setOption(QFileDialog::DontUseNativeDialog);
    // A pick that returns no folder is treated like Cancel.
    if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty()) {
        return;
    }
    // Only the first selected folder is used, written with the platform's separators.
    folderEdit_->setText(QDir::toNativeSeparators(picker.selectedFiles().constFirst()));
    folderEdit_->setFocus();
}

void SaveDiscDialog::Ok() {
    const QString folder = folderEdit_->text().trimmed();
    // Only the form is checked: an empty field or "Music" is refused, while "/home/me/Music"
    // passes whether or not it exists.
    if (folder.isEmpty() || !std::filesystem::path(folder.toStdString()).is_absolute()) {
        MessageBox(this, QStringLiteral("Type the whole path of a folder, such as /home/me/Music."),
                   windowTitle(), MB_OK | MB_ICONEXCLAMATION);
        folderEdit_->setFocus();
        return;
    }
    accept();
}
