#pragma once
// The texts a person typed for a disc in the library, for a rip of it: the record's artist, title,
// category and song titles, each whole and as it was written (the facts store keeps what the
// record's 30- and 50-character Latin fields cannot), so that the files carry the person's texts
// rather than a lookup's spelling. The lookup still gives the ids, label and the rest.
#include <optional>
#include <string>

#include "disc/disc_toc.h"
#include "rip/rip_plan.h"

// The texts of the disc with table of contents `toc` in the library at `libraryPath` (the path
// without extension), empty where the record has none. Nothing when the library does not hold the
// disc or has no files there; nothing either, with `problem` saying why, when it cannot be read.
// Opens the library for reading and closes it again: for a process that does not hold it open.
std::optional<RipTexts> LibraryRipTexts(const std::string& libraryPath, const DiscToc& toc,
                                        std::string& problem);
