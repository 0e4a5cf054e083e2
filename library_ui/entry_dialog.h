#pragma once
// The family of small text dialogs that ask the disk edit dialog's user for one value: a single
// edit, "O&K" and "&Cancel". OK returns the value when it differs from the comparison text;
// Cancel and Escape return nothing.
#include <QDialog>
#include <string>

#include "library_ui/entry_result.h"

class QLineEdit;
class QPushButton;

class EntryDialog : public QDialog {
  public:
    QLineEdit* Edit() const { return edit_; }

  protected:
    // Empties `result`; `limit` is the most characters the edit takes.
    EntryDialog(QWidget* parent, EntryResult& result, int limit);

    // Wires up the controls that the subclass's template made and gives the dialog its look. The
    // comparison text is `initial` as the edit holds it (cut to the limit), so that OK without a
    // change returns nothing.
    void Attach(QLineEdit* edit, QPushButton* ok, QPushButton* cancel,
                const std::string& initial = {});

    // Called by OK with the edit's text; the default returns it when it differs from the
    // comparison text.
    virtual void TakeText(const std::string& text);

    EntryResult& result_;
    std::string comparison_;

  private:
    void Ok();

    int limit_;
    QLineEdit* edit_ = nullptr;
};
