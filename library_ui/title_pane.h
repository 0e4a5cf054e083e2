#pragma once
// What the player asks of the disk title pane: the artist and title fields above the middle area,
// which live exactly as long as a disc is in the drive.
#include <cstddef>
#include <string>

// Each field holds 29 characters and its terminator.
constexpr size_t kPaneFieldLength = 29;

class TitlePane {
  public:
    virtual ~TitlePane() = default;

    virtual bool Exists() const = 0;
    // Created at a disc's arrival with the fields the player gives it; closed at its removal.
    virtual void Create(const std::string& artist, const std::string& title) = 0;
    virtual void Close() = 0;
    // The fields as the user has edited them.
    virtual std::string Artist() const = 0;
    virtual std::string Title() const = 0;
    virtual void ClearFields() = 0;
};
