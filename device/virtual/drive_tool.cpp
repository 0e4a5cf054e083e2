/*
 * Runs the plavona-drive commands: RunDriveTool matches the first argument and the argument count
 * to one handler. Each handler writes a result line to out or a reason to err, and returns the
 * exit code. insert checks the sheet with LoadDiscImage before it writes the tray through
 * DriveStateFile, so a refused image leaves the tray as it was. status reads the tray through
 * VirtualDrive and prints its table of contents and disc ids. setup writes the SYSTEM.INI and
 * WIN.INI entries only where they are empty, then inserts the demo disc for the virtual driver
 * with an empty tray, making a tone image first when none loads.
 */
#include "device/virtual/drive_tool.h"

#include <cstdio>
#include <ostream>

#include "device/cd_audio_driver.h"
#include "device/disc_ids.h"
#include "device/virtual/cue_sheet.h"
#include "device/virtual/disc_image.h"
#include "device/virtual/tone_image.h"
#include "device/virtual/virtual_drive.h"
#include "disc/disc_time.h"
#include "platform/core/ini_profile.h"
#include "platform/core/windows_directory.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: plavona-drive insert IMAGE.cue | eject | status | "
    "make-image OUT.cue --tracks M:SS.FF,... | setup\n"
    "  insert IMAGE.cue     put a disc image (a CUE sheet and its audio files) in the virtual\n"
    "                       drive; a sheet that cannot be played is refused\n"
    "  eject                take the disc out of the virtual drive\n"
    "  status               \"empty\", or the disc, its table of contents and its MusicBrainz\n"
    "                       and freedb ids\n"
    "  make-image OUT.cue --tracks M:SS.FF,...\n"
    "                       write a disc image of tones, one track for each length\n"
    "  setup                register the CD audio driver in SYSTEM.INI, put the demo disc in\n"
    "                       an empty virtual drive, and name the PDF printer in WIN.INI when\n"
    "                       it names none\n"
    "  --help               show this help; --version shows the version\n"
    "Exit codes: 0 done, 1 refused or failed, 2 usage.\n";
// Track lengths in M:SS.FF form for the demo disc, parsed with ParseTrackLengths when setup has to
// make it.
constexpr const char* kDemoTracks = "0:20.00,0:35.00,0:12.40";
// The default printer the set-up names when there is none: the PDF printer, writing PLAVONA.PDF
// in the home folder (print/default_printer.h).
constexpr const char* kPdfPrinterEntry = "Plavona PDF,PDF,PLAVONA.PDF";

int Insert(const std::string& cue, std::ostream& out, std::ostream& err,
           const DriveToolPlaces& places) {
    std::error_code ec;
    // The one normalised path is both loaded and written, so the tray names exactly the sheet that
    // was checked.
    const fs::path absolute = fs::absolute(cue, ec).lexically_normal();
    const DiscImageResult loaded = LoadDiscImage(absolute);
    if (!loaded.image) {
        err << "plavona-drive: cannot insert " << cue << ": " << loaded.error << "\n";
        return 1;
    }
    // Called with the default offset and no unreliable sectors; since the whole file is replaced,
    // any earlier read-offset or unreliable line is dropped.
    if (!DriveStateFile(places.tray).Insert(absolute)) {
        err << "plavona-drive: cannot write the drive's state to " << places.tray.string() << "\n";
        return 1;
    }
    out << "inserted " << absolute.string() << "\n";
    return 0;
}

int Eject(std::ostream& out, std::ostream& err, const DriveToolPlaces& places) {
    if (!DriveStateFile(places.tray).Eject()) {
        err << "plavona-drive: cannot write the drive's state to " << places.tray.string() << "\n";
        return 1;
    }
    out << "ejected\n";
    return 0;
}

int Status(std::ostream& out, std::ostream& err, const DriveToolPlaces& places) {
    // A fresh VirtualDrive over the tray file reports what the player would see. An empty or
    // unreadable tray still exits 0, with the drive's problem on err only when it names one.
    VirtualDrive drive(places.tray);
    const DriveStatus status = drive.Status();
    const std::optional<DiscToc> toc = drive.Toc();
    if (status != DriveStatus::Ready || !toc) {
        out << "empty\n";
        if (!drive.Problem().empty()) {
            err << "plavona-drive: the disc in the tray cannot be read: " << drive.Problem()
                << "\n";
        }
        return 0;
    }
    // The sheet path is read through a separate DriveStateFile over the same file.
    out << "disc " << DriveStateFile(places.tray).Disc().string() << "\n";
    out << "tracks " << toc->tracks.size() << " first " << toc->firstTrack << " last "
        << toc->lastTrack << "\n";
    for (const TocTrack& track : toc->tracks) {
        char number[8];
        // Two-digit track number: track 3 prints as "03".
        std::snprintf(number, sizeof number, "%02d", track.number);
        out << number << (track.audio ? " audio " : " data ") << MsfText(track.start) << " "
            << track.length << "\n";
    }
    out << "leadout " << MsfText(toc->leadOut) << "\n";
    // The ids are printed only when ComputeDiscIds produces them.
    if (const std::optional<DiscIds> ids = ComputeDiscIds(*toc)) {
        out << "musicbrainz ID " << ids->musicBrainz << "\n";
        out << "freedb ID " << ids->freedb << "\n";
    }
    return 0;
}

int MakeImage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Receives the whole argument list and accepts only "make-image OUT.cue --tracks LIST"; any
    // other shape is a usage error, exit 2.
    if (args.size() != 4 || args[2] != "--tracks") {
        err << kUsage;
        return 2;
    }
    std::string error;
    const auto lengths = ParseTrackLengths(args[3], error);
    // Whichever step fails fills `error`, so one message covers both parsing and writing.
    if (!lengths || !WriteToneImage(args[1], *lengths, error)) {
        err << "plavona-drive: " << error << "\n";
        return 1;
    }
    out << "wrote " << args[1] << " with " << lengths->size() << " tracks\n";
    return 0;
}

int Setup(std::ostream& out, std::ostream& err, const DriveToolPlaces& places) {
    // An existing CDAudio entry is kept as it is. Only an empty one is written: "cdrom" when the
    // device path exists, else the virtual driver. An error from fs::exists counts as no device.
    std::string driver = GetPrivateProfileString("MCI", "CDAudio", "", "SYSTEM.INI");
    if (driver.empty()) {
        std::error_code ec;
        driver = fs::exists(places.cdromDevice, ec) ? kCdAudioDriverCdrom : kCdAudioDriverVirtual;
        if (!WritePrivateProfileString("MCI", "CDAudio", driver, "SYSTEM.INI")) {
            err << "plavona-drive: cannot write SYSTEM.INI in " << WindowsDirectory().string()
                << "\n";
            return 1;
        }
        out << "registered the CD audio driver: [MCI] CDAudio=" << driver << "\n";
    }
    // A machine without a printer prints to a PDF file, so that the library's report works at once.
    if (GetProfileString("windows", "device", "").empty()) {
        if (!WritePrivateProfileString("windows", "device", kPdfPrinterEntry, "WIN.INI")) {
            err << "plavona-drive: cannot write WIN.INI in " << WindowsDirectory().string() << "\n";
            return 1;
        }
        out << "registered the PDF printer: [windows] device=" << kPdfPrinterEntry << "\n";
    }
    // The demo goes in only when the driver, existing or just chosen, is the virtual one and the
    // tray is empty.
    if (driver != kCdAudioDriverVirtual || !DriveStateFile(places.tray).Disc().empty()) {
        return 0;
    }
    const fs::path demo = DemoDiscPath();
    // A demo image that already loads is reused; otherwise it is written again from kDemoTracks.
    if (!LoadDiscImage(demo).image) {
        std::string error;
        const auto lengths = ParseTrackLengths(kDemoTracks, error);
        if (!lengths || !WriteToneImage(demo, *lengths, error)) {
            err << "plavona-drive: cannot make the demo disc: " << error << "\n";
            return 1;
        }
    }
    // Inserted through the same handler as the insert command, so it prints and returns as that
    // command does.
    return Insert(demo.string(), out, err, places);
}

}  // namespace

DriveToolPlaces DefaultDriveToolPlaces() {
    // The default tray file and the default CD-ROM device path.
    return {DefaultDriveStateFile(), kDefaultCdromPath};
}

fs::path DemoDiscPath() {
    return WindowsDirectory() / "DEMODISC.cue";
}

int RunDriveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const DriveToolPlaces& places) {
    // With no arguments the command is empty and falls through to the usage text.
    const std::string command = args.empty() ? "" : args[0];
    if (command == "insert" && args.size() == 2) {
        return Insert(args[1], out, err, places);
    }
    if (command == "eject" && args.size() == 1) {
        return Eject(out, err, places);
    }
    if (command == "status" && args.size() == 1) {
        return Status(out, err, places);
    }
    // make-image checks its own argument count.
    if (command == "make-image") {
        return MakeImage(args, out, err);
    }
    if (command == "setup" && args.size() == 1) {
        return Setup(out, err, places);
    }
    if ((command == "help" || command == "--help") && args.size() == 1) {
        out << kUsage;
        return 0;
    }
    // An unknown command or a wrong argument count prints the usage to err and exits 2.
    err << kUsage;
    return 2;
}
