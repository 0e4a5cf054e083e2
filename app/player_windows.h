#pragma once
// The windows around the player, each through the interface its own folder declares. The player
// window owns them for its whole life; a test hands in doubles for the ones it watches.
#include <memory>

#include "library_ui/disk_list.h"
#include "library_ui/song_list.h"
#include "library_ui/title_pane.h"
#include "playback/fast_forward.h"
#include "playback/program_entries.h"
#include "playback/program_review.h"
#include "tools/text_export.h"
#include "tools/tools_menu.h"
#include "visuals/displays.h"

struct PlayerWindows {
    std::unique_ptr<TitlePane> titlePane;
    std::unique_ptr<SongList> songList;
    std::unique_ptr<DiskList> disks;
    std::unique_ptr<FastForward> fastForward;
    // Left empty, the player walks its own TrackProgram; a test may put a scripted one here.
    std::unique_ptr<ProgramEntries> program;
    std::unique_ptr<ProgramReview> review;
    std::unique_ptr<ToolsMenu> tools;
    std::unique_ptr<TextExport> textExport;
    std::unique_ptr<Displays> displays;
};

class SongListHost;

// Gives every window left empty the program's own; the title pane and the song list are placed in
// `host`'s client area and report to it.
PlayerWindows WithProgramWindows(PlayerWindows windows, SongListHost& host);
