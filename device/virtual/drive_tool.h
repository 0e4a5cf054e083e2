#pragma once
// plavona-drive: the virtual drive's tray from the command line, as a hand at a real tray.
//   insert IMAGE.cue   put a disc image in (refused, and the tray left as it was, when the
//                      sheet is malformed or an audio file is missing); with --read-offset N
//                      the drive's digital audio reads like a drive whose read offset is N
//                      samples: asked for sample p it gives the disc's sample p - N; with
//                      --unreliable FROM-TO[:always] the sectors FROM..TO (from 0) read wrongly
//                      on a share of the reads, or on every read
//   eject              take it out
//   status             "empty", or the disc and its table of contents as the drive reports it,
//                      with its MusicBrainz, freedb and AccurateRip ids
//   make-image OUT.cue --tracks M:SS.FF,...   write a disc image of tones
//   setup              register the CD audio driver in SYSTEM.INI as an installer would, and
//                      put a demo disc in an empty virtual drive; name the PDF printer as the
//                      default printer in WIN.INI when it names none
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct DriveToolPlaces {
    std::filesystem::path tray;         // the drive state file
    std::filesystem::path cdromDevice;  // a machine with this device gets the "cdrom" driver
};

DriveToolPlaces DefaultDriveToolPlaces();

// The exit status: 0 done, 1 refused or failed (with the reason on `err`), 2 wrong usage.
int RunDriveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const DriveToolPlaces& places);

// The demo disc that the set-up puts in an empty virtual drive.
std::filesystem::path DemoDiscPath();
