// The library over damaged files and malformed imports: opened, listed, checked, repaired and
// imported into. Three kinds of input:
//  - byte 0 odd: the rest is cut into a data file and an index file (byte 1 says where);
//  - byte 0 a multiple of 4: a sound library of 70 discs (two levels in every index) is damaged by
//    patches (byte 1: their count; each 4 bytes: file bit and 23-bit offset, then the new byte);
//  - byte 0 even otherwise: the rest is a text imported into the sound library, which must then
//    pass its check and export a text that reads back whole.
// A refused open must leave the files as they were; a repair that indexed every record, and any
// import into a sound library, must leave a library that passes its check. Crashes, hangs and
// sanitizer reports are bugs too.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/disc_keys.h"
#include "library/library.h"
#include "library/library_check.h"
#include "library/library_disc_walk.h"
#include "library/library_export.h"
#include "library/library_import.h"
#include "store/store_check.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kSoundDiscs = 70;
constexpr int kMostSteps = 2000;  // a walk of a damaged index stops here at the latest

fs::path folder;
Bytes soundData;
Bytes soundIndex;

std::string LibraryPath() {
    return (folder / "PLAVONA").string();
}

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::uint8_t* bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

DiscRecord Disc(int i) {
    DiscRecord record;
    record.artist = "Artist " + std::to_string(i % 9);
    record.title = "Title " + std::to_string(i);
    record.category = i % 2 ? "Rock" : "Jazz";
    record.songCount = static_cast<std::uint8_t>(1 + i % 7);
    int start = 150 + i;
    for (int k = 0; k < record.songCount; ++k) {
        const int length = 75 * (170 + 7 * k + i);
        record.songTable[static_cast<std::size_t>(k)].times = TrackTimesOfFrames(start, length);
        start += length;
    }
    return record;
}

void MakeSoundLibrary() {
    if (LibraryOpenOrCreate(LibraryPath()).outcome != LibraryOpenOutcome::created) {
        std::abort();
    }
    for (int i = 1; i <= kSoundDiscs; ++i) {
        const DiscRecord disc = Disc(i);
        if (!LibraryAddDisc(disc, TrackTableOf(disc)).stored) {
            std::abort();
        }
    }
    LibraryClose();
    soundData = ReadFile(folder / "PLAVONA.DAT");
    soundIndex = ReadFile(folder / "PLAVONA.IXC");
    // Two discs already there (one changed) and one new: an import updates and adds.
    std::ofstream text(folder / "import.txt", std::ios::binary);
    for (int i : {3, 40, kSoundDiscs + 1}) {
        DiscRecord disc = Disc(i);
        disc.purchaseNote = "Imported";
        text << ExportDiscText(MakeDiscIdentity(TrackTableOf(disc), disc.songCount, 2), disc);
    }
}

// Lists every index, reads every disc, checks, imports and deletes a disc: what a person does.
void UseOpenLibrary() {
    std::vector<std::int32_t> seen;
    for (int index = kIdentityIndex; index <= kLibraryIndexCount; ++index) {
        int steps = 0;
        LibraryWalkIndex(index, [&](const std::string&, std::int32_t n) {
            DiscRecord record;
            if (LibraryReadDisc(n, record) && index == kArtistIndex && seen.size() < 3) {
                seen.push_back(n);
            }
            return ++steps < kMostSteps;
        });
    }
    LibraryStatistics statistics;
    std::vector<LeftOutRecord> leftOut;
    ComputeLibraryStatistics(statistics, &leftOut);
    // The walk the list, the export and the disks window make, each record held to its check.
    for (const WalkEntries entries : {WalkEntries::walkedIndex, WalkEntries::allIndexes}) {
        int steps = 0;
        const LibraryDiscWalk walk = WalkLibraryDiscs(
            kIdentityIndex,
            [&](const std::string&, std::int32_t, const DiscRecord&) {
                return ++steps < kMostSteps;
            },
            entries);
        (void)LeftOutLines(walk.leftOut);
    }
    (void)CheckOpenLibrary();
    ImportSummary summary;
    std::string error;
    ImportLibraryText(folder / "import.txt", summary, error);
    for (const std::int32_t n : seen) {
        DiscRecord record;
        if (LibraryReadDisc(n, record)) {
            LibraryDeleteDisc(record, n);
        }
    }
}

void RemoveCopies() {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().string().find(".BAK") != std::string::npos) {
            fs::remove(entry.path());
        }
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Each change commits (fsync): in memory the fuzzer runs many times faster.
    char inMemory[] = "/dev/shm/plavona-library-fuzz-XXXXXX";
    char onDisk[] = "/tmp/plavona-library-fuzz-XXXXXX";
    const char* made = mkdtemp(inMemory);
    if (made == nullptr) {
        made = mkdtemp(onDisk);
    }
    if (made == nullptr) {
        std::abort();
    }
    folder = made;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
    if (!LibraryStartup()) {
        std::abort();
    }
    MakeSoundLibrary();
    return 0;
}

// Imports the text into the sound library: whatever the text, the library stays sound.
void ImportText(const std::uint8_t* text, std::size_t size) {
    WriteFile(folder / "PLAVONA.DAT", soundData.data(), soundData.size());
    WriteFile(folder / "PLAVONA.IXC", soundIndex.data(), soundIndex.size());
    WriteFile(folder / "fuzzed.txt", text, size);
    (void)ParseExportText(std::string(reinterpret_cast<const char*>(text), size));
    if (!LibraryOpen(LibraryPath()) || !LibraryIsOpen()) {
        std::abort();
    }
    ImportSummary summary;
    std::string error;
    const int before = LibraryRecordCount();
    ImportLibraryText(folder / "fuzzed.txt", summary, error);
    if (!CheckOpenLibrary().empty()) {
        std::abort();  // an import left the library unsound
    }
    // A disc added beside a namesake is an added disc, and no disc is lost by being updated.
    if (summary.addedBeside.size() > static_cast<std::size_t>(summary.added) ||
        LibraryRecordCount() != before + summary.added) {
        std::abort();
    }
    // What the import stored, every reader takes as it is: the export writes every disc and reads
    // back without a problem (a cost or a text the import let through that the record cannot
    // hold would make the export write what no import takes).
    std::string exportError;
    std::int32_t written = 0;
    std::vector<LeftOutRecord> leftOut;
    if (!ExportLibraryText(folder / "back.txt", exportError, &written, &leftOut) ||
        !leftOut.empty() || written != LibraryRecordCount()) {
        std::abort();
    }
    const Bytes back = ReadFile(folder / "back.txt");
    const ImportedText reread = ParseExportText(std::string(back.begin(), back.end()));
    if (!reread.problems.empty() || static_cast<std::int32_t>(reread.discs.size()) != written) {
        std::abort();
    }
    // Lines named as read in Windows-1252 exist, once each and in order.
    for (std::size_t k = 0; k < summary.windows1252Lines.size(); ++k) {
        if (summary.windows1252Lines[k] < 1 ||
            (k > 0 && summary.windows1252Lines[k] <= summary.windows1252Lines[k - 1])) {
            std::abort();
        }
    }
    LibraryClose();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    fs::remove(folder / "PLAVONA.DIA");
    fs::remove(folder / "PLAVONA.DIA.BAD");  // a refused journal would refuse every later input
    RemoveCopies();
    if ((data[0] & 3) == 2) {
        ImportText(data + 1, size - 1);
        return 0;
    }
    Bytes dataFile;
    Bytes indexFile;
    if (data[0] & 1) {
        const std::size_t rest = size - 2;
        const std::size_t cut = rest * data[1] / 255;
        dataFile.assign(data + 2, data + 2 + cut);
        indexFile.assign(data + 2 + cut, data + size);
    } else {
        dataFile = soundData;
        indexFile = soundIndex;
        const int count = data[1];
        for (int i = 0; i < count && 2 + 4 * static_cast<std::size_t>(i) + 3 < size; ++i) {
            const std::uint8_t* patch = data + 2 + 4 * i;
            const std::uint32_t where =
                patch[0] | (patch[1] << 8) | (static_cast<std::uint32_t>(patch[2]) << 16);
            Bytes& file = (where & 1) ? indexFile : dataFile;
            if (!file.empty()) {
                file[(where >> 1) % file.size()] = patch[3];
            }
        }
    }
    WriteFile(folder / "PLAVONA.DAT", dataFile.data(), dataFile.size());
    WriteFile(folder / "PLAVONA.IXC", indexFile.data(), indexFile.size());
    (void)CheckStoreFiles(LibraryPath());

    if (LibraryOpen(LibraryPath()) && LibraryIsOpen()) {
        UseOpenLibrary();
        LibraryClose();
        return 0;
    }
    if (ReadFile(folder / "PLAVONA.DAT") != dataFile ||
        ReadFile(folder / "PLAVONA.IXC") != indexFile) {
        std::abort();  // a refused library was written
    }
    if (!LibraryCanRepair(LibraryLastErrorCode())) {
        return 0;
    }
    const LibraryRepairReport report = LibraryRepair(LibraryPath());
    if (!report.repaired) {
        return 0;
    }
    (void)LibraryLostDiscLines(report.lost);
    // A repair mends or frees every record check would name, and frees what it cannot index:
    // whatever check still finds is a repair that left the library unsound.
    for (const std::string& fault : CheckOpenLibrary()) {
        std::fprintf(stderr, "after repair: %s\n", fault.c_str());
        std::abort();
    }
    UseOpenLibrary();
    LibraryClose();
    return 0;
}
