/*
 * Checks the cursor helpers against Qt's application-wide override-cursor stack. ShowWaitCursor
 * and ShowArrowCursor must pair up without popping overrides they did not push, and the WaitCursor
 * guard must undo only its own override. Named resource cursors must load as bitmap cursors with
 * fixed hot spots, and fall back to a given built-in shape when the name is unknown or the picture
 * cannot be read.
 */
#include "platform/cursors.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Treats an empty override stack as the plain arrow, so tests can compare shapes without null
// checks.
Qt::CursorShape OverrideShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

TEST(WaitCursor, ShowsWaitUntilArrowEvenWhenAskedTwice) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ShowWaitCursor();
    // A second wait must not push a second override; otherwise the single ShowArrowCursor below
    // would leave a wait cursor behind.
    ShowWaitCursor();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    EXPECT_TRUE(WaitCursorShown());
    ShowArrowCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(WaitCursorShown());
    ShowArrowCursor();  // more arrows than waits must not undo someone else's override
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, GuardRestoresTheArrowAndLeavesOtherOverridesAlone) {
    // An override pushed by other code sits under the guard's wait cursor and must be on top again
    // once the guard's scope ends; the test pops it itself afterwards.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    {
        WaitCursor wait;
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(OverrideShape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ResourceCursors, LoadTheDrawnPicturesWithTheirHotSpots) {
    struct Case {
        const char* name;
        QPoint hotSpot;
    };
    // Each name is paired with the hot spot its cursor must carry; all three come out 32x32.
    const Case cases[] = {{"FINGER", {10, 1}}, {"FINGERPR", {10, 4}}, {"NO", {16, 16}}};
    for (const auto& c : cases) {
        const QCursor cursor = LoadResourceCursor(c.name);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << c.name;
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << c.name;
        EXPECT_EQ(cursor.hotSpot(), c.hotSpot) << c.name;
    }
}

TEST(ResourceCursors, UnknownNameGivesTheArrow) {
    EXPECT_EQ(LoadResourceCursor("NOSUCH").shape(), Qt::ArrowCursor);
    // A relative path to a picture outside the cursor set counts as unknown too.
    EXPECT_EQ(LoadResourceCursor("../bitmaps/PLAY_ON").shape(), Qt::ArrowCursor);
}

TEST(ResourceCursors, MissingOrDamagedPictureFallsBack) {
    QTemporaryDir dir;
    QFile damaged(dir.filePath("NO.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The PNG signature followed by junk, so the file exists but cannot be decoded.
    damaged.write("\x89PNG\r\n\x1a\n garbage");
    damaged.close();
    EXPECT_EQ(CursorFromImage(damaged.fileName(), {16, 16}, Qt::ForbiddenCursor).shape(),
              Qt::ForbiddenCursor);
    // A path with no file behind it falls back the same way as a damaged file.
    EXPECT_EQ(CursorFromImage(dir.filePath("none.png"), {10, 1}, Qt::PointingHandCursor).shape(),
              Qt::PointingHandCursor);
}

TEST(ResourceCursors, PictureFileBecomesABitmapCursorAtTheGivenHotSpot) {
    QTemporaryDir dir;
    // A 24x24 picture shows that the cursor keeps the file's own size and is not forced to 32x32.
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(dir.filePath("X.png")));
    const QCursor cursor = CursorFromImage(dir.filePath("X.png"), {3, 5}, Qt::ArrowCursor);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(24, 24));
    EXPECT_EQ(cursor.hotSpot(), QPoint(3, 5));
}

}  // namespace
