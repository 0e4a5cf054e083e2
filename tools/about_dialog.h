#pragma once
// The About box: the program's name under its icons, the free memory in kilobytes and the free
// system resources as a percentage, on a gray ground with a raised frame. Run it modally.
#include <QDialog>

class QLabel;

class AboutDialog : public QDialog {
  public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QLabel* FreeMemory() const { return freeMemory_; }
    QLabel* FreeResources() const { return freeResources_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QLabel* freeMemory_;
    QLabel* freeResources_;
};
