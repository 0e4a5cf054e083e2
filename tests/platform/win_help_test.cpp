/*
 * Tests WinHelp for the help file PLAVONA.HLP. Commands that succeed leave a single shared
 * HelpViewer, reached through OpenHelpViewer, showing a topic whose name comes from the command:
 * context<N>, index or helponhelp. HELP_QUIT hides that viewer, and it is deleted once deferred
 * deletes are processed. The HelpWindow fixture quits help and flushes deferred deletes after each
 * test, so every test starts with no viewer. While a HelpScript exists, calls are recorded and
 * nothing is shown.
 */
#include "platform/win_help.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <set>

#include "platform/help_viewer.h"
#include "support/person_input.h"

namespace {

// Every context the player asks for: the Help menu's topics, the driver warning, and the F1
// topics of the five menus.
const unsigned long kContexts[] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16};

class HelpWindow : public ::testing::Test {
  protected:
    void TearDown() override {
        // Quitting only schedules the viewer's deletion. Flushing DeferredDelete events right away
        // keeps the next test from finding this test's window.
        WinHelp(nullptr, "PLAVONA.HLP", HELP_QUIT, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The result of OpenHelpViewer is used without a null check, so call this only after a WinHelp
    // call has left a viewer open.
    QString ShownText() const { return OpenHelpViewer()->browser()->toPlainText(); }
};

TEST_F(HelpWindow, EveryContextOpensItsOwnTopic) {
    QWidget owner;
    std::set<QString> headings;
    for (unsigned long context : kContexts) {
        ASSERT_TRUE(WinHelp(&owner, "PLAVONA.HLP", HELP_CONTEXT, context)) << context;
        HelpViewer* viewer = OpenHelpViewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->currentTopic(), QString("context%1").arg(context));
        headings.insert(viewer->currentTopic());
    }
    EXPECT_EQ(headings.size(), std::size(kContexts));
    // The browser holds the whole help file, so text from outside the current topic is present as
    // well.
    EXPECT_TRUE(ShownText().contains("How to use Help")) << "the whole help file is loaded";
}

TEST_F(HelpWindow, IndexLinksToEveryTopicAndEveryTopicHasText) {
    QFile file(":/help/plavona_help.html");
    ASSERT_TRUE(WinHelp(nullptr, "PLAVONA.HLP", HELP_INDEX, 0));  // registers the resource
    EXPECT_EQ(OpenHelpViewer()->currentTopic(), "index");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The index is everything before the first context anchor. Each topic must be linked from that
    // part.
    const int indexEnd = html.indexOf("<a name=\"context1\"");
    ASSERT_GT(indexEnd, 0);
    for (unsigned long context : kContexts) {
        const QString anchor = QString("context%1").arg(context);
        EXPECT_TRUE(html.left(indexEnd).contains("href=\"#" + anchor + "\""))
            << anchor.toStdString();
        // The topic runs from its anchor to the next one and says something of substance.
        const int start = html.indexOf("<a name=\"" + anchor + "\"");
        ASSERT_GE(start, 0) << anchor.toStdString();
        // A topic ends where the next named anchor begins.
        const int end = html.indexOf("<a name=", start + 1);
        QString topic = html.mid(start, end - start);
        // Tags are stripped and whitespace is collapsed, so the 200-character minimum counts only
        // visible text.
        topic.remove(QRegularExpression("<[^>]*>"));
        EXPECT_GT(topic.simplified().size(), 200) << anchor.toStdString();
    }
}

// F1 on an item of the Disk menu opens its topic, which names every item of that menu.
TEST_F(HelpWindow, TheDiskMenuTopicTellsOfEachOfItsItems) {
    ASSERT_TRUE(WinHelp(nullptr, "PLAVONA.HLP", HELP_CONTEXT, 11));
    QFile file(":/help/plavona_help.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    const int start = html.indexOf("<a name=\"context11\"");
    ASSERT_GE(start, 0);
    QString topic = html.mid(start, html.indexOf("<a name=", start + 1) - start);
    topic.remove(QRegularExpression("<[^>]*>"));
    for (const char* item :
         {"Save Disk Info", "Look Up Disc Online", "Save Disc as Files...", "Open Disc Image...",
          "Load Program", "Save Program", "CD Polling", "CLOSE CD Database", "Exit"}) {
        EXPECT_TRUE(topic.contains(item)) << item;
    }
}

TEST_F(HelpWindow, EscClosesTheHelpWindow) {
    ASSERT_TRUE(WinHelp(nullptr, "PLAVONA.HLP", HELP_CONTEXT, 11));
    // The window is deleted when it closes, so it is watched through a guarded pointer.
    QPointer<HelpViewer> viewer = OpenHelpViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->activateWindow();
    // The window must be active before the key is sent, or Esc would not reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    viewer->browser()->setFocus();
    KeyAsPerson(viewer, Qt::Key_Escape);
    // Either outcome counts as closed: the window deleted, or the window only hidden.
    EXPECT_TRUE(viewer.isNull() || !viewer->isVisible()) << "Esc closes the help window";
}

TEST_F(HelpWindow, HelpOnHelpAndFileNameInAnyCase) {
    // The file name matches regardless of letter case.
    EXPECT_TRUE(WinHelp(nullptr, "plavona.hlp", HELP_HELPONHELP, 0));
    EXPECT_EQ(OpenHelpViewer()->currentTopic(), "helponhelp");
    // A leading folder path written with backslashes is also ignored.
    EXPECT_TRUE(WinHelp(nullptr, "C:\\WINDOWS\\PLAVONA.HLP", HELP_CONTEXT, 13));
    EXPECT_EQ(OpenHelpViewer()->currentTopic(), "context13");
}

TEST_F(HelpWindow, UnknownContextShowsTheIndexAndSaysSo) {
    // An unknown context returns false but still shows the index.
    EXPECT_FALSE(WinHelp(nullptr, "PLAVONA.HLP", HELP_CONTEXT, 99));
    EXPECT_EQ(OpenHelpViewer()->currentTopic(), "index");
    // A command number WinHelp does not handle also returns false.
    EXPECT_FALSE(WinHelp(nullptr, "PLAVONA.HLP", 0x0042, 0));
}

TEST_F(HelpWindow, UnknownFileIsNamedAndNothingIsReadFromDisk) {
    EXPECT_FALSE(WinHelp(nullptr, "OTHER.HLP", HELP_INDEX, 0));
    EXPECT_TRUE(ShownText().contains("Cannot find the help file OTHER.HLP"));
    // A file URL is not opened either. It gets the same "cannot find" message as an unknown name.
    EXPECT_FALSE(WinHelp(nullptr, "file:///etc/hostname", HELP_INDEX, 0));
    EXPECT_TRUE(ShownText().startsWith("Cannot find the help file"));
}

TEST_F(HelpWindow, QuitClosesTheOneHelpWindow) {
    ASSERT_TRUE(WinHelp(nullptr, "PLAVONA.HLP", HELP_CONTEXT, 5));
    HelpViewer* first = OpenHelpViewer();
    ASSERT_TRUE(WinHelp(nullptr, "PLAVONA.HLP", HELP_CONTEXT, 6));
    // A second request reuses the window opened by the first rather than making another.
    EXPECT_EQ(OpenHelpViewer(), first) << "one help window, reused";
    EXPECT_TRUE(WinHelp(nullptr, "PLAVONA.HLP", HELP_QUIT, 0));
    EXPECT_FALSE(first->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenHelpViewer(), nullptr);
    // HELP_QUIT with no window open still returns true.
    EXPECT_TRUE(WinHelp(nullptr, "PLAVONA.HLP", HELP_QUIT, 0)) << "quitting twice is harmless";
}

TEST_F(HelpWindow, BackReturnsToThePreviousTopic) {
    ASSERT_TRUE(WinHelp(nullptr, "PLAVONA.HLP", HELP_CONTEXT, 11));
    ASSERT_TRUE(WinHelp(nullptr, "PLAVONA.HLP", HELP_CONTEXT, 14));
    // Each context request becomes a browser history entry, so going back from context 14 returns
    // to context 11.
    OpenHelpViewer()->browser()->backward();
    EXPECT_EQ(OpenHelpViewer()->currentTopic(), "context11");
}

TEST(HelpScript, RecordsRequestsAndShowsNothing) {
    HelpScript script;
    QWidget owner;
    EXPECT_TRUE(WinHelp(nullptr, "PLAVONA.HLP", HELP_CONTEXT, 16));
    EXPECT_TRUE(WinHelp(&owner, "PLAVONA.HLP", HELP_INDEX, 0));
    EXPECT_TRUE(WinHelp(&owner, "PLAVONA.HLP", HELP_QUIT, 0));
    ASSERT_EQ(script.calls.size(), 3u);
    EXPECT_FALSE(script.calls[0].hasOwner);
    EXPECT_EQ(script.calls[0].file, "PLAVONA.HLP");
    EXPECT_EQ(script.calls[0].command, unsigned{HELP_CONTEXT});
    EXPECT_EQ(script.calls[0].data, 16u);
    EXPECT_TRUE(script.calls[1].hasOwner);
    EXPECT_EQ(script.calls[1].command, unsigned{HELP_INDEX});
    EXPECT_EQ(script.calls[2].command, unsigned{HELP_QUIT});
    EXPECT_EQ(OpenHelpViewer(), nullptr);
}

}  // namespace
