#pragma once
// The program's own file-selection dialog, in two kinds: open (a file list and a directory list,
// to pick an existing file) and save (a directory list only, to name a file). It starts from a
// path or pattern ("*.EXE", "/home/me/*.TXT", or empty) and returns the full path of the chosen
// file. A name typed without an extension gets the starting pattern's; a typed directory is opened
// instead of returned. What the lists show and how names are cased is file_listing.h's.
//
// The save kind asks before it returns a file that exists already; No leaves it open to name
// another. The folder the dialog shows is remembered for the next one, as a current directory
// would be.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

enum class FileDialogKind { Open, Save };

class FileDialog : public QDialog {
  public:
    // `startDirectory`, when it names a folder, is shown first instead of the one shown last.
    FileDialog(QWidget* parent, FileDialogKind kind, const QString& initialPath,
               const QString& startDirectory = {});

    // After OK, the chosen file's full path; before, the starting path or pattern.
    const QString& path() const { return path_; }
    // The extension a name without one gets (".EXE"), or empty.
    const QString& DefaultExtension() const { return defaultExtension_; }
    // The folder shown now.
    const QString& Directory() const { return directory_; }

    QLineEdit* FileNameEdit() const { return fileNameEdit_; }
    QLabel* DirectoryText() const { return directoryText_; }
    QListWidget* FileList() const { return fileList_; }  // null in the save kind
    QListWidget* DirectoryList() const { return directoryList_; }
    QPushButton* OkButton() const { return okButton_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool FillLists(const QString& pathText);
    void ShowInEdit(const QString& text);
    void FileSelected();
    void FileChosen(const QString& name);
    void DirectorySelected();
    void DirectoryChosen(const QString& name);
    void DirectoryDoubleClicked(QListWidgetItem* item);
    void Ok();

    FileDialogKind kind_;
    QString path_;
    QString currentPath_;
    QString defaultExtension_;
    QString fileSpec_;
    QString directory_;
    QLineEdit* fileNameEdit_ = nullptr;
    QLabel* directoryText_ = nullptr;
    QListWidget* fileList_ = nullptr;
    QListWidget* directoryList_ = nullptr;
    QPushButton* okButton_ = nullptr;
};
