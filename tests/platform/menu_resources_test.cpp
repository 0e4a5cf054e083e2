/*
 * Pins the two built-in menu resources to exact text. Describe flattens each loaded model into one
 * line per item, and the whole list is compared, so any added, moved, renamed or restated item
 * fails. Both menus end with the same help popup. Further tests read the '&' mnemonics to check
 * that no two items of one menu share a letter. They also check that each load returns an
 * independent copy, and that unknown or wrongly cased names return null.
 */
#include "platform/menu_resources.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

namespace {

// One line per entry, indented by depth: "906 &Play grayed", "popup &Options", "---".
void Describe(const std::vector<MenuItem>& items, const QString& indent, QStringList& out) {
    // State words are added only for items that are not enabled and for checked items, so an
    // enabled unchecked item shows just its id and text.
    for (const MenuItem& item : items) {
        QString state;
        if (item.state == MenuItemState::Grayed) {
            state = " grayed";
        } else if (item.state == MenuItemState::Disabled) {
            state = " disabled";
        }
        // Appended after the state word, giving "grayed checked" when both apply.
        if (item.checked) {
            state += " checked";
        }
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                out << indent + "---";
                break;
            case MenuItem::Kind::Popup:
                out << indent + "popup " + item.text + state;
                // Children are indented two more spaces, so the expected lists show nesting depth.
                Describe(item.items, indent + "  ", out);
                break;
            case MenuItem::Kind::Command:
                out << indent + QString::number(item.command) + " " + item.text + state;
                break;
        }
    }
}

// Starts at the top-level popups with no indent.
QStringList Describe(const MenuModel& menu) {
    QStringList out;
    Describe(menu.popups(), "", out);
    return out;
}

// Shared by both menus' expectations; the '\t' in "&Index\tF1" separates an item's text from its
// shortcut key.
const QStringList kHelpPopup = {
    "popup &Help",
    "  913 &Index\tF1",
    "  ---",
    "  943 &Menus",
    "  951 &Songs Window",
    "  950 &Disks Window",
    "  945 Dialo&gs",
    "  946 &Tools",
    "  ---",
    "  949 &Help on Help",
    "  ---",
    "  914 &About...",
};

TEST(MenuResources, LibraryMenuHasEveryItemWithItsTextAndState) {
    const auto menu = LoadMenuResource("CDPLAYER");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name(), "CDPLAYER");
    QStringList expected = {
        "popup &Disk",
        "  901 &Save Disk Info",
        "  956 Look &Up Disc Online",
        "  970 Save Disc as &Files...",
        "  971 Open Disc &Image...",
        "  933 &Load Program grayed",
        "  934 Sa&ve Program grayed",
        "  popup &Options",
        "    915 CD Polling checked",
        "    926 CLOSE CD &Database",
        "  ---",
        "  24340 E&xit",
        "popup &Window",
        "  904 &Disk Libray",
        "  902 &Song List",
        "  903 &Lines",
        "  905 &Wave",
        "  918 Sta&r",
        "popup &Control",
        "  906 &Play grayed",
        "  907 &Stop grayed",
        "  908 Pa&use grayed",
        "  909 Resu&me grayed",
        "  910 Skip Pre&v grayed",
        "  911 Skip Ne&xt grayed",
        "  912 &Eject grayed",
        "popup &Tools",
        "  917 &Fast Fwd / Rewind... grayed",
        "  925 &Segment Play... grayed",
        "  930 &Program Tracks... grayed",
        "  919 &Restart Current Track grayed",
        "  928 &Track Repeat grayed",
        "  929 &Disk Repeat grayed",
        "  popup &More Tools",
        "    936 &Add a Tool...",
        "    942 &Delete a Tool...",
        "popup &Library grayed",
        "  popup &Sort By",
        "    920 &Artist checked",
        "    921 &Title",
        "    922 &Category",
        "  935 &Filter by Category",
        "  923 &Information...",
        "  924 &Print...",
        "  947 E&xport to Text",
        "  972 Play from Fi&les grayed",
    };
    expected << kHelpPopup;
    EXPECT_EQ(Describe(*menu), expected);
}

TEST(MenuResources, NoLibraryMenuLacksLibraryItemsAndOpensTheDatabase) {
    const auto menu = LoadMenuResource("CDPLAYDB");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->name(), "CDPLAYDB");
    // Unlike CDPLAYER, this menu has 927 in place of 926 and marks 917 and 919 disabled rather
    // than grayed; the view tests rely on that difference.
    QStringList expected = {
        "popup &Disk",
        "  970 Save Disc as &Files...",
        "  971 Open Disc &Image...",
        "  popup &Options",
        "    915 CD Polling checked",
        "    927 OPEN CD &Database",
        "  ---",
        "  24340 E&xit",
        "popup &Window",
        "  902 &Song List",
        "  903 &Lines",
        "  905 &Wave",
        "  918 Sta&r",
        "popup &Control",
        "  906 &Play grayed",
        "  907 &Stop grayed",
        "  908 Pa&use grayed",
        "  909 Resu&me grayed",
        "  910 Skip Pre&v grayed",
        "  911 Skip Ne&xt grayed",
        "  912 &Eject grayed",
        "popup &Tools",
        "  917 &Fast Fwd / Rewind... disabled",
        "  925 &Segment Play... grayed",
        "  930 &Program Tracks... grayed",
        "  919 &Restart Current Track disabled",
        "  928 &Track Repeat grayed",
        "  929 &Disk Repeat grayed",
        "  popup &More Tools",
        "    936 &Add a Tool...",
        "    942 &Delete a Tool...",
    };
    expected << kHelpPopup;
    EXPECT_EQ(Describe(*menu), expected);
}

// The letter after a single '&' (an "&&" is a literal ampersand), lower-cased; none when unmarked.
QChar Mnemonic(const QString& text) {
    // Stopping one character short means a trailing '&' marks nothing. For example, "Sa&ve" gives
    // 'v', while "A&&B" skips the pair and gives nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') {
            continue;
        }
        if (text[i + 1] == '&') {
            // Skips the second '&' of a pair so that it cannot start a mnemonic.
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Names every pair of items of one menu (the bar itself, or one popup) that share a letter.
void FindClashes(const std::vector<MenuItem>& items, const QString& where, QStringList& clashes) {
    // Letters already used at this menu level, each mapped to the item that took it first.
    QMap<QChar, QString> taken;
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Separator) {
            continue;
        }
        const QChar letter = Mnemonic(item.text);
        // Items without a mnemonic never clash.
        if (!letter.isNull()) {
            if (taken.contains(letter)) {
                clashes << where + ": " + taken[letter] + " / " + item.text;
            } else {
                taken.insert(letter, item.text);
            }
        }
        // A popup's own letter counts in its parent, while its items get a fresh map, since only
        // items of the same menu compete.
        if (item.kind == MenuItem::Kind::Popup) {
            FindClashes(item.items, where + " > " + item.text, clashes);
        }
    }
}

TEST(MenuResources, NoTwoItemsOfOneMenuShareAMnemonic) {
    for (const char* name : {"CDPLAYER", "CDPLAYDB"}) {
        const auto menu = LoadMenuResource(name);
        ASSERT_NE(menu, nullptr);
        QStringList clashes;
        FindClashes(menu->popups(), name, clashes);
        EXPECT_TRUE(clashes.isEmpty()) << clashes.join('\n').toStdString();
    }
}

TEST(MenuResources, EachLoadIsAFreshCopyAndUnknownNamesGiveNothing) {
    const auto first = LoadMenuResource("CDPLAYER");
    // A change to the first copy must not show up in a later load.
    ASSERT_TRUE(first->SetChecked(915, false));
    const auto second = LoadMenuResource("CDPLAYER");
    EXPECT_TRUE(second->IsChecked(915));
    // Names match case-sensitively, so the lower-case name gives null.
    EXPECT_EQ(LoadMenuResource("cdplayer"), nullptr);
    EXPECT_EQ(LoadMenuResource("NOSUCHMENU"), nullptr);
}

}  // namespace
