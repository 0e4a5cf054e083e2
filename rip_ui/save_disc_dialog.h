#pragma once
// "Save Disc as Files": where the files go (the folder under which ARTIST/TITLE is made), the
// format, and the chosen format's own setting: how hard FLAC works (level 0, fastest, to 8,
// smallest) or Opus's bit rate, in the house's look. The folder is typed, or picked with Browse.
#include <QDialog>

#include "rip/rip_settings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class SaveDiscDialog : public QDialog {
  public:
    SaveDiscDialog(QWidget* parent, const RipSettings& settings);

    // The settings with the folder, format, level and bit rate as the dialog holds them.
    RipSettings Settings() const;

    QLineEdit* FolderEdit() const { return folderEdit_; }
    QComboBox* FormatBox() const { return formatBox_; }
    QSpinBox* LevelBox() const { return levelBox_; }
    QSpinBox* BitrateBox() const { return bitrateBox_; }
    QPushButton* BrowseButton() const { return browseButton_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

  private:
    void Browse();
    void Ok();
    void ShowFormatSetting();

    RipSettings settings_;
    QLineEdit* folderEdit_ = nullptr;
    QComboBox* formatBox_ = nullptr;
    QLabel* levelLabel_ = nullptr;
    QSpinBox* levelBox_ = nullptr;
    QLabel* bitrateLabel_ = nullptr;
    QSpinBox* bitrateBox_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
