// The panel's fixed parts: strips, columns, bevels, the lines under the top strip, badge, disc
// and labels.
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "app/panel_pixels.h"
#include "app/player_panel.h"

namespace {

// The frame's three shades: black for the outline and the shadow, mid gray for the faces, light
// gray for the highlight.
const QRgb kBlack = Rgb(0, 0, 0);
const QRgb kMid = Rgb(128, 128, 128);
const QRgb kLight = Rgb(192, 192, 192);

// Each test gets a fresh panel and a single grab of it, taken at construction as RGB32, so pixels
// compare as plain QRgb values.
class PanelFrame : public ::testing::Test {
  protected:
    PlayerPanel panel;
    QImage shot = Shot(panel);
};

}  // namespace

TEST_F(PanelFrame, IsTheWindowClientSize) {
    EXPECT_EQ(panel.size(), QSize(470, 400));
    EXPECT_EQ(shot.size(), QSize(470, 400));
}

TEST_F(PanelFrame, DrawsTwoBlackLinesUnderTheTopStrip) {
    // The two lines run the full width, including under the badge from x 388 on, while row 70
    // above them is not black.
    for (int x : {0, 100, 300, 387, 420, 469}) {
        EXPECT_EQ(shot.pixel(x, 71), kBlack) << x;
        EXPECT_EQ(shot.pixel(x, 72), kBlack) << x;
    }
    for (int x : {1, 100, 300, 387, 468}) {
        EXPECT_NE(shot.pixel(x, 70), kBlack) << x;
    }
}

TEST_F(PanelFrame, RaisesTheDigitStripsWithOutlineAndBevel) {
    struct Strip {
        int top, bottom;  // outline rows
        int grayY;        // a row of plain gray
    };
    // Upper strip: outline at row 73, highlight at 74 and 75, gray face, shadow at 99 and 100, and
    // outline at 101. The left edge repeats the outline, light, light, gray order at columns 0 to
    // 3.
    for (const Strip& s : {Strip{73, 101, 96}, Strip{335, 399, 385}}) {
        const int x = 100;
        EXPECT_EQ(shot.pixel(x, s.top), kBlack);
        EXPECT_EQ(shot.pixel(x, s.top + 1), kLight);
        EXPECT_EQ(shot.pixel(x, s.top + 2), kLight);
        EXPECT_EQ(shot.pixel(x, s.grayY), kMid);
        EXPECT_EQ(shot.pixel(x, s.bottom - 2), kBlack);
        EXPECT_EQ(shot.pixel(x, s.bottom - 1), kBlack);
        EXPECT_EQ(shot.pixel(x, s.bottom), kBlack);
        EXPECT_EQ(shot.pixel(0, s.grayY), kBlack);  // outline, left
        EXPECT_EQ(shot.pixel(1, s.grayY), kLight);
        EXPECT_EQ(shot.pixel(2, s.grayY), kLight);
        EXPECT_EQ(shot.pixel(3, s.grayY), kMid);
    }
    // The right edge of the upper strip; the lower one's is under the lamps.
    EXPECT_EQ(shot.pixel(466, 90), kMid);
    // On the right, shadow columns 467 and 468 come before the outline at 469.
    EXPECT_EQ(shot.pixel(467, 90), kBlack);
    EXPECT_EQ(shot.pixel(468, 90), kBlack);
    EXPECT_EQ(shot.pixel(469, 90), kBlack);
}

TEST_F(PanelFrame, RaisesBothSideColumnsBesideTheMiddleArea) {
    struct Column {
        int left, right;
    };
    for (const Column& c : {Column{0, 26}, Column{442, 469}}) {
        const int y = 200;
        EXPECT_EQ(shot.pixel(c.left + 1, y), kLight) << c.left;
        EXPECT_EQ(shot.pixel(c.left + 2, y), kLight) << c.left;
        // The middle columns are x 13 for the left column and x 455 for the right one.
        EXPECT_EQ(shot.pixel((c.left + c.right) / 2, y), kMid) << c.left;
        EXPECT_EQ(shot.pixel(c.right - 2, y), kBlack) << c.left;
        EXPECT_EQ(shot.pixel(c.right - 1, y), kBlack) << c.left;
        // At row 103 the column's middle shows the top highlight, and at row 333 the bottom
        // shadow.
        EXPECT_EQ(shot.pixel((c.left + c.right) / 2, 103), kLight) << c.left;
        EXPECT_EQ(shot.pixel((c.left + c.right) / 2, 333), kBlack) << c.left;
    }
}

TEST_F(PanelFrame, FillsTopStripAndMiddleAreaWithTheTexture) {
    const QImage texture = AsRgb(Resource(":/bitmaps/XBRUSH.png"));
    ASSERT_EQ(texture.size(), QSize(8, 8));
    const QRect middle = PlayerPanel::kMiddleArea;
    // The top strip's area spans x 1 to 386 and y 1 to 69: inside the outline, above the black
    // lines and left of the badge at x 388.
    for (const QRect& area : {middle, QRect(1, 1, 386, 69)}) {
        for (int y = area.top(); y <= area.bottom(); y += 7) {
            for (int x = area.left(); x <= area.right(); x += 5) {
                // The tiling is anchored at the panel's corner, not at the area's. Stepping by 5
                // and by 7, both odd against the 8-pixel tile, visits many different texture
                // cells.
                ASSERT_EQ(shot.pixel(x, y), texture.pixel(x % 8, y % 8)) << x << "," << y;
            }
        }
    }
}

TEST_F(PanelFrame, ShowsTheBadgeAndTheStillDiscOnItsGlass) {
    const QImage brand = Resource(":/bitmaps/BRAND.png");
    const QImage back = Resource(":/bitmaps/DISKBACK.png");
    ASSERT_EQ(brand.size(), QSize(79, 36));
    // Only the badge's top 26 rows show: the disc's glass is copied over the rest.
    EXPECT_TRUE(ShowsPicture(shot, {388, 5}, brand, QRect(0, 0, 79, 26)));
    EXPECT_FALSE(ShowsPicture(shot, {388, 5}, brand, QRect(0, 26, 79, 10)));
    // The expected glass is built from the disc background with the disc icon painted at offset
    // (1, 1), converted first to a format QPainter can paint on.
    QImage glassWithDisc = back.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&glassWithDisc);
    painter.drawImage(1, 1, Resource(":/icons/FLATDISK.png"));
    painter.end();
    EXPECT_TRUE(ShowsPicture(shot, {388, 31}, glassWithDisc));
}

TEST_F(PanelFrame, WritesTheLabelsInBlackInADejaVuFace) {
    // The test stops here unless DejaVu Sans is installed, so that it does not measure a fallback
    // face.
    ASSERT_TRUE(QFontDatabase::families().contains("DejaVu Sans"));
    struct Box {
        QRect area;
        bool text;
    };
    const Box boxes[] = {
        {QRect(8, 82, 30, 12), true},    {QRect(115, 82, 60, 12), true},
        {QRect(297, 82, 70, 12), true},  {QRect(8, 343, 35, 12), true},
        {QRect(95, 343, 50, 12), true},  {QRect(228, 343, 55, 12), true},
        {QRect(366, 343, 38, 12), true}, {QRect(88, 80, 20, 15), false},
        {QRect(84, 343, 8, 12), false},
    };
    for (const Box& box : boxes) {
        int dark = 0;
        for (int y = box.area.top(); y <= box.area.bottom(); ++y) {
            for (int x = box.area.left(); x <= box.area.right(); ++x) {
                // A pixel counts as dark when its gray value is below 64.
                dark += qGray(shot.pixel(x, y)) < 64 ? 1 : 0;
            }
        }
        if (box.text) {
            EXPECT_GT(dark, 20) << box.area.x() << "," << box.area.y();
        } else {
            // The two boxes marked false lie between labels and must hold no dark pixel at all.
            EXPECT_EQ(dark, 0) << box.area.x() << "," << box.area.y();
        }
    }
}
