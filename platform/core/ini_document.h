#pragma once
// The text of one INI file as lines, so that a change to one key leaves every other line (comments,
// blank lines, order, unknown entries) exactly as it was.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniDocument {
  public:
    IniDocument() = default;
    // Splits `text` into lines; the first line break found (CR LF or LF) is the one new lines get.
    explicit IniDocument(std::string_view text);

    // The value of `key` in `section` (both without regard to case), trimmed of blanks and of one
    // pair of enclosing quotes; nullopt when either is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Replaces the value of an existing key, or adds the key at the end of its section, or adds
    // the section at the end of the file.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    std::string Text() const;

  private:
    struct SectionRange {
        size_t header;  // index of the "[name]" line
        size_t end;     // one past the section's last line
    };
    std::optional<SectionRange> FindSection(std::string_view section) const;
    std::optional<size_t> FindKey(const SectionRange& range, std::string_view key) const;

    std::vector<std::string> lines_;
    std::string lineBreak_ = "\n";
    bool endsWithBreak_ = true;
    bool byteOrderMark_ = false;  // editors that save UTF-8 often put one in front
};
