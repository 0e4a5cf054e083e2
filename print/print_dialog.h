#pragma once
// The Print CD Library dialog: the order, which parts to print, a page header and whether to
// print to a file. "&Go" closes it with the choices made (and does nothing while the library is
// closed), "&Setup " shows the printer's page set-up. Run it modally; it starts from the options
// handed in.
#include <QDialog>

#include "print/print_options.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class PrintDialog : public QDialog {
    Q_OBJECT
  public:
    PrintDialog(const PrintOptions& options, QWidget* owner);

    // The choices as they stand in the controls.
    PrintOptions Options() const;

    QComboBox* SortList() const { return sortList_; }
    QCheckBox* OptionBox(PrintOptionBit bit) const;
    QLineEdit* HeaderEdit() const { return headerEdit_; }
    QPushButton* GoButton() const { return goButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* SetupButton() const { return setupButton_; }

  private:
    void OnGo();

    QComboBox* sortList_;
    QCheckBox* songsBox_;
    QCheckBox* costBox_;
    QCheckBox* statisticsBox_;
    QCheckBox* fileBox_;
    QLineEdit* headerEdit_;
    QPushButton* goButton_;
    QPushButton* cancelButton_;
    QPushButton* setupButton_;
};

// The Library menu's "&Print...": the dialog over `owner`, from the default options every time,
// and after "&Go" the library printed with the choices made. The job starts once the dialog has
// gone, so that its "Printing" window is the one that takes input. Does nothing while a job runs.
void RunPrintDialog(QWidget* owner);
