// A second copy of the player is refused while the first holds its lock.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/first_instance.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"

namespace {

// MessageBoxScript is made before any SingleInstance, so boxes.shown lists every box that
// IsFirstInstance puts up in this test; the first copy must put up none.
TEST(FirstInstance, ASecondCopyIsToldAndTheFirstKeepsItsLock) {
    QTemporaryDir runtime;
    MessageBoxScript boxes;
    SingleInstance first(runtime.path());
    ASSERT_TRUE(IsFirstInstance(first));
    EXPECT_TRUE(boxes.shown.empty());

    // It uses the same runtime path as the first copy, so the two copies compete for one lock.
    SingleInstance second(runtime.path());
    EXPECT_FALSE(IsFirstInstance(second));
    // Exactly one box is expected: a task-modal warning with no owner window and only an OK
    // button.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Plavona is already running!");
    EXPECT_EQ(boxes.shown[0].caption, "Plavona Message");
    EXPECT_EQ(boxes.shown[0].style, unsigned{MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL});
    EXPECT_FALSE(boxes.shown[0].hasOwner);
    EXPECT_TRUE(first.held());
}

// The inner braces end the first copy's life before the next copy is made, so the lock it held is
// released by then.
TEST(FirstInstance, TheLockIsFreeAgainWhenTheFirstCopyEnds) {
    QTemporaryDir runtime;
    MessageBoxScript boxes;
    {
        SingleInstance first(runtime.path());
        ASSERT_TRUE(IsFirstInstance(first));
    }
    // The next copy takes the freed lock, so it counts as first and no box appears.
    SingleInstance next(runtime.path());
    EXPECT_TRUE(IsFirstInstance(next));
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
