#pragma once
// File and folder names made from a disc's texts, safe on any Linux file system and for the
// programs that list them: no "/", no control characters, no leading dot (no hidden file, no "."
// or ".."), valid UTF-8, at most kMaxNameBytes bytes, cut between characters. A name is also
// one a CUE sheet can hold: no '"' (the sheet cannot escape it) and no "\" (a separator there).
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

constexpr size_t kMaxNameBytes = 200;

// `text` made safe, with `suffix` (".flac") kept whole at the end; `fallback` when nothing of
// the text is left.
std::string SafeFileName(std::string_view text, std::string_view suffix, std::string_view fallback);

// The names already given in one folder: a name given twice gets " (2)", " (3)", ... before its
// suffix, still within kMaxNameBytes. Names compare without regard to ASCII case, so that the
// files stay apart on a case-folding file system too.
class NameSet {
  public:
    std::string Claim(std::string_view text, std::string_view suffix, std::string_view fallback);
    bool Contains(std::string_view name) const;
    void Add(std::string_view name);

  private:
    std::set<std::string> folded_;
};
