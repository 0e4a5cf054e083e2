#pragma once
// The six transport buttons of the top strip, made on the player's panel in their places (all
// disabled from the start, as the player sets them from the drive's mode at the first poll).
#include <QObject>
#include <array>

#include "app/bitmap_button.h"
#include "app/transport_buttons.h"

class PanelButtons : public QObject, public TransportButtons {
    Q_OBJECT

  public:
    static constexpr int kCount = 6;
    static constexpr int kSize = 64;
    static constexpr int kTop = 4;

    explicit PanelButtons(QWidget* parent);

    void Enable(int id) override;
    void Disable(int id) override;
    bool IsEnabled(int id) const override;

    // The button with id 201..206; null for any other id.
    BitmapButton* Button(int id) const;

  signals:
    // A click on an enabled button, with its id.
    void buttonClicked(int id);

  private:
    std::array<BitmapButton*, kCount> buttons_{};
};
