#pragma once
// The title pane as the player has it: a DiskTitlePane from a disc's arrival to its removal, which
// alone holds the texts the user edits.
#include <QPointer>

#include "library_ui/disk_title_pane.h"
#include "library_ui/title_pane.h"

class PlayerTitlePane : public TitlePane {
  public:
    explicit PlayerTitlePane(WindowHost& host) : host_(host) {}
    ~PlayerTitlePane() override;
    PlayerTitlePane(const PlayerTitlePane&) = delete;
    PlayerTitlePane& operator=(const PlayerTitlePane&) = delete;

    bool Exists() const override { return !pane_.isNull(); }
    void Create(const std::string& artist, const std::string& title) override;
    void Close() override;
    std::string Artist() const override;
    std::string Title() const override;
    void ClearFields() override;

    DiskTitlePane* Window() const { return pane_.data(); }

  private:
    WindowHost& host_;
    QPointer<DiskTitlePane> pane_;
};
