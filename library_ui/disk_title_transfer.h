#pragma once
// The title pane's data exchange record: artist and title as the record's one-byte characters,
// each at most 29 characters and a terminator.
#include <array>
#include <cstddef>
#include <string>

struct DiskTitleTransfer {
    static constexpr size_t kFieldBytes = 30;

    std::array<char, kFieldBytes> artist{};
    std::array<char, kFieldBytes> title{};

    void SetArtist(const std::string& text);
    void SetTitle(const std::string& text);
    std::string Artist() const;
    std::string Title() const;
};
