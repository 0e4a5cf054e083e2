/*
 * Holds at most one display window in a unique_ptr, together with its kind. Showing another kind
 * destroys the current window before the new one is built, and rebuilding recreates the same kind.
 */
#include "visuals/program_displays.h"

#include "visuals/line_window.h"
#include "visuals/star_window.h"
#include "visuals/wave_window.h"

ProgramDisplays::ProgramDisplays() = default;
ProgramDisplays::~ProgramDisplays() = default;

void ProgramDisplays::SetMiddleArea(QWidget* area, std::function<bool()> stoppedWithoutDevice) {
    area_ = area;
    stoppedWithoutDevice_ = std::move(stoppedWithoutDevice);
}

bool ProgramDisplays::DisplayExists(DisplayKind kind) const {
    return window_ != nullptr && kind_ == kind;
}

void ProgramDisplays::ShowDisplay(DisplayKind kind) {
    if (DisplayExists(kind)) {
        return;
    }
    window_.reset();
    Create(kind);
}

void ProgramDisplays::CloseDisplay(DisplayKind kind) {
    if (DisplayExists(kind)) {
        window_.reset();
    }
}

void ProgramDisplays::RebuildDisplays() {
    if (window_ == nullptr) {
        return;
    }
    window_.reset();
    Create(kind_);
}

void ProgramDisplays::Create(DisplayKind kind) {
    // The height is decided only at creation, and with no callback set the display is short.
    // RebuildDisplays is how a changed player state reaches an existing window.
    const bool tall = stoppedWithoutDevice_ && stoppedWithoutDevice_();
    switch (kind) {
        case DisplayKind::lines:
            window_ = std::make_unique<LineWindow>(area_, tall);
            break;
        case DisplayKind::wave:
            window_ = std::make_unique<WaveWindow>(area_, tall);
            break;
        case DisplayKind::star:
            window_ = std::make_unique<StarWindow>(area_, tall);
            break;
    }
    // kind_ is set once the window exists and means something only while window_ is non-null.
    kind_ = kind;
    window_->show();
}
