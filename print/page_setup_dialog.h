#pragma once
// "Page Setup", behind the print dialog's "&Setup ": the paper size and the orientation of the
// page, which is all that a print job takes from a printer's set-up, so nothing else is offered.
// Starts from the page handed in; Page() is the choice once the dialog is closed with O&K.
#include <QDialog>
#include <QPageLayout>

class QComboBox;
class QPushButton;
class QRadioButton;

class PageSetupDialog : public QDialog {
    Q_OBJECT
  public:
    PageSetupDialog(const QPageLayout& page, QWidget* owner);

    // The page as the controls have it, with the margins of the page handed in.
    QPageLayout Page() const;

    QComboBox* PaperList() const { return paperList_; }
    QRadioButton* PortraitButton() const { return portraitButton_; }
    QRadioButton* LandscapeButton() const { return landscapeButton_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

  private:
    QPageLayout start_;
    QComboBox* paperList_;
    QRadioButton* portraitButton_;
    QRadioButton* landscapeButton_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};
