// The category filter command and its dialog, over the player's disks window: what each choice
// lists, what rebuilds the window, and what Cancel keeps.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "library_ui/disk_edit_dialog.h"

#include "disks_fixture.h"
#include "library_ui/category_filter_dialog.h"
#include "library_ui/pick_list.h"
#include "library_ui/program_disks_window.h"
#include "support/modal_driver.h"
#include "support/template_checks.h"

namespace {

class CategoryFilterTest : public LibraryDisksTest {
  protected:
    void SetUp() override {
        LibraryDisksTest::SetUp();
        Add({"A", "One", "Jazz"});
        Add({"B", "Two", ""});
        Add({"C", "Three", "   "});
        Add({"D", "Four", "Rock"});
        Add({"E", "Five", "jazz"});
        auto owned = std::make_unique<DisksHost>();
        owned->recordCount = host.recordCount;
        player = owned.get();
        disks = std::make_unique<ProgramDisksWindow>(std::move(owned));
    }

    // Runs the command, choosing `item` in the dialog (or cancelling when it is empty); true
    // when the window must be rebuilt.
    bool Choose(const QString& item) {
        bool rebuild = false;
        ModalDriver driver([&](QWidget* modal) {
            if (item.isEmpty()) {
                modal->findChild<QPushButton*>("cancelButton")->click();
                return;
            }
            auto* combo = modal->findChild<QComboBox*>();
            combo->setCurrentIndex(combo->findText(item));
            modal->findChild<QPushButton*>("okButton")->click();
        });
        rebuild = disks->ChooseCategoryFilter();
        EXPECT_TRUE(driver.acted());
        return rebuild;
    }

    // What the player does to rebuild, and the artists the new window lists.
    std::vector<std::string> Rebuilt() {
        disks->Close();
        disks->Create(8);
        disks->Window()->grab();
        std::vector<std::string> artists;
        for (int j = 1; j <= DisksWindow::kRowTableSize; ++j) {
            if (const int32_t n = disks->Window()->RowTable()[j].recordNumber) {
                artists.push_back(Read(n).artist);
            }
        }
        return artists;
    }

    DisksHost* player = nullptr;
    std::unique_ptr<ProgramDisksWindow> disks;
};

TEST_F(CategoryFilterTest, TheDialogOffersAllCategoriesFirstThenThePickList) {
    PickList categories(15);
    for (const char* c : {"(No Category)", "Jazz", "Rock"}) {
        categories.AppendEntry(c);
    }
    CategoryFilterState state;
    state.filter = {1, "left over"};
    CategoryFilterDialog dialog(nullptr, state, categories);
    EXPECT_EQ(dialog.windowTitle(), "Choose Category Filter");
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(state.filter.chosen, 0);
    EXPECT_TRUE(state.filter.category.empty());
    QStringList items;
    for (int i = 0; i < dialog.CategoryList()->count(); ++i) {
        items << dialog.CategoryList()->itemText(i);
    }
    EXPECT_EQ(items, (QStringList{"(All Categorys)", "(No Category)", "Jazz", "Rock"}));
    EXPECT_EQ(dialog.CategoryList()->currentIndex(), 0);
    ExpectReachableByName(dialog);
}

TEST_F(CategoryFilterTest, WithTheWindowClosedTheCommandDoesNothing) {
    ModalDriver driver([](QWidget* modal) { modal->close(); });
    EXPECT_FALSE(disks->ChooseCategoryFilter());
    EXPECT_FALSE(driver.acted());
    EXPECT_FALSE(disks->Filter().categoryFilterOn);
}

TEST_F(CategoryFilterTest, ACategoryListsItsDiscsAndNoCategoryTheBlankOnes) {
    disks->Create(8);
    EXPECT_TRUE(Choose("Jazz"));
    EXPECT_TRUE(disks->Filter().categoryFilterOn);
    EXPECT_EQ(disks->Filter().filter.category, "Jazz");
    EXPECT_EQ(disks->Filter().filter.chosen, 1);
    EXPECT_EQ(disks->Filter().filteredCount, 2);  // jazz counts, without regard to case
    EXPECT_EQ(Rebuilt(), std::vector<std::string>{"A"});
    EXPECT_EQ(disks->Window()->RowCount(), 2);

    EXPECT_TRUE(Choose("(No Category)"));
    EXPECT_EQ(disks->Filter().filter.category, "");
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"B", "C"}));

    EXPECT_TRUE(Choose("(All Categorys)"));
    EXPECT_FALSE(disks->Filter().categoryFilterOn);
    EXPECT_FALSE(disks->Filter().allCategoriesChosen);
    EXPECT_EQ(Rebuilt().size(), 5u);
}

TEST_F(CategoryFilterTest, AllCategoriesWithoutAFilterChangesNothing) {
    disks->Create(8);
    EXPECT_FALSE(Choose("(All Categorys)"));
    EXPECT_FALSE(disks->Filter().categoryFilterOn);
    EXPECT_FALSE(disks->Filter().allCategoriesChosen);
}

TEST_F(CategoryFilterTest, CancelKeepsTheFilterInForce) {
    disks->Create(8);
    ASSERT_TRUE(Choose("Rock"));
    EXPECT_FALSE(Choose(""));
    EXPECT_TRUE(disks->Filter().categoryFilterOn);
    EXPECT_EQ(disks->Filter().filter.category, "Rock");
    EXPECT_EQ(disks->Filter().filteredCount, 1);
    EXPECT_EQ(Rebuilt(), std::vector<std::string>{"D"});
}

TEST_F(CategoryFilterTest, TheFilterOutlivesTheWindow) {
    disks->Create(8);
    ASSERT_TRUE(Choose("Rock"));
    disks->Close();
    EXPECT_FALSE(disks->Exists());
    disks->Create(6);
    EXPECT_EQ(disks->Window()->RowCount(), 1);
}

// Under a filter the count is taken again whenever the discs it counts change, so that the rows
// numbered are the rows listed: a disc deleted, or saved into another category from the dialog.
TEST_F(CategoryFilterTest, TheCountFollowsADeleteAndASaveIntoAnotherCategory) {
    Add({"F", "Six", "Rock"});
    Add({"G", "Seven", "Rock"});
    player->recordCount = host.recordCount;
    disks->Create(8);
    ASSERT_TRUE(Choose("Rock"));
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"D", "F", "G"}));
    ASSERT_EQ(disks->Window()->RowCount(), 3);

    // A double-click on the first row, then Delete and Yes; the player rebuilds at its tick.
    auto openFirstRow = [this] {
        DisksWindow* window = disks->Window();
        window->window()->show();
        window->show();
        window->grab();
        QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(101, 26 + 6));
        return window->EditDialog();
    };
    DiskEditDialog* dialog = openFirstRow();
    ASSERT_NE(dialog, nullptr);
    ModalDriver yes([](QWidget* modal) {
        QTest::mouseClick(modal->findChild<QPushButton*>("yesButton"), Qt::LeftButton);
    });
    QTest::mouseClick(dialog->findChild<QPushButton*>("deleteButton"), Qt::LeftButton);
    ASSERT_TRUE(yes.acted());
    ASSERT_TRUE(player->recountPending);
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"F", "G"}));
    EXPECT_EQ(disks->Filter().filteredCount, 2);
    EXPECT_EQ(disks->Window()->RowCount(), 2);
    EXPECT_EQ(disks->Window()->height(), DisksWindow::HeightFor(2, 8, false));

    // F saved into Jazz: the window is repainted, not rebuilt, and lists one row.
    dialog = openFirstRow();
    ASSERT_NE(dialog, nullptr);
    dialog->CategoryList()->setFocus();
    // Sorted without regard to case: "(No Category)", "Jazz", "jazz", "Rock".
    QTest::keyClick(dialog->CategoryList(), Qt::Key_Up);
    QTest::keyClick(dialog->CategoryList(), Qt::Key_Up);
    ASSERT_EQ(dialog->CategoryList()->currentText(), "Jazz");
    QTest::mouseClick(dialog->findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    EXPECT_EQ(disks->Window()->RowCount(), 1);
    EXPECT_EQ(disks->Window()->VerticalRange(), 0);
    EXPECT_EQ(disks->Window()->height(), DisksWindow::HeightFor(1, 8, false));
    disks->Window()->window()->hide();
}

}  // namespace

namespace {

// Categories in other scripts are offered and compared as written: "Рок" and "Рок-н-ролл" share a
// Latin prefix but are different categories, and "рок" differs from "Рок" by case as "jazz" does.
TEST_F(CategoryFilterTest, CategoriesInAnyScriptAreOfferedAndMatchedAsWritten) {
    Add({"F", "Six", "Рок"});
    Add({"G", "Seven", "Рок-н-ролл"});
    Add({"H", "Eight", "рок"});
    disks->Close();
    disks->Create(8);
    EXPECT_TRUE(Choose(QStringLiteral("Рок")));
    EXPECT_EQ(disks->Filter().filter.category, "Рок");
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"F"}));
    EXPECT_TRUE(Choose(QStringLiteral("рок")));
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"H"}));
}

}  // namespace
