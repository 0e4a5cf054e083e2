// The disk edit dialog: what it shows of a disc, what Save, Cancel and Delete write, the "New"
// buttons and the song titles.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <array>

#include "disks_fixture.h"
#include "library_ui/disk_edit_dialog.h"
#include "library_ui/pick_list.h"
#include "list_host.h"
#include "store/record_store.h"
#include "support/modal_driver.h"
#include "support/person_input.h"
#include "support/template_checks.h"

namespace {

// Opens the edit dialog over discs added through the fixture, and answers the modal questions the
// dialog raises with ModalDriver. The shared buffer and pick lists outlive each dialog, so tests
// read back what the dialog left in them.
class DiskEditTest : public LibraryDisksTest {
  protected:
    std::unique_ptr<DiskEditDialog> Open(int32_t recordNumber) {
        // Builds fresh pick lists on each call, so they hold the categories, notes and costs of
        // every disc added before this call.
        lists = std::make_unique<PickLists>();
        BuildPickLists(*lists);
        auto dialog = std::make_unique<DiskEditDialog>(nullptr, buffer, recordNumber, *lists, host);
        // The unique_ptr owns the dialog, so Save or Cancel closing it must not also delete it.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        return dialog;
    }

    static void Pick(QComboBox* combo, const QString& text) {
        const int i = combo->findText(text);
        // A failed ASSERT here returns only from this helper: the caller goes on with the combo
        // left as it was.
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    }

    // Runs `press` while the modal dialog that it opens is answered by `act`.
    static void Answering(const std::function<void(QWidget*)>& act,
                          const std::function<void()>& press) {
        // The driver is in place before `press`, because the modal opens inside that call and
        // would otherwise wait for an answer.
        ModalDriver driver(act);
        press();
        EXPECT_TRUE(driver.acted());
    }

    // A double-click on song `row`: the song title dialog opens once the list is done with it.
    static void SelectSong(DiskEditDialog* dialog, int row) {
        ShowActive(dialog);
        QListWidget* list = dialog->SongList();
        // Near the row's left end: a long title's row runs past the list's right edge.
        const QRect item = list->visualItemRect(list->item(row));
        // 8 pixels in from the row's left edge, at its vertical centre, so the click lands on the
        // row even when the text is wider than the viewport.
        DoubleClickAsPerson(list->viewport(), QPoint(item.left() + 8, item.center().y()));
        // Lets the opening that follows the double-click happen inside the caller's `press`, while
        // its driver is still waiting.
        QCoreApplication::processEvents();
    }

    // The dialog on the screen with the keyboard in its song list, as a person tabbed there.
    static void ShowActive(DiskEditDialog* dialog) {
        // Showing and activating happen only once per dialog; the wait makes sure keyboard and
        // mouse events reach this window and not another one.
        if (!dialog->isVisible()) {
            dialog->show();
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        }
    }

    static void Click(QWidget* dialog, const char* button) {
        dialog->findChild<QPushButton*>(button)->click();
    }

    // Every dialog a test opens writes into this one buffer, which is how tests see the record
    // number, the cost text and the artist as edited.
    DiskEditBuffer buffer;
    // Owned here because the dialog keeps a reference to the lists; a test may replace them before
    // opening a dialog itself.
    std::unique_ptr<PickLists> lists;
};

TEST_F(DiskEditTest, ShowsTheDiscWithItsPickListValuesSelected) {
    // A second disc puts a second category, purchase note and cost into the lists, so selecting
    // the right entry is a real check.
    Add({"Other", "Disc", "Blues", "Amazon", 4.5});
    // Five songs of 547 seconds each: every row starts "09:07-", and the total of 2735 seconds
    // shows as 45:35.
    const int32_t n = Add({"Miles", "Kind of Blue", "Jazz", "Shop", 9.99, 5, 547});
    auto dialog = Open(n);
    EXPECT_EQ(dialog->windowTitle(), "Edit Disk Information");
    EXPECT_EQ(dialog->ArtistEdit()->text(), "Miles");
    // 30 characters, each of up to two UTF-16 units: the validator counts characters.
    EXPECT_EQ(dialog->ArtistEdit()->maxLength(), 60);
    EXPECT_EQ(dialog->TitleEdit()->text(), "Kind of Blue");
    EXPECT_EQ(dialog->CategoryList()->currentText(), "Jazz");
    EXPECT_EQ(dialog->PurchaseList()->currentText(), "Shop");
    EXPECT_EQ(dialog->CostList()->currentText(), "9.99");
    // The lists are sorted without regard to case, the "none" entries first.
    EXPECT_EQ(dialog->CategoryList()->itemText(0), "(No Category)");
    // "(No Category)", "Blues" and "Jazz".
    EXPECT_EQ(dialog->CategoryList()->count(), 3);
    EXPECT_EQ(dialog->CostList()->itemText(0), "(0.00)");
    ASSERT_EQ(dialog->SongList()->count(), 5);
    EXPECT_EQ(dialog->SongList()->item(0)->text().left(6), "09:07-");
    EXPECT_EQ(dialog->SongList()->item(0)->text().mid(6), "Song 1");
    EXPECT_EQ(dialog->SongCountText()->text(), "5");
    EXPECT_EQ(dialog->LengthText()->text(), "45:35");
    EXPECT_EQ(buffer.recordNumber, n);
    EXPECT_EQ(buffer.costText, "9.99");
    ExpectReachableByName(*dialog);
}

// A screen reader hears "Total Songs, 5" and "Disk Length, 45:35": the caption names the figure,
// which is its value and its text.
TEST_F(DiskEditTest, TheFiguresAreNamedByTheirCaptionsAndReadAsTheirValues) {
    const int32_t n = Add({"Miles", "Kind of Blue", "Jazz", "Shop", 9.99, 5, 547});
    auto dialog = Open(n);
    ShowActive(dialog.get());
    // Each figure's accessible name must be its caption, and its value and text must both equal
    // what the label shows.
    const std::pair<QLabel*, QString> figures[] = {{dialog->SongCountText(), "Total Songs"},
                                                   {dialog->LengthText(), "Disk Length"}};
    for (const auto& [label, caption] : figures) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), caption);
        EXPECT_EQ(reader->text(QAccessible::Value), label->text()) << caption.toStdString();
        QAccessibleTextInterface* text = reader->textInterface();
        ASSERT_NE(text, nullptr) << caption.toStdString();
        EXPECT_EQ(text->text(0, text->characterCount()), label->text());
    }
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(dialog->SongCountText())->text(QAccessible::Value),
        "5");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog->LengthText())->text(QAccessible::Value),
              "45:35");
}

TEST_F(DiskEditTest, SavingWithoutAChangeWritesNothing) {
    const int32_t n = Add({"  Miles ", "Blue", "Jazz", "Shop", 9.99});
    // A disc with empty category and note and a zero cost, so the "none" entries it opens on must
    // save back as no change either.
    const int32_t free = Add({"Free", "Disc", "", "", 0.0});
    for (int32_t disc : {n, free}) {
        auto dialog = Open(disc);
        const uint64_t before = LibraryChangeCount();
        Click(dialog.get(), "saveButton");
        EXPECT_EQ(LibraryChangeCount(), before);
        // A save that writes nothing also asks the host for no reload.
        EXPECT_FALSE(host.reloadPending);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
}

TEST_F(DiskEditTest, BlanksAtTheEndsAreNoChange) {
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 9.99, 2});
    auto dialog = Open(n);
    dialog->ArtistEdit()->setText("  Miles  ");
    dialog->TitleEdit()->setText(" Blue");
    // The blanks are added after the song's title, at the end of the row text.
    dialog->SongList()->item(1)->setText(dialog->SongList()->item(1)->text() + "   ");
    const uint64_t before = LibraryChangeCount();
    Click(dialog.get(), "saveButton");
    EXPECT_EQ(LibraryChangeCount(), before);
    EXPECT_FALSE(host.reloadPending);
}

TEST_F(DiskEditTest, SavedChangesAreWrittenTrimmed) {
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 9.99, 2});
    Add({"Other", "Disc", "Blues", "Amazon", 4.5});
    auto dialog = Open(n);
    dialog->ArtistEdit()->setText("  Miles Davis ");
    Pick(dialog->CategoryList(), "Blues");
    Pick(dialog->PurchaseList(), "Amazon");
    Pick(dialog->CostList(), "4.50");
    Click(dialog.get(), "saveButton");
    EXPECT_TRUE(host.reloadPending);
    const DiscRecord saved = Read(n);
    EXPECT_EQ(saved.artist, "Miles Davis");
    EXPECT_EQ(saved.category, "Blues");
    EXPECT_EQ(saved.purchaseNote, "Amazon");
    // Checked against the cost as stored for the other disc, since "4.50" was picked from the list
    // that disc supplied.
    EXPECT_DOUBLE_EQ(saved.cost, Read(added[1]).cost);
    // The buffer keeps the edit text as typed, while the record gets it trimmed.
    EXPECT_EQ(buffer.artist, "  Miles Davis ");  // as in the edit
    // The disc is named for the player as it was opened.
    EXPECT_EQ(buffer.openedArtist, "Miles");
}

TEST_F(DiskEditTest, TheNoneEntriesSaveAnEmptyCategoryNoteAndZeroCost) {
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 9.99});
    auto dialog = Open(n);
    Pick(dialog->CategoryList(), "(No Category)");
    Pick(dialog->PurchaseList(), "(No Info)");
    Pick(dialog->CostList(), "(0.00)");
    Click(dialog.get(), "saveButton");
    const DiscRecord saved = Read(n);
    EXPECT_EQ(saved.category, "");
    EXPECT_EQ(saved.purchaseNote, "");
    EXPECT_EQ(saved.cost, 0.0);
}

TEST_F(DiskEditTest, ACategoryNotInTheListOpensUnselectedAndIsKept) {
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 9.99});
    lists = std::make_unique<PickLists>();
    BuildPickLists(*lists);
    // Leaves only the "none" entry, so the disc's own category is not in the list.
    lists->categoryList.ClearList();
    lists->categoryList.AppendEntry("(No Category)");
    auto other = std::make_unique<DiskEditDialog>(nullptr, buffer, n, *lists, host);
    other->setAttribute(Qt::WA_DeleteOnClose, false);
    // With no matching entry the combo selects nothing, and saving must keep the stored category,
    // not clear it.
    EXPECT_EQ(other->CategoryList()->currentIndex(), -1);
    const uint64_t before = LibraryChangeCount();
    Click(other.get(), "saveButton");
    EXPECT_EQ(LibraryChangeCount(), before);
    EXPECT_EQ(Read(n).category, "Jazz");
}

TEST_F(DiskEditTest, CategoriesDifferingInCaseSelectTheirOwnItem) {
    Add({"A", "One", "rock"});
    const int32_t n = Add({"B", "Two", "Rock"});
    Add({"C", "Three", "Pop"});
    auto dialog = Open(n);
    // The opening selection and the saved value both tell "Rock" and "rock" apart, even though the
    // lists are sorted without regard to case.
    EXPECT_EQ(dialog->CategoryList()->currentText(), "Rock");
    Pick(dialog->CategoryList(), "rock");
    Click(dialog.get(), "saveButton");
    EXPECT_EQ(Read(n).category, "rock");
}

TEST_F(DiskEditTest, CancelAfterAChangeAsksAndNoLeavesTheLibraryAlone) {
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 9.99});
    // "No" runs first: host.reloadPending is never reset, so its check must come before "Yes" sets
    // it.
    for (const char* answer : {"noButton", "yesButton"}) {
        auto dialog = Open(n);
        dialog->TitleEdit()->setText("Green");
        QString asked;
        const uint64_t before = LibraryChangeCount();
        Answering(
            [&](QWidget* modal) {
                asked = modal->findChild<QLabel*>("question")->text();
                modal->findChild<QPushButton*>(answer)->click();
            },
            [&] { Click(dialog.get(), "cancelButton"); });
        // Either answer ends the dialog as rejected; only "Yes" writes the title and asks for a
        // reload.
        EXPECT_EQ(asked, "Save the changed Disk Information?");
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog->RecordChanged());
        if (std::string(answer) == "noButton") {
            EXPECT_EQ(LibraryChangeCount(), before);
            EXPECT_EQ(Read(n).title, "Blue");
            EXPECT_FALSE(host.reloadPending);
        } else {
            EXPECT_EQ(Read(n).title, "Green");
            EXPECT_TRUE(host.reloadPending);
        }
    }
}

TEST_F(DiskEditTest, CancelWithoutAChangeAsksNothing) {
    const int32_t n = Add({"Miles", "Blue"});
    auto dialog = Open(n);
    // Closes any modal that appears, so a wrong question fails the check below instead of blocking
    // the test.
    ModalDriver driver([](QWidget* modal) { modal->close(); });
    dialog->reject();
    EXPECT_FALSE(driver.acted());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(DiskEditTest, DeleteAsksAndYesRemovesTheDisc) {
    const int32_t n = Add({"Miles", "Blue"});
    Add({"Other", "Disc"});
    auto dialog = Open(n);
    QString asked;
    // Answering No deletes nothing and asks for no recount.
    Answering([&](QWidget* modal) { modal->findChild<QPushButton*>("noButton")->click(); },
              [&] { Click(dialog.get(), "deleteButton"); });
    EXPECT_EQ(LibraryRecordCount(), 2);
    EXPECT_FALSE(host.recountPending);
    Answering(
        [&](QWidget* modal) {
            asked = modal->findChild<QLabel*>("question")->text();
            modal->findChild<QPushButton*>("yesButton")->click();
        },
        [&] { Click(dialog.get(), "deleteButton"); });
    EXPECT_EQ(asked, "Are you sure you want to delete this disk?");
    EXPECT_EQ(LibraryRecordCount(), 1);
    EXPECT_TRUE(host.recountPending);
    EXPECT_EQ(host.recordCount, 1);
    // Deleting does not close the dialog; the host is only marked for a recount, with its record
    // count already lowered.
    EXPECT_EQ(dialog->result(), 0) << "the dialog stays open until the player rebuilds";
}

TEST_F(DiskEditTest, NewValuesJoinThePickListAndAreSelected) {
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 9.99});
    auto dialog = Open(n);
    Answering(
        [](QWidget* modal) {
            // The new value is typed into the modal's only line edit and confirmed with OK.
            modal->findChild<QLineEdit*>()->setText("blues");
            modal->findChild<QPushButton*>("okButton")->click();
        },
        [&] { dialog->NewCategory(); });
    EXPECT_EQ(dialog->CategoryList()->currentText(), "blues");
    EXPECT_EQ(lists->categoryList.IndexOfEntry("blues"), 3);  // after "Jazz" by code
    Answering(
        [](QWidget* modal) {
            modal->findChild<QLineEdit*>()->setText("12.5");
            modal->findChild<QPushButton*>("okButton")->click();
        },
        [&] { dialog->NewCost(); });
    // Typed as "12.5", the new cost is listed with two decimals.
    EXPECT_EQ(dialog->CostList()->currentText(), "12.50");
    // Cancelling the new-note dialog leaves the current selection as it was.
    Answering([](QWidget* modal) { modal->findChild<QPushButton*>("cancelButton")->click(); },
              [&] { dialog->NewPurchaseNote(); });
    EXPECT_EQ(dialog->PurchaseList()->currentText(), "Shop");
    Click(dialog.get(), "saveButton");
    EXPECT_EQ(Read(n).category, "blues");
    EXPECT_DOUBLE_EQ(Read(n).cost, 12.5);
}

TEST_F(DiskEditTest, ASongPickedInTheListIsRetitledThere) {
    // Three songs with no lengths given; the rows show 03:20 each.
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 9.99, 3});
    auto dialog = Open(n);
    QString offered;
    Answering(
        [&](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>();
            offered = edit->text();
            edit->setText("So What");
            modal->findChild<QPushButton*>("okButton")->click();
        },
        [&] { SelectSong(dialog.get(), 1); });
    EXPECT_EQ(offered, "Song 2");
    // The new title replaces only the text after the time prefix, and the edited row stays
    // current.
    EXPECT_EQ(dialog->SongList()->item(1)->text(), "03:20-So What");
    EXPECT_EQ(dialog->SongList()->currentRow(), 1);
    Click(dialog.get(), "saveButton");
    EXPECT_EQ(Read(n).songTable[1].songTitle, "So What");
    EXPECT_EQ(Read(n).songTable[0].songTitle, "Song 1");
}

TEST_F(DiskEditTest, AFiftyCharacterTitleIsOfferedWholeAndOnlyEnterOrADoubleClickOpensASong) {
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 9.99, 3});
    DiscRecord record = Read(n);
    DiscRecord longTitle = record;
    // 50 characters, with the last two different so that a title cut short would show.
    longTitle.songTable[0].songTitle = std::string(48, 'x') + "yz";
    ASSERT_TRUE(LibraryUpdateDisc(longTitle, record, n).stored);
    auto dialog = Open(n);
    // The 6-character "mm:ss-" prefix plus the 50-character title.
    ASSERT_EQ(dialog->SongList()->item(0)->text().size(), 56);
    std::vector<QString> offered;
    // The inner lambda copies `title` because it outlives this call; `offered` is shared by
    // reference to collect every title offered.
    auto retitle = [&](const QString& title) {
        return [&offered, title](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>();
            offered.push_back(edit->text());
            edit->setText(title);
            modal->findChild<QPushButton*>("okButton")->click();
        };
    };
    Answering(retitle("Short"), [&] { SelectSong(dialog.get(), 0); });
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], QString(48, 'x') + "yz");
    EXPECT_EQ(dialog->SongList()->item(0)->text(), "03:20-Short");
    // Back in the dialog, a click on the first song puts the keyboard in the list; it opens
    // nothing.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    {
        ModalDriver none([](QWidget* modal) { modal->close(); });
        const QRect first = dialog->SongList()->visualItemRect(dialog->SongList()->item(0));
        // A single click, at the same point SelectSong uses for a double-click.
        ClickAsPerson(dialog->SongList()->viewport(), QPoint(first.left() + 8, first.center().y()));
        QCoreApplication::processEvents();
        EXPECT_FALSE(none.acted());
    }
    ASSERT_TRUE(dialog->SongList()->hasFocus());

    // Moving through the list with the arrows opens nothing.
    {
        ModalDriver none([](QWidget* modal) { modal->close(); });
        // From row 0, down twice and up once leaves row 1 current.
        KeyAsPerson(dialog.get(), Qt::Key_Down);
        KeyAsPerson(dialog.get(), Qt::Key_Down);
        KeyAsPerson(dialog.get(), Qt::Key_Up);
        QCoreApplication::processEvents();
        EXPECT_FALSE(none.acted());
    }
    EXPECT_EQ(dialog->SongList()->currentRow(), 1);
    // Enter opens the song reached, and the dialog stays open rather than saving.
    Answering(retitle("Second"), [&] {
        KeyAsPerson(dialog.get(), Qt::Key_Return);
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(dialog->isVisible());
    // A result of 0 means the dialog has neither accepted nor rejected.
    EXPECT_EQ(dialog->result(), 0);
    KeyAsPerson(dialog.get(), Qt::Key_Down);
    Answering(retitle("Third"), [&] {
        KeyAsPerson(dialog.get(), Qt::Key_Enter, Qt::KeypadModifier);
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(offered, (std::vector<QString>{QString(48, 'x') + "yz", "Song 2", "Song 3"}));
    EXPECT_EQ(dialog->SongList()->item(1)->text(), "03:20-Second");
    EXPECT_EQ(dialog->SongList()->item(2)->text(), "03:20-Third");
    EXPECT_TRUE(dialog->isVisible());
}

// The player may close the disks window while one of the dialog's questions is up (a disc arrives
// and the window is rebuilt): the dialog and its question go, and nothing is written or deleted.
TEST_F(DiskEditTest, ClosedUnderItsOwnQuestionTheDialogGoesQuietly) {
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 9.99, 2});
    lists = std::make_unique<PickLists>();
    BuildPickLists(*lists);
    using Press = std::function<void(DiskEditDialog*)>;
    // Each press raises a different modal: the delete confirmation, the save question on Cancel,
    // the new-category prompt and the song title prompt.
    const Press presses[] = {
        [](DiskEditDialog* d) { d->Delete(); },
        [](DiskEditDialog* d) {
            d->TitleEdit()->setText("Green");
            d->reject();
        },
        [](DiskEditDialog* d) { d->NewCategory(); },
        [](DiskEditDialog* d) { SelectSong(d, 1); },
    };
    for (const Press& press : presses) {
        auto* window = new QWidget;
        // The window is the dialog's parent, so deleting it from inside the modal also destroys
        // the dialog; the QPointer turns null when that happens.
        QPointer<DiskEditDialog> dialog = new DiskEditDialog(window, buffer, n, *lists, host);
        const uint64_t before = LibraryChangeCount();
        // The parent is deleted while the modal is still up, before any answer is given.
        Answering([&](QWidget*) { delete window; }, [&] { press(dialog.data()); });
        EXPECT_TRUE(dialog.isNull());
        EXPECT_EQ(LibraryChangeCount(), before);
        EXPECT_FALSE(host.recountPending);
        EXPECT_FALSE(host.reloadPending);
    }
    // Four presses and no write: the title stays as it was added.
    EXPECT_EQ(Read(n).title, "Blue");
}

TEST_F(DiskEditTest, ADiscWithoutSongsShowsNoneAndNoLength) {
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 1.0, 0});
    auto dialog = Open(n);
    EXPECT_EQ(dialog->SongCountText()->text(), "0");
    // With no songs the length shows as "0:0", not in the "mm:ss" form the song rows use.
    EXPECT_EQ(dialog->LengthText()->text(), "0:0");
    EXPECT_EQ(dialog->SongList()->count(), 0);
}

// The cost as the record holds it: the 6 bytes at offset 103.
std::array<uint8_t, 6> StoredCostBytes(int32_t recordNumber) {
    // The raw bytes of the stored record, read straight from the store, so the check does not
    // depend on how the cost is converted.
    std::vector<uint8_t> record(kDiscRecordSize);
    StoreReadRecord(LibraryStore(), recordNumber, record);
    std::array<uint8_t, 6> cost{};
    std::copy_n(record.begin() + 103, cost.size(), cost.begin());
    return cost;
}

// The cost list shows a cost cut to 6 characters ("1234.5" for 1234.56): a cost nobody picked
// keeps its bytes, whether the dialog writes nothing or writes another change.
TEST_F(DiskEditTest, AnUntouchedCostKeepsItsBytes) {
    // Costs whose list text fits in 6 characters, and some that do not. Each is checked both with
    // no change at all and with a change to another field.
    for (const double cost : {9.99, 10.00, 1234.56, 12345.67, -999.99}) {
        for (const bool typeArtist : {false, true}) {
            SCOPED_TRACE(testing::Message() << cost << (typeArtist ? " with an artist typed" : ""));
            const int32_t n =
                Add({"Miles " + std::to_string(added.size()), "Blue", "Jazz", "Shop", cost});
            const std::array<uint8_t, 6> before = StoredCostBytes(n);
            auto dialog = Open(n);
            dialog->show();
            const uint64_t changes = LibraryChangeCount();
            if (typeArtist) {
                dialog->ArtistEdit()->setFocus();
                QTest::keyClick(dialog->ArtistEdit(), Qt::Key_End);
                QTest::keyClicks(dialog->ArtistEdit(), " Davis");
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            // The cost bytes are compared exactly, even when the save writes the typed artist.
            EXPECT_EQ(StoredCostBytes(n), before);
            if (typeArtist) {
                EXPECT_EQ(Read(n).artist.substr(Read(n).artist.size() - 6), " Davis");
            } else {
                EXPECT_EQ(LibraryChangeCount(), changes) << "nothing written";
                EXPECT_FALSE(host.reloadPending);
            }
            // A save with a change sets the flag, and the next cost's no-change pass checks that
            // it is false, so it is cleared here.
            host.reloadPending = false;
        }
    }
}

// A cost the person picks is the one the list shows, converted.
TEST_F(DiskEditTest, APickedCostIsTheOneShown) {
    const int32_t n = Add({"Miles", "Blue", "Jazz", "Shop", 123.45});
    Add({"Other", "Disc", "Jazz", "Shop", 12.5});
    auto dialog = Open(n);
    dialog->show();
    ASSERT_EQ(dialog->CostList()->currentText(), "123.45");
    dialog->CostList()->setFocus();
    QTest::keyClick(dialog->CostList(), Qt::Key_Up);  // sorted: "(0.00)", "12.50", "123.45"
    ASSERT_EQ(dialog->CostList()->currentText(), "12.50");
    QTest::mouseClick(dialog->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    // The picked text "12.50" is converted and stored as 12.5.
    EXPECT_DOUBLE_EQ(Read(n).cost, 12.5);
}

}  // namespace

namespace {

TEST_F(DiskEditTest, TextsInAnyLanguageAreShownAndSavedAsTyped) {
    // Cyrillic texts in every field, with two songs.
    const int32_t n = Add({"Кино", "Группа крови", "Рок", "Подарок", 9.99, 2});
    auto dialog = Open(n);
    EXPECT_EQ(dialog->ArtistEdit()->text(), QStringLiteral("Кино"));
    EXPECT_EQ(dialog->TitleEdit()->text(), QStringLiteral("Группа крови"));
    EXPECT_EQ(dialog->CategoryList()->currentText(), QStringLiteral("Рок"));
    EXPECT_EQ(dialog->PurchaseList()->currentText(), QStringLiteral("Подарок"));

    dialog->TitleEdit()->selectAll();
    // The new title is typed over the selected text, as a person would enter it.
    Type(dialog->TitleEdit(), QStringLiteral("東京事変"));
    Click(dialog.get(), "saveButton");
    const DiscRecord saved = Read(n);
    // The stored title and artist are in Latin letters, while ShownText gives back the text as it
    // was typed, for the category too.
    EXPECT_EQ(saved.title, "Dong Jing Shi Bian");
    EXPECT_EQ(ShownText(saved, kTitleField), "東京事変");
    EXPECT_EQ(saved.artist, "Kino");
    EXPECT_EQ(ShownText(saved, kArtistField), "Кино");
    EXPECT_EQ(ShownText(saved, kCategoryField), "Рок");
}

}  // namespace
