// The house look, pixel by pixel: each fill on an empty dialog, each colouring on a small dialog
// holding one control of every kind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "common_look/dialog_look.h"

namespace {

using namespace dialog_look;

QColor At(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// What a dialog looks like before the look touches it.
QColor PlatformDialogColour() {
    return QDialog().palette().color(QPalette::Window);
}

QImage GrabFilled(DialogFill fill, int w, int h) {
    QDialog dialog;
    dialog.setFixedSize(w, h);
    ApplyDialogLook(&dialog, fill, DialogColouring::StaticOnly);
    return dialog.grab().toImage();
}

TEST(DialogFill, InsetLeavesAOnePixelStripOfTheDialogColourLeftRightAndBottom) {
    const QColor platform = PlatformDialogColour();
    ASSERT_NE(platform, kGray);
    const QImage image = GrabFilled(DialogFill::Inset, 40, 30);
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(At(image, 0, y), platform) << "left column, row " << y;
        EXPECT_EQ(At(image, 39, y), platform) << "right column, row " << y;
    }
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(At(image, x, 29), platform) << "bottom row, column " << x;
    }
    for (const QPoint p :
         {QPoint(1, 0), QPoint(38, 0), QPoint(1, 28), QPoint(38, 28), QPoint(20, 15)}) {
        EXPECT_EQ(At(image, p.x(), p.y()), kGray) << p.x() << "," << p.y();
    }
}

TEST(DialogFill, FullCoversTheWholeClientAreaEdgesIncluded) {
    const QImage image = GrabFilled(DialogFill::Full, 40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(At(image, x, y), kGray) << x << "," << y;
        }
    }
}

TEST(DialogFill, OutlinedDrawsABlackTopRowAndLeftColumnOverTheGray) {
    const QImage image = GrabFilled(DialogFill::Outlined, 40, 30);
    for (int x = 0; x < 40; ++x) {
        EXPECT_EQ(At(image, x, 0), kBlack) << "top row, column " << x;
    }
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(At(image, 0, y), kBlack) << "left column, row " << y;
    }
    for (const QPoint p : {QPoint(1, 1), QPoint(39, 1), QPoint(1, 29), QPoint(39, 29)}) {
        EXPECT_EQ(At(image, p.x(), p.y()), kGray) << p.x() << "," << p.y();
    }
}

TEST(DialogFill, ApplyingAgainReplacesTheFill) {
    QDialog dialog;
    dialog.setFixedSize(20, 20);
    ApplyDialogLook(&dialog, DialogFill::Outlined, DialogColouring::Full);
    ApplyDialogLook(&dialog, DialogFill::Full, DialogColouring::Full);
    EXPECT_EQ(At(dialog.grab().toImage(), 0, 0), kGray);
}

// One control of each kind, each showing "WWWW" so that its text colour is easy to find.
struct Sampler {
    QDialog dialog;
    QLabel* label = new QLabel(QStringLiteral("WWWW"), &dialog);
    QLineEdit* edit = new QLineEdit(QStringLiteral("WWWW"), &dialog);
    QListWidget* list = new QListWidget(&dialog);
    QCheckBox* check = new QCheckBox(QStringLiteral("WWWW"), &dialog);
    QPushButton* button = new QPushButton(QStringLiteral("WWWW"), &dialog);

    explicit Sampler(DialogColouring colouring) {
        dialog.setFixedSize(200, 200);
        label->setGeometry(10, 10, 80, 24);
        edit->setGeometry(10, 40, 80, 24);
        list->setGeometry(100, 10, 90, 60);
        list->addItem(QStringLiteral("WWWW"));
        check->setGeometry(10, 80, 80, 24);
        button->setGeometry(100, 80, 80, 26);
        ApplyDialogLook(&dialog, DialogFill::Full, colouring);
        image = dialog.grab().toImage();
    }

    int Count(QWidget* w, const std::function<bool(QColor)>& match) const {
        const QRect r = w->geometry();
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                n += match(image.pixelColor(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
    // A point inside the control's frame where no text is drawn.
    QColor Ground(QWidget* w) const {
        const QRect r = w->geometry();
        return image.pixelColor(r.right() - 4, r.bottom() - 4);
    }

    QImage image;
};

bool Green(QColor c) {
    return c.green() > 180 && c.red() < 90 && c.blue() < 90;
}
bool Navy(QColor c) {
    return c.blue() > 80 && c.red() < 70 && c.green() < 70;
}

struct ColouringCase {
    DialogColouring colouring;
    const char* name;
    bool silverEdit;
    bool silverList;
    bool greenCheckBox;
};

class DialogColouringTest : public ::testing::TestWithParam<ColouringCase> {};

TEST_P(DialogColouringTest, ColoursEachKindOfControlAsItsVariantSays) {
    const ColouringCase c = GetParam();
    const Sampler s(c.colouring);
    const QColor platformBase = QLineEdit().palette().color(QPalette::Base);
    ASSERT_NE(platformBase, kSilver);

    // Static texts: green on gray in every variant.
    EXPECT_EQ(s.Ground(s.label), kGray);
    EXPECT_GT(s.Count(s.label, Green), 10);

    EXPECT_EQ(s.Ground(s.edit), c.silverEdit ? kSilver : platformBase);
    EXPECT_EQ(s.Count(s.edit, Navy) > 10, c.silverEdit);
    EXPECT_EQ(s.Ground(s.list), c.silverList ? kSilver : platformBase);
    EXPECT_EQ(s.Count(s.list, Navy) > 10, c.silverList);
    EXPECT_EQ(s.Count(s.check, Green) > 10, c.greenCheckBox);
    // Push buttons keep their face and text in every variant.
    EXPECT_EQ(s.Count(s.button, Green), 0);
    EXPECT_EQ(s.Count(s.button, Navy), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, DialogColouringTest,
    ::testing::Values(ColouringCase{DialogColouring::Full, "Full", true, true, true},
                      ColouringCase{DialogColouring::Entry, "Entry", true, false, false},
                      ColouringCase{DialogColouring::StaticOnly, "StaticOnly", false, false, false},
                      ColouringCase{DialogColouring::StaticAndButtons, "StaticAndButtons", false,
                                    false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the static-and-buttons variant puts a check box's own ground on gray; seen on the box
// drawn alone, where nothing of the dialog's fill lies behind it.
TEST(DialogColouring, StaticAndButtonsGivesButtonsAGrayGroundAndStaticOnlyDoesNot) {
    for (const auto& [colouring, gray] : {std::pair{DialogColouring::StaticAndButtons, true},
                                          std::pair{DialogColouring::StaticOnly, false}}) {
        Sampler s(colouring);
        const QImage alone = s.check->grab().toImage();
        EXPECT_EQ(alone.pixelColor(alone.width() - 2, alone.height() - 2) == kGray, gray);
    }
}

// Controls made after the look was applied are coloured when the dialog is shown.
TEST(DialogColouring, ControlsAddedLaterAreColouredAtShow) {
    QDialog dialog;
    dialog.setFixedSize(120, 40);
    ApplyDialogLook(&dialog, DialogFill::Full, DialogColouring::Full);
    auto* late = new QLineEdit(&dialog);
    late->setGeometry(10, 10, 100, 20);
    dialog.show();
    const QImage image = dialog.grab().toImage();
    EXPECT_EQ(image.pixelColor(100, 25), kSilver);
    dialog.hide();
}

// Switching a dialog to a variant that leaves a kind of control alone gives it back the
// platform's colours.
TEST(DialogColouring, ALaterVariantGivesBackThePlatformColours) {
    Sampler s(DialogColouring::Full);
    ApplyDialogLook(&s.dialog, DialogFill::Full, DialogColouring::StaticOnly);
    const QImage image = s.dialog.grab().toImage();
    const QRect r = s.edit->geometry();
    EXPECT_EQ(image.pixelColor(r.right() - 4, r.bottom() - 4),
              QLineEdit().palette().color(QPalette::Base));
}

}  // namespace
