#include "playback/seek_bar.h"

#include <QWheelEvent>
#include <algorithm>

SeekBar::SeekBar(QWidget* parent, const QRect& place, const QString& accessibleName)
    : QScrollBar(Qt::Horizontal, parent) {
    setGeometry(place);
    setAccessibleName(accessibleName);
    setSingleStep(kLineStep);
    setPageStep(kPageStep);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, &SeekBar::OnAction);
    connect(this, &QAbstractSlider::sliderReleased, this,
            [this] { emit ThumbReleased(sliderPosition()); });
}

void SeekBar::SetTrackLength(int seconds) {
    setRange(0, std::max(seconds, 0));
    shown_ = std::clamp(shown_, minimum(), maximum());
}

void SeekBar::ShowValue(int value) {
    shown_ = std::clamp(value, minimum(), maximum());
    // A thumb the person holds stays under the mouse: where it is let go is where to go.
    if (isSliderDown()) {
        return;
    }
    setSliderPosition(shown_);
    setValue(shown_);
}

// Runs before the slider applies the action: whatever the owner shows in its slots is where the
// thumb ends up.
void SeekBar::OnAction(int action) {
    switch (action) {
        case SliderSingleStepSub:
            setSliderPosition(shown_);
            emit Stepped(-kLineStep);
            break;
        case SliderSingleStepAdd:
            setSliderPosition(shown_);
            emit Stepped(kLineStep);
            break;
        case SliderPageStepSub:
            setSliderPosition(shown_);
            emit Stepped(-kPageStep);
            break;
        case SliderPageStepAdd:
            setSliderPosition(shown_);
            emit Stepped(kPageStep);
            break;
        case SliderMove:
            // The thumb follows a drag; only its release counts.
            if (!isSliderDown()) {
                setSliderPosition(shown_);
            }
            break;
        default:
            setSliderPosition(shown_);
            break;
    }
}

void SeekBar::wheelEvent(QWheelEvent* event) {
    event->ignore();
}
