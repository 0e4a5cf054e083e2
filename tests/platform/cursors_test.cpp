#include "platform/cursors.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

Qt::CursorShape OverrideShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

TEST(WaitCursor, ShowsWaitUntilArrowEvenWhenAskedTwice) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ShowWaitCursor();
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
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    {
        WaitCursor wait;
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(OverrideShape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ResourceCursors, MissingPicturesFallBackToAPlainCursorOfLikeMeaning) {
    struct Case {
        const char* name;
        Qt::CursorShape fallback;
    };
    const Case cases[] = {{"FINGER", Qt::PointingHandCursor},
                          {"FINGERPR", Qt::PointingHandCursor},
                          {"NO", Qt::ForbiddenCursor},
                          {"../../etc/passwd", Qt::ArrowCursor}};
    QTemporaryDir empty;
    for (const auto& c : cases) {
        const QCursor cursor = LoadResourceCursor(c.name);
        // With the picture embedded the cursor is a bitmap one; without it, the fallback.
        if (cursor.shape() != Qt::BitmapCursor) {
            EXPECT_EQ(cursor.shape(), c.fallback) << c.name;
        }
        EXPECT_EQ(CursorFromImage(empty.filePath("none.png"), c.fallback).shape(), c.fallback);
    }
}

TEST(ResourceCursors, PictureBecomesABitmapCursorWithItsHotSpotOnTop) {
    QTemporaryDir dir;
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    ASSERT_TRUE(picture.save(dir.filePath("FINGER.png")));
    const QCursor cursor = CursorFromImage(dir.filePath("FINGER.png"), Qt::PointingHandCursor);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(cursor.hotSpot(), QPoint(10, 0));
}

TEST(ResourceCursors, DamagedPictureFallsBack) {
    QTemporaryDir dir;
    QFile damaged(dir.filePath("NO.png"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\x89PNG\r\n\x1a\n garbage");
    damaged.close();
    EXPECT_EQ(CursorFromImage(damaged.fileName(), Qt::ForbiddenCursor).shape(),
              Qt::ForbiddenCursor);
}

}  // namespace
