#pragma once
// The "Printing" window, shown while a job runs. "&Cancel", Esc and closing the window all ask to
// stop the job; the window itself stays until the job has ended. It is the one window that takes
// input meanwhile: the job lets the program's events through, and a click elsewhere must not start
// a second job or change the library under the one running.
#include <QDialog>

class QPushButton;

class AbortDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AbortDialog(QWidget* owner);

    QPushButton* CancelButton() const { return cancelButton_; }

  signals:
    void Cancelled();

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QPushButton* cancelButton_;
};
