#pragma once
// The transport push button: an "on" picture while it can be used, an "off" picture while it
// cannot, in a bevel as wide as the system font suggests, with the hand cursors. It keeps its
// own enabled flag instead of the widget's: a disabled button stays a live widget that swallows
// the mouse (and shows the "no" cursor) and draws its off picture.
#include <QAbstractButton>
#include <QCursor>
#include <QPixmap>

class BitmapButton : public QAbstractButton {
    Q_OBJECT

  public:
    BitmapButton(QWidget* parent, int id, const QString& title, int x, int y, int width, int height,
                 const QPixmap& onBitmap, const QPixmap& offBitmap);

    int Id() const { return id_; }
    bool Enabled() const { return enabled_; }
    // Each switches the picture at once, and does nothing when the button is already so.
    void Enable();
    void Disable();

    // The bevel's width for a button `height` pixels high: a quarter of the height measured in
    // horizontal dialog units of the system font, rounded (2 for 64 pixels and a unit of 8).
    static int BorderWidth(int height);
    // The horizontal dialog base unit of the application font: its average letter width.
    static int DialogBaseUnitX();

    // How many times the button has painted itself; Enable and Disable cost one paint only when
    // they change something.
    int PaintCount() const { return paintCount_; }

  signals:
    // The button was pressed and released while enabled.
    void buttonClicked(int id);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    enum class Paint { Item, AfterEnable, AfterDisable };
    void Switch(Paint how);
    void DrawSwitched(QPainter& painter, bool on);
    void DrawItem(QPainter& painter);

    int id_;
    QPixmap onBitmap_;
    QPixmap offBitmap_;
    bool enabled_ = true;
    QRect bounds_;
    QCursor fingerCursor_;
    QCursor pressedCursor_;
    QCursor noCursor_;
    Paint nextPaint_ = Paint::Item;
    int paintCount_ = 0;
};
