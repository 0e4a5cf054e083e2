#pragma once
// "Compact Disk Library Information": the library's totals, play time and lengths, computed over
// every disc when the dialog is made.
#include <QDialog>

class QLabel;

class LibraryInfoDialog : public QDialog {
  public:
    explicit LibraryInfoDialog(QWidget* parent);

    // The value field named by `label` ("Total Songs", "Hours", ...); null for another name.
    QLabel* Value(const QString& label) const;
};
