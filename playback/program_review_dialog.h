#pragma once
// The "Current Program" window: one line per program entry, the entry playing highlighted. It
// never keeps the keyboard focus: its list hands it straight back to the player window. Modeless;
// it deletes itself when closed.
#include <QDialog>
#include <memory>

#include "playback/program_review.h"

class QListWidget;
namespace Ui {
class PROGREVU;
}

class ProgramReviewDialog : public QDialog {
  public:
    // `player` owns the window and gets the focus back.
    ProgramReviewDialog(QWidget* player, const ProgramReviewBuffer& buffer);
    ~ProgramReviewDialog() override;

    QListWidget* List() const;
    // The selected item, -1 for none.
    int SelectedItem() const;
    void SelectItem(int item);
    // The item after the selected one, the first after the last.
    void Advance();
    // The item before the selected one, the last before the first or when none is selected.
    void Back();
    void SelectFirst() { SelectItem(0); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<Ui::PROGREVU> ui_;
    QWidget* player_;
};
