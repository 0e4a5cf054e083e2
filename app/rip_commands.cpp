// The Disk menu's "Save Disc as &Files..." (the disc saved as FLAC files, with a sheet and a log,
// while the player goes on playing) and "Open Disc &Image..." (a CUE sheet put in the virtual
// drive, as plavona-drive insert does).
#include <QString>
#include <algorithm>

#include "accuraterip/accuraterip_fetch.h"
#include "app/player_window.h"
#include "device/cd_audio_driver.h"
#include "device/virtual/disc_image.h"
#include "device/virtual/drive_state_file.h"
#include "library/record_texts.h"
#include "library/utf8_text.h"
#include "library_ui/song_list.h"
#include "library_ui/title_pane.h"
#include "platform/core/ini_profile.h"
#include "platform/message_box.h"
#include "rip/release_tags.h"
#include "rip/rip_drive.h"
#include "rip/rip_settings.h"
#include "rip_ui/rip_progress_window.h"
#include "rip_ui/save_disc_dialog.h"
#include "tools/file_dialog.h"

namespace {

const QString kSaveCaption = QStringLiteral("Save Disc as Files");
const QString kOpenCaption = QStringLiteral("Open Disc Image");

// The library's full text where the field shows it unchanged (the field may be shorter than the
// record's), else the field as the user left it.
std::string Unedited(const std::string& stored, const std::string& shown, size_t fieldLength) {
    return shown == CutToCharacters(stored, fieldLength) ? stored : shown;
}

// A field filled from the chosen release shows its text cut to the field's width; the tags take it
// whole while the field still begins as it.
void WholeWhereCut(std::string& text, const std::string& whole, size_t fieldLength) {
    if (!text.empty() && text.size() >= std::min(whole.size(), fieldLength) &&
        whole.compare(0, text.size(), text) == 0) {
        text = whole;
    }
}

bool VirtualDriveInUse() {
    QString driver =
        QString::fromStdString(GetPrivateProfileString("MCI", "CDAudio", "", "SYSTEM.INI"));
    return driver.compare(QLatin1String(kCdAudioDriverVirtual), Qt::CaseInsensitive) == 0;
}

}  // namespace

RipTexts PlayerWindow::RipTextsOfDisc() const {
    // The texts as people wrote them (the originals the library keeps beside its Latin forms);
    // tags and file names are UTF-8.
    RipTexts texts;
    texts.artist = Unedited(ShownText(record_, kArtistField), pane_.Artist(), kPaneFieldLength);
    texts.title = Unedited(ShownText(record_, kTitleField), pane_.Title(), kPaneFieldLength);
    texts.genre = ShownText(record_, kCategoryField);
    const int tracks = std::clamp<int>(state_.tracksOnDisc, 0, kMaxTracks);
    for (int k = 1; k <= tracks; ++k) {
        texts.songs.push_back(
            Unedited(ShownText(record_, SongField(k)), songs_.SongTitle(k), kSongFieldLength));
    }
    if (chosenReleaseDisc_ == discSerial_) {
        WholeWhereCut(texts.artist, chosenRelease_.artist, kPaneFieldLength);
        WholeWhereCut(texts.title, chosenRelease_.title, kPaneFieldLength);
        for (size_t k = 0; k < texts.songs.size() && k < chosenRelease_.tracks.size(); ++k) {
            WholeWhereCut(texts.songs[k], chosenRelease_.tracks[k].title, kSongFieldLength);
        }
        AddReleaseFacts(chosenRelease_, texts);
    }
    return texts;
}

void PlayerWindow::SaveDiscAsFilesCommand() {
    if (rip_) {
        rip_->raise();
        rip_->activateWindow();
        return;
    }
    if (state_.tracksOnDisc <= 0) {
        MessageBox(this, QStringLiteral("There is no disc in the drive to save."), kSaveCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A physical drive cannot read for a rip and play at once; an image can.
    if (RipReadsPhysicalDrive() && (state_.playing || state_.paused)) {
        MessageBox(this,
                   QStringLiteral("The disc cannot be saved while the drive plays it. Stop it, "
                                  "then choose Save Disc as Files again."),
                   kSaveCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (fetchingCover_) {
        return;  // the cover for the rip asked a moment ago is still on its way
    }
    SaveDiscDialog dialog(this, ReadRipSettings());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const RipSettings settings = dialog.Settings();
    WriteRipSettings(settings);  // a setting not kept is no reason to refuse the rip
    std::string error;
    std::unique_ptr<RipSource> source = OpenConfiguredRipSource(settings.readOffset, error);
    if (!source) {
        MessageBox(
            this, QStringLiteral("The disc cannot be read: %1.").arg(QString::fromStdString(error)),
            kSaveCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    RipRequest request;
    request.folder = settings.folder;
    request.level = settings.level;
    request.format = settings.format;
    request.opusBitrate = settings.opusBitrate;
    if (!settings.note.empty()) {
        request.notes.push_back(settings.note);
    }
    request.texts = RipTextsOfDisc();
    request.coverUse = settings.coverArt;
    if (request.coverUse != CoverArtUse::None) {
        request.cover = CoverForRip(request.notes);
    }
    request.program = RipProgramName();
    request.retries = settings.retries;
    if (!settings.accurateRip.empty()) {
        request.accurateRip = MakeAccurateRipFetcher(settings.accurateRip);
    }
    rip_ = new RipProgressWindow(this, std::move(source), std::move(request));
    connect(rip_, &RipProgressWindow::ripEnded, rip_, &QObject::deleteLater);
    rip_->show();
}

void PlayerWindow::OpenDiscImageCommand() {
    if (!VirtualDriveInUse()) {
        return;  // grayed: images play only in the virtual drive
    }
    // Where Save Disc as Files puts its sheets is where a person looks for one first.
    FileDialog dialog(this, FileDialogKind::Open, QStringLiteral("*.cue"),
                      QString::fromStdString(ReadRipSettings().folder.string()));
    dialog.setWindowTitle(kOpenCaption);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::filesystem::path sheet = dialog.path().toStdString();
    const DiscImageResult loaded = LoadDiscImage(sheet);
    if (!loaded.image) {
        MessageBox(this,
                   QStringLiteral("%1 cannot be put in the drive: %2.")
                       .arg(dialog.path(), QString::fromStdString(loaded.error)),
                   kOpenCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!DriveStateFile(DefaultDriveStateFile()).Insert(sheet)) {
        MessageBox(this, QStringLiteral("The virtual drive's tray file cannot be written."),
                   kOpenCaption, MB_OK | MB_ICONEXCLAMATION);
    }
}

void PlayerWindow::ShowDriveKindInMenu() {
    if (VirtualDriveInUse()) {
        menu_.EnableItem(kOpenDiscImageItem);
    } else {
        menu_.GrayItem(kOpenDiscImageItem);
    }
}

RipProgressWindow* PlayerWindow::RipUnderWay() const {
    return rip_;
}
