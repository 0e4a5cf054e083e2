#pragma once
// The artist or title edit of the disk title pane: at most 29 record characters; Tab (with or
// without Shift) goes to the other edit, Enter and Escape hand the focus back to the player.
#include <QLineEdit>

class DiskTitlePane;

class DiskTitleEdit : public QLineEdit {
  public:
    static constexpr int kMaxCharacters = 29;

    DiskTitleEdit(DiskTitlePane* pane, QWidget* parent);

  protected:
    bool event(QEvent* event) override;

  private:
    DiskTitlePane* pane_;
};
