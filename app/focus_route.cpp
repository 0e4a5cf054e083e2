/*
 * Builds the player's keyboard route from the live widgets and moves along it. Find places any
 * widget in the groups: on a stop when it is one or lies inside one, or just before the first stop
 * that a window holds. The movers step on from that place, wrapping at both ends, and return the
 * widget to focus without focusing it.
 */
#include "app/focus_route.h"

#include <QLineEdit>
#include <algorithm>

#include "app/bitmap_button.h"
#include "library_ui/disk_title_edit.h"
#include "library_ui/disk_title_pane.h"
#include "library_ui/disks_window.h"
#include "library_ui/song_list_window.h"
#include "library_ui/song_title_edit.h"
#include "library_ui/track_button.h"

namespace {

// Visibility is judged relative to the panel: a control counts while the panel itself is hidden,
// but not while it or a parent below the panel is hidden.
bool Usable(const QWidget* control, const QWidget* panel) {
    return control != nullptr && control->isEnabled() && control->isVisibleTo(panel);
}

void AddIfUsable(FocusGroup& group, QWidget* control, const QWidget* panel) {
    if (Usable(control, panel)) {
        group.push_back(control);
    }
}

struct Place {
    int group = -1;
    int index = 0;
    bool before = true;  // just before that control rather than on it
};

// `from` is a control of the groups, inside one (a part of it), or a window holding some (just
// before the first of them).
Place Find(const std::vector<FocusGroup>& groups, const QWidget* from) {
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        for (int i = 0; i < static_cast<int>(groups[g].size()); ++i) {
            const QWidget* stop = groups[g][i];
            if (stop == from || (from != nullptr && stop->isAncestorOf(from))) {
                return {g, i, false};
            }
        }
    }
    // Reached only when no stop matched: a window holding stops goes just before the first of
    // them, and null or unrelated widgets get group -1.
    if (from != nullptr) {
        for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
            for (int i = 0; i < static_cast<int>(groups[g].size()); ++i) {
                if (from->isAncestorOf(groups[g][i])) {
                    return {g, i, true};
                }
            }
        }
    }
    return {};
}

}  // namespace

std::vector<FocusGroup> PlayerFocusGroups(QWidget* panel) {
    std::vector<FocusGroup> groups(3);
    if (auto* pane = panel->findChild<DiskTitlePane*>(); Usable(pane, panel)) {
        AddIfUsable(groups[0], pane->ArtistEdit(), panel);
        AddIfUsable(groups[0], pane->TitleEdit(), panel);
    }
    auto* songs = panel->findChild<SongListWindow*>();
    auto* disks = panel->findChild<DisksWindow*>();
    if (Usable(songs, panel)) {
        // All title edits come before all track buttons, so Tab runs down the titles, then down
        // the buttons.
        for (int track = 1; track <= songs->Tracks(); ++track) {
            AddIfUsable(groups[1], songs->Edit(track), panel);
        }
        for (int track = 1; track <= songs->Tracks(); ++track) {
            AddIfUsable(groups[1], songs->Button(track), panel);
        }
    } else if (Usable(disks, panel)) {
        groups[1].push_back(disks);
    }
    const QList<BitmapButton*> found = panel->findChildren<BitmapButton*>();
    std::vector<BitmapButton*> buttons(found.begin(), found.end());
    std::sort(buttons.begin(), buttons.end(),
              [](const BitmapButton* a, const BitmapButton* b) { return a->x() < b->x(); });
    for (BitmapButton* button : buttons) {
        if (button->Enabled()) {
            AddIfUsable(groups[2], button, panel);
        }
    }
    // Dropping empty groups shifts the rest, so an index gives only a group's position among those
    // present.
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](const FocusGroup& group) { return group.empty(); }),
                 groups.end());
    return groups;
}

bool IsFocusStop(const std::vector<FocusGroup>& groups, const QWidget* control) {
    const Place place = Find(groups, control);
    return control != nullptr && place.group >= 0 && !place.before;
}

QWidget* NextUsableButton(const std::vector<FocusGroup>& groups, const QWidget* from) {
    QWidget* first = nullptr;
    QWidget* next = nullptr;
    for (const FocusGroup& group : groups) {
        for (QWidget* stop : group) {
            if (qobject_cast<BitmapButton*>(stop) == nullptr) {
                continue;
            }
            if (first == nullptr || stop->x() < first->x()) {
                first = stop;
            }
            if (stop->x() > from->x() && (next == nullptr || stop->x() < next->x())) {
                next = stop;
            }
        }
    }
    // Example: buttons at x 10, 40 and 70 with `from` at 40 give 70; from 70 none lies further
    // right, so the leftmost, 10, comes back.
    return next != nullptr ? next : first;
}

QWidget* NextFocusStop(const std::vector<FocusGroup>& groups, const QWidget* from, bool forward) {
    std::vector<QWidget*> stops;
    for (const FocusGroup& group : groups) {
        stops.insert(stops.end(), group.begin(), group.end());
    }
    if (stops.empty()) {
        return nullptr;
    }
    const Place place = Find(groups, from);
    const int count = static_cast<int>(stops.size());
    if (place.group < 0) {
        return forward ? stops.front() : stops.back();
    }
    // Flat index: with groups of sizes 2 and 5, place {1, 3} is stop 2 + 3 = 5.
    int at = place.index;
    for (int g = 0; g < place.group; ++g) {
        at += static_cast<int>(groups[g].size());
    }
    if (forward) {
        // Placed before a window's first stop, Tab lands on that stop itself; on a stop it moves
        // on, the last wrapping to the first.
        return stops[place.before ? at : (at + 1) % count];
    }
    // Backward ignores `before`: from a window whose first stop is stop 0 of 4, Shift+Tab gives (0
    // - 1 + 4) % 4 = 3, the last.
    return stops[(at - 1 + count) % count];
}

QWidget* NextFocusGroup(const std::vector<FocusGroup>& groups, const QWidget* from, bool forward) {
    if (groups.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(groups.size());
    const Place place = Find(groups, from);
    if (place.group < 0) {
        return forward ? groups.front().front() : groups.back().front();
    }
    // Example with 3 groups: Shift+F6 from group 0 gives (0 - 1 + 3) % 3 = 2. A window placed
    // before group g's stops counts as in g, so F6 goes to g + 1.
    const int next = (place.group + (forward ? 1 : -1) + count) % count;
    return groups[next].front();
}
