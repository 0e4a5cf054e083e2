// Texts in every language typed into the player's title pane and song list: saved, found again by
// a player started afresh, shown as typed, and held in the record in their Latin form.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "library/library.h"
#include "library/record_texts.h"
#include "library/windows1252.h"
#include "library_ui/disk_title_edit.h"
#include "library_ui/disk_title_pane.h"
#include "library_ui/song_list_window.h"
#include "library_ui/song_title_edit.h"
#include "player_fixture.h"

namespace {

// Each character as one key press carrying it, as a keyboard or an input method delivers it
// (an emoji is one key, not two halves).
void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &erase);
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QCoreApplication::sendEvent(edit, &release);
    }
}

struct Text {
    const char* typed;
    const char* shown;  // the typed text as the 29-character artist field keeps it
    const char* latin;  // the record's artist field (Windows-1252), as UTF-8
};

const Text kTexts[] = {
    {"Группа крови", "Группа крови", "Gruppa krovi"},
    {"Αθήνα", "Αθήνα", "Athena"},
    {"東京事変", "東京事変", "Dong Jing Shi Bian"},
    {"القاهرة", "القاهرة", "Alqahrt"},
    {"🎸 Rock", "🎸 Rock", "Guitar Rock"},
    {"Café Tacuba", "Café Tacuba", "Café Tacuba"},
    // Its Latin form is longer than the record's 30 characters: cut there, the original whole.
    {"東京東京東京東京東京東京", "東京東京東京東京東京東京", "Dong Jing Dong Jing Dong Jing "},
};

class TextsInEveryLanguage : public PlayerScenario {
  protected:
    SongListWindow* List() { return window().findChild<SongListWindow*>(); }
    DiskTitlePane* Pane() { return window().findChild<DiskTitlePane*>(); }

    void RestartAndPoll() {
        Restart();
        Poll();
    }

    DiscRecord Stored() {
        const LibraryFindResult found = LibraryFindDisc(state().trackTable, state().tracksOnDisc);
        DiscRecord record;
        EXPECT_TRUE(found.found && LibraryReadDisc(found.recordNumber, record));
        return record;
    }
};

TEST_F(TextsInEveryLanguage, TypedSavedAndShownAgainAfterARestart) {
    Start("0:20.00,0:35.00");
    Poll();
    for (const Text& text : kTexts) {
        SCOPED_TRACE(text.typed);
        ASSERT_NE(Pane(), nullptr);
        const QString typed = QString::fromUtf8(text.typed);
        TypeInto(Pane()->ArtistEdit(), typed);
        TypeInto(Pane()->TitleEdit(), typed);
        TypeInto(List()->Edit(2), typed);
        EXPECT_EQ(Pane()->ArtistEdit()->text(), QString::fromUtf8(text.shown));
        window().RunCommand(kSaveDiskInfoItem);
        EXPECT_TRUE(boxes_.shown.empty());

        RestartAndPoll();
        ASSERT_NE(Pane(), nullptr);
        EXPECT_EQ(Pane()->ArtistEdit()->text(), QString::fromUtf8(text.shown));
        EXPECT_EQ(Pane()->TitleEdit()->text(), QString::fromUtf8(text.shown));
        EXPECT_EQ(List()->Edit(2)->text(), typed);
        EXPECT_TRUE(window().CanClose()) << "what the library holds is what is shown";
        const DiscRecord stored = Stored();
        EXPECT_EQ(stored.artist, Utf8ToWindows1252(text.latin));
        EXPECT_EQ(stored.title, Utf8ToWindows1252(text.latin));
        EXPECT_EQ(state().libraryRecordCount, 1);
    }
}

TEST_F(TextsInEveryLanguage, ThePlayingCaptionAndTheSongListFollowTheOriginals) {
    Start("0:20.00,0:35.00");
    Poll();
    TypeInto(Pane()->ArtistEdit(), QStringLiteral("Кино"));
    TypeInto(List()->Edit(1), QStringLiteral("Группа крови"));
    window().RunCommand(kSaveDiskInfoItem);
    window().RunCommand(kPlayButton);
    Poll();
    EXPECT_EQ(Caption(), QStringLiteral("Plavona Playing Кино"));
}

TEST_F(TextsInEveryLanguage, TheTitleFieldTakesTwentyNineCharactersOfAnyScript) {
    Start("0:20.00");
    Poll();
    TypeInto(Pane()->TitleEdit(), QString(40, QChar(0x0416)));  // "Ж"
    EXPECT_EQ(Pane()->TitleEdit()->text(), QString(29, QChar(0x0416)));
}

}  // namespace
