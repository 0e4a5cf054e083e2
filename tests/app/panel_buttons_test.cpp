/*
 * Builds the panel's six transport buttons, ids 201 to 206, on a bare parent widget and checks
 * them without showing any window. Each button is 64 by 64 at y 4, with x stepping by 64 from 3.
 * Each has an object name and a separate spoken accessible name, starts disabled and shows its off
 * picture. Ids just outside that range return null. The second test sends a raw mouse press and
 * release to one enabled button and one disabled button, and expects buttonClicked only for the
 * enabled one, carrying its id.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "app/panel_buttons.h"
#include "app/panel_pixels.h"

TEST(PanelButtons, SixDisabledButtonsInTheirPlacesShowingTheirOffPicturesNamedAsTheyRead) {
    QWidget parent;
    parent.resize(470, 400);
    PanelButtons buttons(&parent);
    struct Place {
        int id, x;
        const char* title;
        const char* spoken;
        const char* off;
    };
    const Place places[] = {
        {201, 3, "PlayBn", "Play", "PLAY_OFF"},     {202, 67, "StopBn", "Stop", "STOP_OFF"},
        {203, 131, "PauseBn", "Pause", "PAWS_OFF"}, {204, 195, "SkipLBn", "Prev", "SKIPLOFF"},
        {205, 259, "SkipRBn", "Next", "SKIPROFF"},  {206, 323, "EjectBn", "Eject", "EJECTOFF"},
    };
    for (const Place& p : places) {
        BitmapButton* button = buttons.Button(p.id);
        ASSERT_NE(button, nullptr) << p.id;
        EXPECT_EQ(button->geometry(), QRect(p.x, 4, 64, 64)) << p.id;
        EXPECT_EQ(button->objectName(), p.title);
        EXPECT_EQ(button->accessibleName(), p.spoken);
        EXPECT_FALSE(buttons.IsEnabled(p.id)) << p.id;
        // The expected picture is the off bitmap scaled into a 64 by 64 image. Only its 48 by 48
        // middle, from (8,8), is compared with the button's shot, so the border pixels are not
        // checked.
        QImage off(64, 64, QImage::Format_RGB32);
        QPainter painter(&off);
        painter.drawPixmap(QRect(0, 0, 63, 63), QPixmap(QString(":/bitmaps/%1.png").arg(p.off)));
        painter.end();
        EXPECT_TRUE(ShowsPicture(Shot(*button), {8, 8}, off, QRect(8, 8, 48, 48))) << p.id;
    }
    // 200 and 207 sit one on each side of the six ids.
    EXPECT_EQ(buttons.Button(200), nullptr);
    EXPECT_EQ(buttons.Button(207), nullptr);
}

TEST(PanelButtons, ReportAClickWithTheButtonsId) {
    QWidget parent;
    PanelButtons buttons(&parent);
    std::vector<int> clicked;
    QObject::connect(&buttons, &PanelButtons::buttonClicked,
                     [&](int id) { clicked.push_back(id); });
    // Only 205 is enabled. 201 keeps the disabled state that every button starts in.
    buttons.Enable(205);
    EXPECT_TRUE(buttons.IsEnabled(205));
    EXPECT_FALSE(buttons.IsEnabled(201));
    for (int id : {201, 205}) {
        BitmapButton* button = buttons.Button(id);
        // The point (30,30) lies inside the 64-pixel button. The press holds the left button, and
        // the release reports no buttons held, as a real click does.
        const QPointF inside(30, 30);
        QMouseEvent press(QEvent::MouseButtonPress, inside, button->mapToGlobal(inside),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, button->mapToGlobal(inside),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QApplication::sendEvent(button, &release);
    }
    // The click on 201 reports nothing because that button is disabled.
    EXPECT_EQ(clicked, std::vector<int>{205});
}
