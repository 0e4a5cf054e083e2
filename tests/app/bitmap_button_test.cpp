/*
 * Checks BitmapButton as a widget: where it sits, which picture it paints when enabled or
 * disabled, how pressing shifts the picture and turns the highlight gray, which cursor it shows,
 * and that a disabled button answers no mouse, click or screen-reader press. Enable and Disable
 * must repaint only when the state changes. The fixture places a 64 by 64 button at (3, 4) in a
 * shown parent and records each id that buttonClicked carries. Pixel checks compare a shot only
 * inside a margin clear of the bevel.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <memory>

#include "app/bitmap_button.h"
#include "app/panel_pixels.h"

namespace {

const QRgb kBlack = Rgb(0, 0, 0);
const QRgb kWhite = Rgb(255, 255, 255);
const QRgb kGray = Rgb(128, 128, 128);

class BitmapButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent.resize(200, 100);
        // The id 201 given here is what every click assertion expects to find in clickedIds.
        button =
            new BitmapButton(&parent, 201, "PlayBn", 3, 4, 64, 64, QPixmap(":/bitmaps/PLAY_ON.png"),
                             QPixmap(":/bitmaps/PLAY_OFF.png"));
        QObject::connect(button, &BitmapButton::buttonClicked,
                         [this](int id) { clickedIds.push_back(id); });
        parent.show();
        // Lets the pending show and paint events run before a test takes a shot or reads the
        // button's state.
        QApplication::processEvents();
    }

    void Mouse(QEvent::Type type, Qt::MouseButton pressed, Qt::MouseButtons held) {
        // This is the button's centre in its own coordinates, and the global point is mapped from
        // it.
        const QPointF inside(32, 32);
        QMouseEvent event(type, inside, button->mapToGlobal(inside), pressed, held, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
    void Click() {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        // The release carries no held buttons, as when the only pressed button is let go.
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }

    // The button's picture as the item drawing places it: stretched to one pixel less than the
    // button each way, moved by `shift`.
    static QImage Placed(const QString& path, int shift) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        // With shift 0 the picture covers (0,0) to (62,62). The pressed case passes the bevel
        // width d, which moves it down and right by d.
        painter.drawPixmap(QRect(shift, shift, 63, 63), QPixmap(path));
        return image;
    }
    // True when the inside of the button (clear of the bevel) shows `expected`.
    static bool InsideShows(const QImage& shot, const QImage& expected, int margin) {
        // Only the square from margin to 64 - margin is compared; with margin 6 that is the centre
        // 52 by 52 pixels.
        return ShowsPicture(shot, {margin, margin}, expected,
                            QRect(margin, margin, 64 - 2 * margin, 64 - 2 * margin));
    }

    QWidget parent;
    BitmapButton* button = nullptr;
    std::vector<int> clickedIds;
};

// A screen reader hears the button as it looks: unavailable while it shows its off picture, and
// its Press does nothing then.
TEST_F(BitmapButtonTest, AScreenReaderSeesTheButtonsOwnStateAndPressesOnlyWhileItIsOn) {
    button->setAccessibleName("Play");
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(reader, nullptr);
    auto* actions = reader->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), "Play");
    EXPECT_EQ(reader->role(), QAccessible::Button);

    EXPECT_FALSE(reader->state().disabled);
    // While the button is enabled, the accessibility press emits id 201 exactly once.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clickedIds, std::vector<int>{201});

    button->Disable();
    EXPECT_TRUE(reader->state().disabled);
    // While disabled the button offers no action at all, and the press that follows must leave
    // clickedIds unchanged.
    EXPECT_TRUE(actions->actionNames().isEmpty());
    actions->doAction(QAccessibleActionInterface::pressAction());
    button->click();  // nor does a click that reaches the widget some other way
    EXPECT_EQ(clickedIds, std::vector<int>{201});

    button->Enable();
    EXPECT_FALSE(reader->state().disabled);
}

}  // namespace

TEST_F(BitmapButtonTest, SitsAtItsPlaceWithItsTitle) {
    EXPECT_EQ(button->geometry(), QRect(3, 4, 64, 64));
    EXPECT_EQ(button->objectName(), "PlayBn");
    EXPECT_EQ(button->Id(), 201);
    EXPECT_TRUE(button->Enabled());
}

TEST_F(BitmapButtonTest, DisabledShowsTheOffPicture) {
    button->Disable();
    const QImage shot = Shot(*button);
    const int margin = 6;
    EXPECT_TRUE(InsideShows(shot, Placed(":/bitmaps/PLAY_OFF.png", 0), margin));
    // This negative check makes sure the two pictures actually differ inside the margin, so the
    // first check proves something.
    EXPECT_FALSE(InsideShows(shot, Placed(":/bitmaps/PLAY_ON.png", 0), margin));
    button->Enable();
    EXPECT_TRUE(InsideShows(Shot(*button), Placed(":/bitmaps/PLAY_ON.png", 0), margin));
}

TEST_F(BitmapButtonTest, AClickOnADisabledButtonReachesNobody) {
    button->Disable();
    bool anySignal = false;
    QObject::connect(button, &QAbstractButton::pressed, [&] { anySignal = true; });
    QObject::connect(button, &QAbstractButton::clicked, [&] { anySignal = true; });
    Click();
    // A double click followed by a release, the order the mouse sends them, must not leave the
    // button down either.
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(anySignal);
    EXPECT_TRUE(clickedIds.empty());

    button->Enable();
    Click();
    EXPECT_EQ(clickedIds, std::vector<int>{201});
}

TEST_F(BitmapButtonTest, ShowsTheHandCursorsAndTheNoCursorWhileDisabled) {
    const auto shows = [this](const char* name) {
        // Both images are converted to ARGB32 before comparing, so equal pixels match whatever
        // format each was stored in.
        return button->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32) ==
               QImage(QString(":/cursors/%1.png").arg(name)).convertToFormat(QImage::Format_ARGB32);
    };
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(shows("FINGER"));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(shows("FINGERPR"));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(shows("FINGER"));
    button->Disable();
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(shows("NO"));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    // While disabled, even a press keeps the NO cursor instead of switching to FINGERPR.
    EXPECT_TRUE(shows("NO"));
}

TEST_F(BitmapButtonTest, SwitchingPaintsOnlyOnAChange) {
    const int start = button->PaintCount();
    // Enabling an enabled button and disabling a disabled one add no paint; only the two real
    // switches add one paint each.
    button->Enable();  // already enabled
    EXPECT_EQ(button->PaintCount(), start);
    button->Disable();
    EXPECT_EQ(button->PaintCount(), start + 1);
    button->Disable();
    EXPECT_EQ(button->PaintCount(), start + 1);
    button->Enable();
    EXPECT_EQ(button->PaintCount(), start + 2);
}

TEST_F(BitmapButtonTest, PressedPictureMovesByTheBevelWidthWithAGrayHighlight) {
    const int d = BitmapButton::BorderWidth(63);
    ASSERT_GE(d, 1);
    // Keeps the compared square clear of the frame, the highlight at d and the shadow at 63 - d.
    const int margin = 3 * d + 1;
    const int h = 63;

    const QImage up = Shot(*button);
    EXPECT_TRUE(InsideShows(up, Placed(":/bitmaps/PLAY_ON.png", 0), margin));
    EXPECT_EQ(up.pixel(32, d), kWhite);  // highlight along the top
    EXPECT_EQ(up.pixel(d, 32), kWhite);  // and the left

    // Pressed, the picture moves by d, and the highlight pixels at d from the top and left turn
    // from white to gray.
    button->setDown(true);
    const QImage down = Shot(*button);
    EXPECT_TRUE(InsideShows(down, Placed(":/bitmaps/PLAY_ON.png", d), margin));
    EXPECT_FALSE(InsideShows(down, Placed(":/bitmaps/PLAY_ON.png", 0), margin));
    EXPECT_EQ(down.pixel(32, d), kGray);
    EXPECT_EQ(down.pixel(d, 32), kGray);

    // The frame and the shadow stay where they were.
    for (const QImage& shot : {up, down}) {
        EXPECT_EQ(shot.pixel(32, 0), kBlack);
        EXPECT_EQ(shot.pixel(0, 32), kBlack);
        EXPECT_EQ(shot.pixel(32, h), kBlack);
        EXPECT_EQ(shot.pixel(h, 32), kBlack);
        EXPECT_EQ(shot.pixel(32, h - d), kGray);
        EXPECT_EQ(shot.pixel(h - d, 32), kGray);
    }
}

TEST(BitmapButtonBorder, IsAQuarterOfTheHeightInDialogUnits) {
    // Heights are built as multiples of the dialog base unit, so the expected widths hold whatever
    // its pixel value is. A height of k units gives k/4 rounded, for example 8 units gives 2 and
    // 12 units gives 3.
    const int unit = BitmapButton::DialogBaseUnitX();
    ASSERT_GE(unit, 4);
    // The width grows with the button and is one unit per four dialog units of height.
    EXPECT_EQ(BitmapButton::BorderWidth(4 * unit), 1);
    EXPECT_EQ(BitmapButton::BorderWidth(8 * unit), 2);
    EXPECT_EQ(BitmapButton::BorderWidth(12 * unit), 3);
    EXPECT_EQ(BitmapButton::BorderWidth(8 * unit + unit), 2);      // 2.25 rounds down
    EXPECT_EQ(BitmapButton::BorderWidth(8 * unit + 3 * unit), 3);  // 2.75 rounds up
}
