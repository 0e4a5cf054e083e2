#pragma once
// The song title edit of one song list row: at most 49 record characters. Tab and the arrows move
// to the next or previous row's edit, wrapping at the ends; Enter and Escape hand the focus back
// to the player; Page Up and Page Down are kept from the edit.
#include <QLineEdit>

class SongListWindow;

class SongTitleEdit : public QLineEdit {
  public:
    static constexpr int kMaxCharacters = 49;

    SongTitleEdit(int track, SongListWindow* list, QWidget* parent);

  protected:
    bool event(QEvent* event) override;

  private:
    int track_;
    SongListWindow* list_;
};
