/*
 * Tests MessageBox. It takes a text, a caption and a style built from button-set, icon and
 * modality flags, and returns the id of the chosen button. MessageBoxButtons gives, in order, the
 * button ids that a style's button set produces. While a MessageBoxScript exists, it records each
 * box and answers in place of showing one, with the innermost script taking the call. Without a
 * script a real QMessageBox runs, driven here by ModalDriver, whose callback receives the modal
 * widget.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "platform/window_timers.h"
#include "support/modal_driver.h"

namespace {

TEST(MessageBoxButtons, FollowWindowsButtonSets) {
    struct Case {
        unsigned style;
        std::vector<int> buttons;
    };
    // Icon and modality bits do not change the buttons; only the button-set bits do.
    const Case cases[] = {
        {MB_OK, {IDOK}},
        {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO | MB_TASKMODAL, {IDYES, IDNO}},
        {MB_RETRYCANCEL | MB_ICONSTOP, {IDRETRY, IDCANCEL}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageBoxButtons(c.style), c.buttons) << "style " << c.style;
    }
}

TEST(MessageBoxScript, RecordsEveryBoxAndAnswersWithFirstButtonByDefault) {
    MessageBoxScript script;
    QWidget owner;
    // With no answer function, the script returns the first button of the style's set: IDOK for
    // MB_OK and IDYES for MB_YESNOCANCEL.
    EXPECT_EQ(MessageBox(nullptr, "Plavona is already running!", "Plavona Message",
                         MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL),
              IDOK);
    EXPECT_EQ(MessageBox(&owner, "Save changed Song Titles information?", "Save CD Info",
                         MB_YESNOCANCEL | MB_ICONQUESTION),
              IDYES);
    ASSERT_EQ(script.shown.size(), 2u);
    EXPECT_EQ(script.shown[0].text, "Plavona is already running!");
    EXPECT_EQ(script.shown[0].caption, "Plavona Message");
    // The icon and type masks pull single fields back out of the recorded style.
    EXPECT_EQ(script.shown[0].style & MB_ICONMASK, unsigned{MB_ICONEXCLAMATION});
    EXPECT_TRUE(script.shown[0].style & MB_TASKMODAL);
    // hasOwner records only whether a parent widget was passed.
    EXPECT_FALSE(script.shown[0].hasOwner);
    EXPECT_EQ(script.shown[1].style & MB_TYPEMASK, unsigned{MB_YESNOCANCEL});
    EXPECT_TRUE(script.shown[1].hasOwner);
}

TEST(MessageBoxScript, AnswerCanDeliverTimerTicksWhileTheBoxIsOpen) {
    struct Counter : TimerTarget {
        void OnTimer(int) override { ++ticks; }
        int ticks = 0;
    } player;
    ManualTimers timers;
    ASSERT_TRUE(SetTimer(&player, 1, 25));
    MessageBoxScript script;
    int ticksSeenByBox = -1;
    // Ticks delivered inside the answer reach their target before MessageBox returns, as they
    // would while a real box runs its loop.
    script.answer = [&](const RecordedMessageBox& box) {
        // Delivers 13 ticks of timer 1, so two boxes give 26 in all.
        timers.Tick(&player, 1, 13);
        ticksSeenByBox = player.ticks;
        // Answers by caption, so one script can give each box a different answer.
        return box.caption == "Save CD Info" ? IDCANCEL : IDOK;
    };
    EXPECT_EQ(MessageBox(nullptr, "q", "Save CD Info", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(ticksSeenByBox, 13);
    EXPECT_EQ(MessageBox(nullptr, "q", "Other", MB_OK), IDOK);
    EXPECT_EQ(player.ticks, 26);
}

TEST(MessageBoxScript, InnermostScriptAnswersAndOuterOneReturnsAfterwards) {
    MessageBoxScript outer;
    outer.answer = [](const RecordedMessageBox&) { return IDNO; };
    {
        MessageBoxScript inner;
        inner.answer = [](const RecordedMessageBox&) { return IDCANCEL; };
        EXPECT_EQ(MessageBox(nullptr, "a", "c", MB_YESNOCANCEL), IDCANCEL);
        EXPECT_EQ(inner.shown.size(), 1u);
    }
    // Once the inner script is destroyed, the outer one answers again and records only boxes shown
    // after that.
    EXPECT_EQ(MessageBox(nullptr, "b", "c", MB_YESNOCANCEL), IDNO);
    ASSERT_EQ(outer.shown.size(), 1u);
    EXPECT_EQ(outer.shown[0].text, "b");
}

// The real box: shown with the icon and buttons the style asks for, answering the button that
// is pressed, and running its own event loop so that timers tick while it is open.
TEST(RealMessageBox, ShowsStyleAndReturnsPressedButtonWhileTimersTick) {
    struct Case {
        unsigned style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton press;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION, QMessageBox::Question, QMessageBox::No, IDNO},
        {MB_OK | MB_ICONSTOP | MB_TASKMODAL, QMessageBox::Critical, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, QMessageBox::Warning, QMessageBox::Cancel, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONINFORMATION, QMessageBox::Information, QMessageBox::Retry,
         IDRETRY},
    };
    for (const auto& c : cases) {
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        // A 1 ms timer that has to keep firing while the box runs its own loop.
        ticker.start(1);
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        QString shownText;
        int buttonCount = 0;
        ModalDriver driver([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            shownIcon = box->icon();
            shownText = box->text();
            buttonCount = static_cast<int>(box->buttons().size());
            // Press only once ticks have arrived inside the box's own loop.
            auto* pressLater = new QTimer(box);
            QObject::connect(pressLater, &QTimer::timeout, [&, box] {
                if (ticks >= 3) {
                    box->button(c.press)->click();
                }
            });
            pressLater->start(1);
            // Counting restarts once the box is up, so the ticks checked afterwards are only those
            // received while it was open.
            ticks = 0;
        });
        EXPECT_EQ(MessageBox(nullptr, "There are too many timers running on your system!",
                             "Plavona Message", c.style),
                  c.answer);
        EXPECT_TRUE(driver.acted());
        EXPECT_GE(ticks, 3);
        EXPECT_EQ(shownIcon, c.icon);
        EXPECT_EQ(shownText, "There are too many timers running on your system!");
        // The real box shows exactly as many buttons as MessageBoxButtons lists for the style.
        EXPECT_EQ(buttonCount, static_cast<int>(MessageBoxButtons(c.style).size()));
    }
}

TEST(RealMessageBox, ClosingWithoutAButtonAnswersWhatDoesLeast) {
    struct Case {
        unsigned style;
        int answer;
    };
    // Closing with no button gives Cancel when the set has one, otherwise No, otherwise OK.
    const Case cases[] = {{MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL},
                          {MB_YESNO, IDNO},
                          {MB_OK, IDOK},
                          {MB_RETRYCANCEL, IDCANCEL}};
    for (const auto& c : cases) {
        // The driver closes the box directly, without pressing any button.
        ModalDriver driver([](QWidget* modal) { modal->close(); });
        EXPECT_EQ(MessageBox(nullptr, "Save changed Artist and Title information?", "Save CD Info",
                             c.style),
                  c.answer)
            << c.style;
    }
}

}  // namespace
