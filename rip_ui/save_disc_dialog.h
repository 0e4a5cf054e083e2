#pragma once
// "Save Disc as Files": where the files go (the folder under which ARTIST/TITLE is made) and how
// hard FLAC works (level 0, fastest, to 8, smallest), in the house's look. The folder is typed, or
// picked with Browse.
#include <QDialog>

#include "rip/rip_settings.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

class SaveDiscDialog : public QDialog {
  public:
    SaveDiscDialog(QWidget* parent, const RipSettings& settings);

    // The settings with the folder and level as the dialog holds them.
    RipSettings Settings() const;

    QLineEdit* FolderEdit() const { return folderEdit_; }
    QSpinBox* LevelBox() const { return levelBox_; }
    QPushButton* BrowseButton() const { return browseButton_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

  private:
    void Browse();
    void Ok();

    RipSettings settings_;
    QLineEdit* folderEdit_ = nullptr;
    QSpinBox* levelBox_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
