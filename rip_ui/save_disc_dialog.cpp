#include "rip_ui/save_disc_dialog.h"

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

    auto* levelLabel = new QLabel(QStringLiteral("FLAC &level (0 fastest, 8 smallest):"), this);
    levelBox_ = new QSpinBox(this);
    levelBox_->setRange(kFlacLevelMin, kFlacLevelMax);
    levelBox_->setValue(settings.level);
    levelBox_->setAccessibleName(QStringLiteral("FLAC level"));
    levelLabel->setBuddy(levelBox_);
    grid->addWidget(levelLabel, 1, 0);
    grid->addWidget(levelBox_, 1, 1, Qt::AlignLeft);

    auto* note = new QLabel(
        QStringLiteral("The files go to FOLDER/ARTIST/TITLE, with a CUE sheet and a log."), this);
    grid->addWidget(note, 2, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    grid->addLayout(buttons, 3, 0, 1, 3);

    connect(browseButton_, &QPushButton::clicked, this, [this] { Browse(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
}

RipSettings SaveDiscDialog::Settings() const {
    RipSettings settings = settings_;
    settings.folder = folderEdit_->text().trimmed().toStdString();
    settings.level = levelBox_->value();
    return settings;
}

// A folder picked rather than typed; it starts from the folder the field names, and Cancel leaves
// the field as it was.
void SaveDiscDialog::Browse() {
    QFileDialog picker(this, QStringLiteral("Folder for the Saved Discs"),
                       folderEdit_->text().trimmed());
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly);
    picker.setOption(QFileDialog::DontUseNativeDialog);
    if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty()) {
        return;
    }
    folderEdit_->setText(QDir::toNativeSeparators(picker.selectedFiles().constFirst()));
    folderEdit_->setFocus();
}

void SaveDiscDialog::Ok() {
    const QString folder = folderEdit_->text().trimmed();
    if (folder.isEmpty() || !std::filesystem::path(folder.toStdString()).is_absolute()) {
        MessageBox(this, QStringLiteral("Type the whole path of a folder, such as /home/me/Music."),
                   windowTitle(), MB_OK | MB_ICONEXCLAMATION);
        folderEdit_->setFocus();
        return;
    }
    accept();
}
