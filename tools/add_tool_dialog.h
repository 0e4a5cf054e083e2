#pragma once
// "Add a Tool": a menu text and the program's command line, typed or found with "&Browse..".
// Both texts stay empty unless the dialog is closed with OK, which takes them without blanks at
// their ends and refuses, with a message, to close while either is blank.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class AddToolDialog : public QDialog {
  public:
    explicit AddToolDialog(QWidget* parent = nullptr);

    const QString& MenuText() const { return menuText_; }
    const QString& ProgramPath() const { return programPath_; }

    QLineEdit* MenuItemEdit() const { return menuItemEdit_; }
    QLineEdit* ProgramEdit() const { return programEdit_; }
    QPushButton* BrowseButton() const { return browseButton_; }

  private:
    void Browse();
    void Ok();

    QString menuText_;
    QString programPath_;
    QLineEdit* menuItemEdit_;
    QLineEdit* programEdit_;
    QPushButton* browseButton_;
};
