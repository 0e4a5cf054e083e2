/*
 * Looks up a disc in the library on disk by its table of contents and copies the record's whole
 * texts out for a rip. A LibraryReading object brackets the work: it holds the library's messages
 * and starts the library, and on every return after a successful start its destructor closes and
 * shuts the library down again. The steps run in a fixed order: check that store files exist,
 * start, open for reading, find the disc, read its record, copy the texts.
 */
#include "rip_library/library_rip_texts.h"

#include <algorithm>

#include "library/library.h"
#include "library/record_originals.h"
#include "library/record_texts.h"
#include "rip_scan/rip_disc.h"
#include "store/store_file_names.h"

namespace {

// The library started, opened for reading and closed again whatever happens in between.
class LibraryReading {
  public:
    // started_ comes from LibraryStartup, and the destructor closes and shuts down only when that
    // start succeeded.
    LibraryReading() : started_(LibraryStartup()) {}
    ~LibraryReading() {
        if (started_) {
            LibraryClose();
            LibraryShutdown();
        }
    }
    // Copying is deleted so the close and shutdown run exactly once.
    LibraryReading(const LibraryReading&) = delete;
    LibraryReading& operator=(const LibraryReading&) = delete;
    bool Started() const { return started_; }

  private:
    // Declared before started_, so it is built before LibraryStartup runs. Members are destroyed
    // after the destructor body, so messages are still held while the library is closed and shut
    // down.
    LibraryMessagesHeld quiet_;  // the caller says what went wrong, once
    bool started_;
};

}  // namespace

std::optional<RipTexts> LibraryRipTexts(const std::string& libraryPath, const DiscToc& toc,
                                        std::string& problem) {
    // Returns nothing with `problem` left untouched, since no store files means no typed texts.
    if (!FindStoreFiles(libraryPath).data) {
        return std::nullopt;  // no library there: nothing was typed
    }
    LibraryReading library;
    if (!library.Started()) {
        problem = "the library cannot be read: not enough memory";
        return std::nullopt;
    }
    if (!LibraryOpenForReading(libraryPath)) {
        // LibraryLastErrorCode is read straight after the failed open, so the code is that open's.
        problem = "the library " + libraryPath + " cannot be read (store error " +
                  std::to_string(LibraryLastErrorCode()) + "); the texts are the lookup's";
        return std::nullopt;
    }
    // The disc is found from the track table and count derived from the toc, as ReadRipDisc's
    // callers do.
    const LibraryFindResult found = LibraryFindDisc(TrackTableOfToc(toc), TrackCountOfToc(toc));
    DiscRecord record;
    // A record that is found but cannot be read is treated like an absent disc, with `problem`
    // unchanged.
    if (!found.found || !LibraryReadDisc(found.recordNumber, record)) {
        return std::nullopt;
    }
    RipTexts texts;
    texts.artist = WholeText(record, kArtistField);
    texts.title = WholeText(record, kTitleField);
    texts.genre = WholeText(record, kCategoryField);
    // The count is clamped to 0..kMaxTracks so a damaged songCount cannot reach past the song
    // fields. A count of 0 gives an empty songs list, and song k (from 1) is read from
    // SongField(k).
    const int songs = std::clamp<int>(record.songCount, 0, kMaxTracks);
    for (int k = 1; k <= songs; ++k) {
        texts.songs.push_back(WholeText(record, SongField(k)));
    }
    return texts;
}
