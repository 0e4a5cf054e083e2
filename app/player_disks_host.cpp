/*
 * Marks the disks window for a recount and lowers the library count.
 */
#include "app/player_disks_host.h"

void PlayerDisksHost::DiscDeleted() {
    state_.recountPending = true;
    --state_.libraryRecordCount;
}
