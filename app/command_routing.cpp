// Every command of the buttons and the two menus to the operation that carries it out, F1 on an
// open menu (help about the highlighted item instead of the item), and the window's focus.
#include <QFocusEvent>

#include "app/player_window.h"
#include "platform/menu_model.h"
#include "platform/win_help.h"
#include "print/print_dialog.h"
#include "tools/about_dialog.h"

namespace {

// Every help request in this file opens this one help file.
const QString kHelpFile = QStringLiteral("PLAVONA.HLP");

// The help topic about a menu item: one per popup of the menu bar, 0 for the items that have
// none (the Help popup's own items and anything unknown), which get the index.
unsigned long MenuItemHelpContext(int command) {
    switch (command) {
        case kSaveDiskInfoItem:
        case kLookUpDiscOnlineItem:
        case kSaveDiscAsFilesItem:
        case kOpenDiscImageItem:
        case kCdPollingItem:
        case kCloseDatabaseItem:
        case kOpenDatabaseItem:
        case kLoadProgramItem:
        case kSaveProgramItem:
            return 11;
        case kSongListItem:
        case kLinesItem:
        case kDiskLibraryItem:
        case kWaveItem:
        case kStarItem:
            return 12;
        case kFastForwardItem:
        case kRestartTrackItem:
        case kSegmentPlayItem:
        case kTrackRepeatItem:
        case kDiskRepeatItem:
        case kProgramTracksItem:
        case kContinuousPlayItem:
        case kReviewProgramItem:
        case kAddToolItem:
        case kDeleteToolItem:
            return 14;
        case kSortByArtistItem:
        case kSortByTitleItem:
        case kSortByCategoryItem:
        case kInformationItem:
        case kPrintItem:
        case kFilterByCategoryItem:
        case kExportToTextItem:
        case kPlayFromFilesItem:
            return 15;
        default:
            break;
    }
    // The Control items from kPlayItem to kEjectItem share topic 13 as a range, so none of them
    // needs its own case.
    if (command >= kPlayItem && command <= kEjectItem) {
        return 13;
    }
    // User tool items share topic 14 with Add Tool and Delete Tool.
    if (command >= kFirstToolItem && command <= kLastToolItem) {
        return 14;
    }
    return 0;
}

}  // namespace

// F1 on a highlighted menu item sets the flag and then routes the item. RunCommand then shows that
// item's help instead of carrying it out.
void PlayerWindow::MenuHelp(int command) {
    helpRequested_ = true;
    RunCommand(command);
}

// The single path to the help file: a WinHelp command such as HELP_CONTEXT, HELP_INDEX or
// HELP_HELPONHELP, with its context number.
void PlayerWindow::HelpCommand(unsigned command, unsigned long context) {
    WinHelp(this, kHelpFile, command, context);
}

void PlayerWindow::AboutCommand() {
    AboutDialog about(this);
    about.exec();
}

void PlayerWindow::PrintCommand() {
    RunPrintDialog(this);
}

void PlayerWindow::focusInEvent(QFocusEvent* event) {
    // After the base handler, the focus the window receives is moved on, just as after a command.
    QMainWindow::focusInEvent(event);
    FocusAfterCommand();
}

// Returns false only for an id that is neither a named command nor a tool item. Cases that break
// end in FocusAfterCommand. Cases that return true at once skip it and leave the focus where that
// command put it.
bool PlayerWindow::RunCommand(int id) {
    if (helpRequested_) {
        // The flag is cleared first, so exactly one routed command becomes help. For example,
        // kTrackRepeatItem gives context 14, and an item whose topic is 0 gives the index.
        helpRequested_ = false;
        if (const unsigned long context = MenuItemHelpContext(id); context != 0) {
            HelpCommand(HELP_CONTEXT, context);
        } else {
            HelpCommand(HELP_INDEX, 0);
        }
        return true;
    }
    // A button and the menu item for the same action share one case, so both always run the same
    // operation.
    switch (id) {
        case kPlayButton:
        case kPlayItem:
            PlayCommand();
            break;
        case kStopButton:
        case kStopItem:
            StopCommand();
            break;
        case kPauseButton:
        case kPauseItem:
        case kResumeItem:
            PauseCommand();
            break;
        case kSkipBackButton:
        case kSkipPrevItem:
            SkipBackCommand();
            break;
        case kSkipForwardButton:
        case kSkipNextItem:
            SkipForwardCommand();
            break;
        case kEjectButton:
        case kEjectItem:
            EjectCommand();
            break;
        case kCdPollingItem:
            PollingCommand();
            break;
        case kRestartTrackItem:
            RestartTrackCommand();
            break;
        case kTrackRepeatItem:
            TrackRepeatCommand();
            break;
        case kDiskRepeatItem:
            DiskRepeatCommand();
            break;
        case kSaveDiskInfoItem:
            SaveDiskCommand();
            return true;
        case kLookUpDiscOnlineItem:
            LookUpDiscCommand();
            return true;
        case kSaveDiscAsFilesItem:
            SaveDiscAsFilesCommand();
            return true;
        case kOpenDiscImageItem:
            OpenDiscImageCommand();
            return true;
        case kContinuousPlayItem:
            // Continuous Play only leaves program mode; nothing starts playing here.
            LeaveProgramMode();
            break;
        case kProgramTracksItem:
            ProgramTracksCommand();
            break;
        case kReviewProgramItem:
            ReviewProgramCommand();
            break;
        case kLoadProgramItem:
            LoadProgramCommand();
            return true;
        case kSaveProgramItem:
            SaveProgramCommand();
            return true;

        // The middle area; each of these leaves the focus where its window wants it.
        case kSongListItem:
            ShowSongList();
            return true;
        case kDiskLibraryItem:
            OpenDisksWindow();
            return true;
        case kLinesItem:
            ShowDisplay(DisplayKind::lines);
            break;
        case kWaveItem:
            ShowDisplay(DisplayKind::wave);
            break;
        case kStarItem:
            ShowDisplay(DisplayKind::star);
            break;

        // The seek windows keep the focus they take.
        case kFastForwardItem:
            OpenSeekWindow();
            return true;
        case kSegmentPlayItem:
            SegmentPlayCommand();
            break;

        // The Library popup, there while the disks window shows.
        case kSortByArtistItem:
        case kSortByTitleItem:
        case kSortByCategoryItem:
            SortOrderCommand(id);
            break;
        case kFilterByCategoryItem:
            // The disks window is rebuilt only when the filter dialog reports a choice.
            if (disks_.ChooseCategoryFilter()) {
                RebuildDisksWindow();
            }
            break;
        case kInformationItem:
            disks_.ShowLibraryInformation();
            break;
        case kPrintItem:
            PrintCommand();
            break;
        case kExportToTextItem:
            windows_.textExport->ExportToText();
            break;
        case kPlayFromFilesItem:
            PlayFromFilesCommand();
            return true;

        case kCloseDatabaseItem:
            CloseLibrary();
            return true;
        case kOpenDatabaseItem:
            OpenLibrary();
            return true;

        // The user's tools change whichever menu is installed.
        case kAddToolItem:
            windows_.tools->AddTool(*menu_.Model());
            break;
        case kDeleteToolItem:
            windows_.tools->DeleteTool(*menu_.Model());
            break;

        case kHelpIndexItem:
            HelpCommand(HELP_INDEX, 0);
            return true;
        case kHelpMenusItem:
            HelpCommand(HELP_CONTEXT, 1);
            return true;
        case kHelpDialogsItem:
            HelpCommand(HELP_CONTEXT, 2);
            return true;
        case kHelpToolsItem:
            HelpCommand(HELP_CONTEXT, 3);
            return true;
        case kHelpDisksWindowItem:
            HelpCommand(HELP_CONTEXT, 5);
            return true;
        case kHelpSongsWindowItem:
            HelpCommand(HELP_CONTEXT, 6);
            return true;
        case kHelpOnHelpItem:
            HelpCommand(HELP_HELPONHELP, 0);
            return true;
        case kAboutItem:
            AboutCommand();
            break;

        case kExitItem:
            // close() returns at once, with no focus move on a closing window.
            close();
            return true;
        default:
            // Tool ids are checked only after every named case, so a named id inside the tool
            // range would never run as a tool.
            if (id >= kFirstToolItem && id <= kLastToolItem) {
                windows_.tools->RunTool(id);
                break;
            }
            // Unknown ids skip FocusAfterCommand and report false to the caller.
            return false;
    }
    FocusAfterCommand();
    return true;
}
