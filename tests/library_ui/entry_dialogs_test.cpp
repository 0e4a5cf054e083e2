// The small entry dialogs of the disk edit dialog: what OK, Cancel and Escape hand back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "library_ui/new_category_dialog.h"
#include "library_ui/new_cost_dialog.h"
#include "library_ui/new_purchase_note_dialog.h"
#include "library_ui/song_title_dialog.h"
#include "support/modal_driver.h"
#include "support/template_checks.h"

namespace {

using Make = std::function<std::unique_ptr<EntryDialog>(EntryResult&)>;

// Name (for SCOPED_TRACE), factory, expected caption and character limit of one entry dialog.
struct Kind {
    const char* name;
    Make make;
    QString caption;
    int limit;
};

// Later tests pick entries by position: 0 is Category, 1 is PurchaseNote and 2 is Cost. SongTitle
// is the only dialog built with an initial text.
const Kind kKinds[] = {
    {"Category", [](EntryResult& r) { return std::make_unique<NewCategoryDialog>(nullptr, r); },
     "Enter a new CD Category", 15},
    {"PurchaseNote",
     [](EntryResult& r) { return std::make_unique<NewPurchaseNoteDialog>(nullptr, r); },
     "Enter new Purchase Information", 20},
    {"Cost", [](EntryResult& r) { return std::make_unique<NewCostDialog>(nullptr, r); },
     "Enter a new Cost amount", 6},
    {"SongTitle",
     [](EntryResult& r) { return std::make_unique<SongTitleDialog>(nullptr, r, "Blue in Green"); },
     "Edit Song Title", 50},
};

void Press(QDialog& dialog, const char* button) {
    dialog.findChild<QPushButton*>(button)->click();
}

// The Escape key goes to the dialog itself, where QDialog's key handling rejects it.
void PressEscape(QDialog& dialog) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
}

// Runs the dialog's OK on `typed` and returns what it handed back.
EntryResult Ok(const Make& make, const QString& typed) {
    // The result lives outside the dialog, which writes into it, so it is still readable after the
    // dialog is destroyed on return.
    EntryResult result;
    std::unique_ptr<EntryDialog> dialog = make(result);
    dialog->Edit()->setText(typed);
    Press(*dialog, "okButton");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    return result;
}

TEST(EntryDialogs, CaptionsLimitsButtonsAndNoSystemMenu) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // The result is filled beforehand so the test can show that making the dialog empties it.
        EntryResult result{1, "left over"};
        std::unique_ptr<EntryDialog> dialog = kind.make(result);
        EXPECT_EQ(result.confirmed, 0) << "the record is emptied when the dialog is made";
        EXPECT_TRUE(result.text.empty());
        EXPECT_EQ(dialog->windowTitle(), kind.caption);
        // Typed one character at a time, as a keyboard or an input method delivers them: the
        // limit counts characters, an emoji (two UTF-16 units) as one.
        for (const QString& character : {QStringLiteral("a"), QStringLiteral("\U0001F600")}) {
            dialog->Edit()->clear();
            // Two characters past the limit are sent; each key event has no key code, only text,
            // as an input method would deliver it.
            for (int k = 0; k < kind.limit + 2; ++k) {
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, character);
                QApplication::sendEvent(dialog->Edit(), &key);
            }
            const QString text = dialog->Edit()->text();
            // toUcs4 counts code points, so the 50 accepted emoji of the song title are 100 UTF-16
            // units but still count as 50.
            EXPECT_EQ(text.toUcs4().size(), kind.limit) << text.toStdString();
        }
        // A title bar without a system menu.
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowTitleHint);
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_EQ(dialog->findChild<QPushButton*>("okButton")->text(), "O&K");
        EXPECT_TRUE(dialog->findChild<QPushButton*>("okButton")->isDefault());
        EXPECT_EQ(dialog->findChild<QPushButton*>("cancelButton")->text(), "&Cancel");
        ExpectReachableByName(*dialog);
    }
}

TEST(EntryDialogs, OkOnAnEmptyNewCategoryNoteOrCostReturnsNothing) {
    for (const Kind& kind : kKinds) {
        // SongTitle is skipped here because an emptied title counts as an answer (see the
        // SongTitleDialog test below).
        if (std::string(kind.name) == "SongTitle") {
            continue;
        }
        SCOPED_TRACE(kind.name);
        const EntryResult result = Ok(kind.make, QString());
        EXPECT_EQ(result.confirmed, 0);
        EXPECT_EQ(result.text, "");
    }
}

TEST(EntryDialogs, TextLongerThanTheLimitComesBackCut) {
    // Text set all at once, beyond the limit, comes back cut: 30 characters give 15 for the
    // category and 20 for the note.
    const EntryResult category = Ok(kKinds[0].make, QString(30, 'c'));
    EXPECT_EQ(category.confirmed, 1);
    EXPECT_EQ(category.text, std::string(15, 'c'));
    const EntryResult note = Ok(kKinds[1].make, QString(30, 'n'));
    EXPECT_EQ(note.text, std::string(20, 'n'));
}

TEST(EntryDialogs, ACharacterPastTheBasicPlaneCountsOnce) {
    // Fifteen of these are 30 UTF-16 units but 15 characters, which fit exactly; a sixteenth is
    // cut away.
    const QString emoji = QStringLiteral("\U0001F3B5");  // two UTF-16 units
    std::string fifteen;
    for (int i = 0; i < 15; ++i) {
        fifteen += "\U0001F3B5";
    }
    const EntryResult category = Ok(kKinds[0].make, emoji.repeated(15));
    EXPECT_EQ(category.text, fifteen) << "fifteen characters fit the category's 15";
    const EntryResult more = Ok(kKinds[0].make, emoji.repeated(16));
    EXPECT_EQ(more.text, fifteen);
}

TEST(EntryDialogs, TextInAnyLanguageComesBackAsTypedInUtf8) {
    const EntryResult result = Ok(kKinds[0].make, QStringLiteral("Café \u4e2d"));
    EXPECT_EQ(result.confirmed, 1);
    EXPECT_EQ(result.text, "Café 中");
    // 25 Cyrillic letters are cut to 20 characters, 40 bytes in UTF-8.
    const EntryResult cyrillic = Ok(kKinds[1].make, QString(25, QChar(0x0416)));
    std::string twenty;
    for (int i = 0; i < 20; ++i) {
        twenty += "Ж";
    }
    EXPECT_EQ(cyrillic.text, twenty);  // cut to the purchase note's 20 characters
}

TEST(EntryDialogs, CancelAndEscapeReturnNothingWhateverWasTyped) {
    for (const Kind& kind : kKinds) {
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (escape ? " escape" : " cancel"));
            EntryResult result;
            std::unique_ptr<EntryDialog> dialog = kind.make(result);
            // "12" is valid for every kind, including Cost, so a rejection discards input that OK
            // would have accepted.
            dialog->Edit()->setText(QStringLiteral("12"));
            if (escape) {
                PressEscape(*dialog);
            } else {
                Press(*dialog, "cancelButton");
            }
            EXPECT_EQ(dialog->result(), QDialog::Rejected);
            EXPECT_EQ(result.confirmed, 0);
        }
    }
}

struct CostCase {
    const char* typed;
    const char* returned;  // nullptr: nothing
};

// Valid numbers are written with two decimals and then cut to six characters: "1234" becomes
// "1234.00" and then "1234.0", and 0.005 rounds up to "0.01". Surrounding blanks, a "+" and an
// exponent are accepted; commas, a second dot or sign, nan, inf, a lone sign, blanks only and a
// trailing letter return nothing.
TEST(NewCostDialog, ReturnsNumbersAsTwoDecimalsCutToSixCharacters) {
    const CostCase cases[] = {
        {"abc", nullptr},   {"-3", "-3.00"},      {"12.5", "12.50"},    {"7", "7.00"},
        {"1234", "1234.0"}, {"1234.5", "1234.5"}, {"-999.9", "-999.9"}, {"0.005", "0.01"},
        {" 8 ", "8.00"},    {"+5", "5.00"},       {"1e2", "100.00"},    {"12,5", nullptr},
        {"1.2.3", nullptr}, {"+-5", nullptr},     {"nan", nullptr},     {"inf", nullptr},
        {"-", nullptr},     {"   ", nullptr},     {"5x", nullptr},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const EntryResult result = Ok(kKinds[2].make, QString::fromLatin1(c.typed));
        EXPECT_EQ(result.confirmed, c.returned != nullptr ? 1 : 0);
        EXPECT_EQ(result.text, c.returned != nullptr ? c.returned : "");
    }
}

TEST(SongTitleDialog, OkWithoutAChangeReturnsNothingAndAClearedTitleReturnsEmpty) {
    // One result serves three dialogs; each dialog empties it when made, so each check sees only
    // its own dialog's answer.
    EntryResult result;
    SongTitleDialog unchanged(nullptr, result, "So What");
    EXPECT_EQ(unchanged.Edit()->text(), "So What");
    Press(unchanged, "okButton");
    EXPECT_EQ(result.confirmed, 0);

    SongTitleDialog cleared(nullptr, result, "So What");
    cleared.Edit()->clear();
    Press(cleared, "okButton");
    EXPECT_EQ(result.confirmed, 1);
    EXPECT_EQ(result.text, "");

    SongTitleDialog edited(nullptr, result, "So What");
    edited.Edit()->setText(QStringLiteral("So What (take 2)"));
    Press(edited, "okButton");
    EXPECT_EQ(result.confirmed, 1);
    EXPECT_EQ(result.text, "So What (take 2)");
}

// A title shown in its Windows-1252 form, or one longer than the field, is no change by itself.
TEST(SongTitleDialog, ATitleTheFieldCutOrConvertedIsNoChange) {
    // The first title holds a byte that stands for é in Windows-1252; the second is 60 characters
    // against the field's 50.
    for (const std::string& title : {std::string("Caf\xE9 Blue"), std::string(60, 't')}) {
        EntryResult result;
        SongTitleDialog dialog(nullptr, result, title);
        Press(dialog, "okButton");
        EXPECT_EQ(result.confirmed, 0);
    }
}

// The real modal run: the caller's exec() comes back with the value typed and Enter pressed.
TEST(EntryDialogs, ModalRunReturnsTheValueAfterEnter) {
    EntryResult result;
    NewCategoryDialog dialog(nullptr, result);
    // The driver's callback acts on the modal dialog once exec() is running. Return in the edit
    // sets off the default OK button, and acted() shows the callback ran.
    ModalDriver driver([](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>("entryEdit");
        edit->setFocus();
        edit->setText(QStringLiteral("Jazz"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(result.confirmed, 1);
    EXPECT_EQ(result.text, "Jazz");
}

}  // namespace
