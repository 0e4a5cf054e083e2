// A library that the player left open (killed before it could commit) is offered for repair at the
// next start, and one Yes brings every disc back.
#include <filesystem>
#include <fstream>

#include "library/library.h"
#include "player_fixture.h"

namespace {

// Two discs stored through the library, then the not-closed mark set as a killed player leaves it.
void LeaveLibraryOpen(const std::filesystem::path& windir) {
    const std::string path = (windir / "PLAVONA").string();
    ASSERT_TRUE(LibraryStartup());
    ASSERT_EQ(LibraryOpenOrCreate(path).outcome, LibraryOpenOutcome::created);
    for (int i = 1; i <= 2; ++i) {
        DiscRecord disc;
        disc.artist = "Artist " + std::to_string(i);
        disc.songCount = 1;
        disc.songTable[0].times = {0, 2, 0, static_cast<int16_t>(3 + i), 0, 0};
        ASSERT_TRUE(LibraryAddDisc(disc, TrackTableOf(disc)).stored);
    }
    LibraryShutdown();
    std::fstream data(path + ".DAT", std::ios::binary | std::ios::in | std::ios::out);
    data.seekp(20);
    data.put(1);
}

TEST(LibraryNotClosedProperly, OneYesRepairsItAndThePlayerOpensEveryDisc) {
    VirtualDriveForTests drive("0:20.00");
    ManualTimers timers;
    LeaveLibraryOpen(drive.windowsDirectory());
    MessageBoxScript boxes;  // the first button answers: Yes
    PlayerWindow window(PlayerParts{}, {"/NC"});
    ASSERT_EQ(window.Setup(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The CD library was not closed properly. Repair it now?");
    EXPECT_EQ(boxes.shown[0].caption, "Plavona Message");
    EXPECT_EQ(boxes.shown[0].style, unsigned{MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL});
    EXPECT_TRUE(window.State().libraryOpen);
    EXPECT_FALSE(window.State().libraryFailed);
    EXPECT_EQ(window.State().libraryRecordCount, 2);
}

TEST(LibraryNotClosedProperly, NoRunsThePlayerWithTheLibraryRefused) {
    VirtualDriveForTests drive("0:20.00");
    ManualTimers timers;
    LeaveLibraryOpen(drive.windowsDirectory());
    MessageBoxScript boxes;
    boxes.answer = [](const RecordedMessageBox& box) { return box.style & MB_YESNO ? IDNO : IDOK; };
    PlayerWindow window(PlayerParts{}, {"/NC"});
    ASSERT_EQ(window.Setup(), 0);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "Unable to Open Plavona's audio CD database.  Error code 10010");
    EXPECT_FALSE(window.State().libraryOpen);
    EXPECT_TRUE(window.State().libraryFailed);
}

}  // namespace
