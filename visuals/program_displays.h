#pragma once
// The star, wave and line windows as the player shows them in its middle area, one at a time.
#include <memory>

#include "visuals/displays.h"

class DisplayWindow;

class ProgramDisplays : public Displays {
  public:
    ProgramDisplays();
    ~ProgramDisplays() override;

    void SetMiddleArea(QWidget* area, std::function<bool()> stoppedWithoutDevice) override;
    void ShowDisplay(DisplayKind kind) override;
    void CloseDisplay(DisplayKind kind) override;
    void RebuildDisplays() override;
    bool AnyDisplayExists() const override { return window_ != nullptr; }
    bool DisplayExists(DisplayKind kind) const override;

    DisplayWindow* Window() const { return window_.get(); }

  private:
    void Create(DisplayKind kind);

    QWidget* area_ = nullptr;
    std::function<bool()> stoppedWithoutDevice_;
    std::unique_ptr<DisplayWindow> window_;
    DisplayKind kind_ = DisplayKind::lines;
};
