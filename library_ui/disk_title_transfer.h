#pragma once
// The title pane's data exchange record: artist and title in any language (UTF-8), each at most
// 29 characters.
#include <cstddef>
#include <string>

struct DiskTitleTransfer {
    static constexpr size_t kFieldCharacters = 29;

    std::string artist;
    std::string title;

    void SetArtist(const std::string& text);
    void SetTitle(const std::string& text);
    std::string Artist() const;
    std::string Title() const;
};
