#pragma once
// The strip between the player's panel and the song list with the disc's artist and title, each
// in an edit of at most 29 record characters under its label.
#include <QWidget>
#include <string>

#include "library_ui/disk_title_transfer.h"
#include "library_ui/window_host.h"

class DiskTitleEdit;

class DiskTitlePane : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kX = 29;
    static constexpr int kY = 104;
    static constexpr int kWidth = 412;
    static constexpr int kHeight = 51;

    // Placed in the host's client area, the edits holding the texts of `transfer`.
    DiskTitlePane(WindowHost& host, const DiskTitleTransfer& transfer);

    // Data exchange "get": the edits' texts as record characters.
    DiskTitleTransfer Transfer() const;
    void ClearFields();

    DiskTitleEdit* ArtistEdit() const { return artist_; }
    DiskTitleEdit* TitleEdit() const { return title_; }

    // What the edits do: Tab goes from the artist to the title and Shift+Tab back; past either end
    // the host takes the focus on when it can, and otherwise it goes round the two. Enter and
    // Escape end the editing.
    void SwitchEdit(DiskTitleEdit* from, bool forward);
    void EditDone();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    WindowHost& host_;
    DiskTitleEdit* artist_;
    DiskTitleEdit* title_;
};
