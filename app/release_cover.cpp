// The front cover of the release the person chose for the disc (now or when it was saved): fetched
// when the disc is first saved as files, embedded and written with the rip, and shown by the
// desktop's media controls while the disc is in the drive.
#include <QDir>
#include <QStandardPaths>

#include "app/player_window.h"
#include "lookup/cover_art_fetch.h"
#include "platform/core/atomic_file.h"

std::optional<CoverArt> PlayerWindow::CoverForRip(std::vector<std::string>& notes) {
    const ReleaseFacts release = ReleaseOfDisc();
    if (release.releaseId.empty()) {
        return std::nullopt;
    }
    if (chosenCover_ && coverDisc_ == discSerial_ && coverRelease_ == release.releaseId) {
        return chosenCover_;
    }
    chosenCover_.reset();
    chosenCoverFile_.clear();
    const int disc = discSerial_;
    fetchingCover_ = true;
    QtLookupClock clock;
    const CoverFetched fetched = FetchCoverNow(ReadCoverArtServer(), release.releaseId, clock);
    fetchingCover_ = false;
    if (!fetched.cover) {
        notes.push_back(fetched.note);  // for the rip's log; the rip goes on without
        return std::nullopt;
    }
    if (disc != discSerial_) {
        return std::nullopt;  // the disc left while its cover came
    }
    chosenCover_ = fetched.cover;
    coverDisc_ = disc;
    coverRelease_ = release.releaseId;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    // Named by the release id, which holds only hex digits and dashes.
    const std::string file = QDir(folder).filePath(QStringLiteral("plavona-cover-")).toStdString() +
                             release.releaseId + "." +
                             (chosenCover_->kind == CoverImageKind::Png ? "png" : "jpg");
    if (ReplaceFileAtomically(file, chosenCover_->bytes)) {
        chosenCoverFile_ = file;
    }
    return chosenCover_;
}

std::string PlayerWindow::CoverFile() const {
    return coverDisc_ == discSerial_ && chosenCover_ && coverRelease_ == ReleaseOfDisc().releaseId
               ? chosenCoverFile_
               : std::string();
}
