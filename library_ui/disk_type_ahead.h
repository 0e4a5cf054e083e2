#pragma once
// Typing in the disks window: the letters typed one after another make a prefix of the first field
// of the sort key (the artist in artist order, the title in title order, the category in category
// order), and the window moves to the first row whose field starts with it. A pause starts the
// prefix afresh, as list boxes do.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class DiskRows;

class DiskTypeAhead {
  public:
    // Milliseconds on a clock that never goes back; the program's own by default, a hand-set one in
    // tests.
    using Clock = std::function<int64_t()>;
    static constexpr int64_t kPauseMs = 1000;

    explicit DiskTypeAhead(Clock clock = {});

    // `utf8` typed now, in any script: the prefix it makes with the letters typed before it, in
    // the record's characters as the keys hold it (the Latin form of a script the record's bytes
    // cannot hold: "Ки" finds "Кино", whose key is "KINO").
    const std::string& Type(const std::string& utf8);
    void Reset() { typed_.clear(); }

  private:
    Clock clock_;
    std::string typed_;   // UTF-8, as typed
    std::string prefix_;  // its Latin form
    int64_t lastTyped_ = 0;
};

// The first row (from 1) of `rows` listed by `sortIndex` and `filter` whose sort key starts with
// `prefix` in any case; none when no row does. The disc is found by a key search in the index; only
// its row number needs the list as far as that disc, which the rows keep for the paint.
std::optional<int32_t> FirstRowStartingWith(DiskRows& rows, int sortIndex,
                                            const std::optional<std::string>& filter,
                                            const std::string& prefix);
