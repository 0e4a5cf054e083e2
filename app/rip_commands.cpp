// The Disk menu's "Save Disc as &Files..." (the disc saved as FLAC files, with a sheet and a log,
// while the player goes on playing; the library's disc then knows where its rip is) and "Open Disc
// &Image..." (a CUE sheet put in the virtual drive, as plavona-drive insert does), and the Library
// menu's "Play from Fi&les" (a disc's rip put there and played).
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <fstream>
#include <functional>
#include <system_error>

#include "accuraterip/accuraterip_fetch.h"
#include "app/disc_text.h"
#include "app/player_window.h"
#include "device/cd_audio_driver.h"
#include "device/virtual/disc_image.h"
#include "device/virtual/drive_state_file.h"
#include "library/disc_facts_release.h"
#include "library/library.h"
#include "library/library_disc_facts.h"
#include "library/record_texts.h"
#include "library/utf8_text.h"
#include "library_ui/song_list.h"
#include "library_ui/title_pane.h"
#include "platform/core/ini_profile.h"
#include "platform/core/windows_directory.h"
#include "platform/message_box.h"
#include "rip/release_tags.h"
#include "rip/rip_drive.h"
#include "rip/rip_settings.h"
#include "rip_scan/rip_disc.h"
#include "rip_scan/rip_places.h"
#include "rip_scan/rip_verdict.h"
#include "rip_ui/rip_progress_window.h"
#include "rip_ui/save_disc_dialog.h"
#include "tools/file_dialog.h"

namespace {

const QString kSaveCaption = QStringLiteral("Save Disc as Files");
const QString kOpenCaption = QStringLiteral("Open Disc Image");
const QString kPlayFilesCaption = QStringLiteral("Play from Files");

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

// The sheet that puts a rip in the drive: the rip's own, or for per-track files without one a
// sheet over them, kept in the Windows directory under a name of that folder's own (the drive
// reads it for as long as it holds the disc). Empty, with `error`, when there is none.
std::filesystem::path SheetOfRip(const std::filesystem::path& rip, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(rip, ec)) {
        return rip;
    }
    const std::vector<RipPlace> places = FindRipPlaces({rip}).places;
    const auto place = std::find_if(places.begin(), places.end(), [&rip](const RipPlace& p) {
        return p.kind == RipKind::TrackFiles && p.path == rip;
    });
    if (place == places.end()) {
        error = "it holds no FLAC files without a sheet any more";
        return {};
    }
    const RipDiscResult read = ReadRipDisc(*place);
    if (!read.disc) {
        error = read.error;
        return {};
    }
    const std::string text = TrackFilesSheet(*read.disc);
    if (text.empty()) {
        error = "a file's name cannot be written in a sheet";
        return {};
    }
    char name[40];
    std::snprintf(name, sizeof name, "RIP%016zX.CUE", std::hash<std::string>{}(rip.string()));
    const std::filesystem::path sheet = WindowsDirectory() / name;
    // Written again only when it changed: the drive takes a changed sheet for another disc.
    std::ifstream kept(sheet, std::ios::binary);
    const std::string keptText((std::istreambuf_iterator<char>(kept)),
                               std::istreambuf_iterator<char>());
    if (kept && keptText == text) {
        return sheet;
    }
    kept.close();
    std::ofstream out(sheet, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        error = "no sheet for its files can be written in " + WindowsDirectory().string();
        return {};
    }
    return sheet;
}

}  // namespace

ReleaseFacts PlayerWindow::ReleaseOfDisc() const {
    if (chosenReleaseDisc_ == discSerial_) {
        return chosenRelease_;
    }
    return ReleaseFactsOfDisc(record_.facts);
}

RipTexts PlayerWindow::RipTextsOfDisc() const {
    // The texts as people wrote them (the originals the library keeps beside its Latin forms);
    // tags and file names are UTF-8.
    RipTexts texts;
    texts.artist = WholeUnlessEdited(wholeArtist_, pane_.Artist(), kPaneFieldLength);
    texts.title = WholeUnlessEdited(wholeTitle_, pane_.Title(), kPaneFieldLength);
    texts.genre = WholeText(record_, kCategoryField);
    const int tracks = std::clamp<int>(state_.tracksOnDisc, 0, kMaxTracks);
    for (int k = 1; k <= tracks; ++k) {
        texts.songs.push_back(
            WholeUnlessEdited(savedTitles_[k - 1], songs_.SongTitle(k), kSongFieldLength));
    }
    const ReleaseFacts release = ReleaseOfDisc();
    if (!release.Empty()) {
        WholeWhereCut(texts.artist, release.artist, kPaneFieldLength);
        WholeWhereCut(texts.title, release.title, kPaneFieldLength);
        for (size_t k = 0; k < texts.songs.size() && k < release.tracks.size(); ++k) {
            WholeWhereCut(texts.songs[k], release.tracks[k].title, kSongFieldLength);
        }
        AddReleaseFacts(release, texts);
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
    QStringList gaps;
    if (ReleaseOfDisc().Empty()) {
        gaps << QStringLiteral("without the tags and cover of a release found online: ") +
                    WhyNoRelease();
    }
    if (request.coverUse != CoverArtUse::None) {
        const size_t noted = request.notes.size();
        request.cover = CoverForRip(request.notes);
        if (!request.cover && request.notes.size() > noted) {
            // The log's note is a sentence of its own ("No cover: why.").
            QString why = QString::fromStdString(request.notes.back());
            why.remove(QRegularExpression(QStringLiteral("^No cover: |\\.$")));
            gaps << QStringLiteral("without its cover: ") + why;
        }
    }
    request.program = RipProgramName();
    request.retries = settings.retries;
    if (!settings.accurateRip.empty()) {
        request.accurateRip = MakeAccurateRipFetcher(settings.accurateRip);
    }
    rip_ = new RipProgressWindow(this, std::move(source), std::move(request));
    // The disc as it was when the rip began: the library's disc of the same tracks learns where
    // its rip went.
    const TrackTable table = state_.trackTable;
    const int tracks = state_.tracksOnDisc;
    RipProgressWindow* window = rip_;
    connect(rip_, &RipProgressWindow::ripEnded, this, [this, window, table, tracks] {
        if (window->Result()) {
            KeepRipInLibrary(*window->Result(), table, tracks);
        }
    });
    connect(rip_, &RipProgressWindow::ripEnded, rip_, &QObject::deleteLater);
    rip_->show();
    // Told once the rip is under way, which a message must not hold up.
    TellRipGaps(gaps);
}

void PlayerWindow::KeepRipInLibrary(const RipResult& result, const TrackTable& table, int tracks) {
    if (result.outcome != RipOutcome::Saved || result.sheet.empty() || !state_.libraryOpen) {
        return;
    }
    const LibraryFindResult found = LibraryFindDisc(table, tracks);
    DiscFacts facts;
    if (!found.found || !LibraryDiscFacts(found.recordNumber, facts)) {
        return;  // not in the library: nothing to keep it with
    }
    facts.ripSheet = std::filesystem::absolute(result.sheet).string();
    // The database's verdict when it was asked; none when it was not.
    facts.ripVerdict = result.verdicts.empty() ? std::string() : DiscVerdictText(result.verdicts);
    if (LibraryKeepDiscFacts(found.recordNumber, facts)) {
        // The player's copies of the disc keep up, so that a later save keeps the rip too.
        if (discKnown_ && LibraryFindDisc(state_.trackTable, state_.tracksOnDisc).recordNumber ==
                              found.recordNumber) {
            record_.facts = facts;
            savedRecord_.facts = facts;
        }
        ShowPlayFromFilesState();
    }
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
    PutSheetInDrive(dialog.path().toStdString(), kOpenCaption);
}

bool PlayerWindow::PutSheetInDrive(const std::filesystem::path& sheet, const QString& caption) {
    const DiscImageResult loaded = LoadDiscImage(sheet);
    if (!loaded.image) {
        MessageBox(
            this,
            QStringLiteral("%1 cannot be put in the drive: %2.")
                .arg(QString::fromStdString(sheet.string()), QString::fromStdString(loaded.error)),
            caption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!DriveStateFile(DefaultDriveStateFile()).Insert(sheet)) {
        MessageBox(this, QStringLiteral("The virtual drive's tray file cannot be written."),
                   caption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void PlayerWindow::ShowDriveKindInMenu() {
    if (VirtualDriveInUse()) {
        menu_.EnableItem(kOpenDiscImageItem);
    } else {
        menu_.GrayItem(kOpenDiscImageItem);
    }
    ShowPlayFromFilesState();
}

RipProgressWindow* PlayerWindow::RipUnderWay() const {
    return rip_;
}

void PlayerWindow::ShowPlayFromFilesState() {
    if (VirtualDriveInUse() && disks_.Exists() && !disks_.CurrentRip().empty()) {
        menu_.EnableItem(kPlayFromFilesItem);
    } else {
        menu_.GrayItem(kPlayFromFilesItem);
    }
}

void PlayerWindow::PlayFromFilesCommand() {
    const std::string rip = disks_.CurrentRip();
    if (!VirtualDriveInUse() || rip.empty()) {
        return;  // grayed
    }
    std::string error;
    const std::filesystem::path sheet = SheetOfRip(rip, error);
    if (sheet.empty()) {
        MessageBox(this,
                   QStringLiteral("%1 cannot be put in the drive: %2.")
                       .arg(QString::fromStdString(rip), QString::fromStdString(error)),
                   kPlayFilesCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The same rip already in the drive arrives no more: it plays as Play plays it.
    if (DriveStateFile(DefaultDriveStateFile()).Disc() == sheet) {
        if (state_.deviceOpen && state_.discInfoRead && !state_.playing) {
            PlayCommand();
        }
        return;
    }
    if (PutSheetInDrive(sheet, kPlayFilesCaption)) {
        playRipPending_ = true;
        playRipAfterRead_ = discReadCount_;
    }
}

void PlayerWindow::PlayRipWhenArrived() {
    if (!playRipPending_ || discReadCount_ == playRipAfterRead_ || !state_.deviceOpen ||
        !state_.discInfoRead) {
        return;
    }
    playRipPending_ = false;
    if (!state_.playing) {
        PlayCommand();
    }
}
