/*
 * Keeps the tool slots in a cache mirrored by "Tool<k>Name" and "Tool<k>Path" keys in the Plavona
 * section of PLAVONA.INI, with k running from 1. Load rebuilds the cache and count_ from the file.
 * FreeSlot and SlotNamed read the file, not the cache. Define and Clear write to both.
 */
#include "tools/tool_slots.h"

#include <string>

#include "platform/core/ini_profile.h"
#include "platform/menu_commands.h"

namespace {

constexpr char kSection[] = "Plavona";
constexpr char kFile[] = "PLAVONA.INI";

std::string NameKey(int k) {
    return "Tool" + std::to_string(k) + "Name";
}

std::string PathKey(int k) {
    return "Tool" + std::to_string(k) + "Path";
}

QString Read(const std::string& key) {
    return QString::fromStdString(GetPrivateProfileString(kSection, key, "", kFile));
}

void Write(const std::string& key, const QString& value) {
    WritePrivateProfileString(kSection, key, value.toStdString(), kFile);
}

}  // namespace

void ToolSlots::Load() {
    count_ = 0;
    for (int k = 1; k <= kToolSlotCount; ++k) {
        ToolSlot& slot = slots_[static_cast<size_t>(k - 1)];
        slot = ToolSlot{};
        const QString name = Read(NameKey(k));
        if (name.isEmpty()) {
            continue;
        }
        const QString path = Read(PathKey(k));
        // A name without a path leaves the slot undefined, yet FreeSlot still sees its name and
        // does not offer it.
        if (path.isEmpty()) {
            continue;
        }
        slot.defined = true;
        slot.menuText = name.left(kToolMenuTextLength);
        slot.programPath = path.left(kToolPathLength);
        ++count_;
    }
}

std::optional<int> ToolSlots::FreeSlot() const {
    for (int k = 1; k <= kToolSlotCount; ++k) {
        if (Read(NameKey(k)).isEmpty()) {
            return k;
        }
    }
    return std::nullopt;
}

std::optional<int> ToolSlots::SlotNamed(const QString& menuText) const {
    for (int k = 1; k <= kToolSlotCount; ++k) {
        // The match is exact and case-sensitive, and with duplicate names the lowest slot wins.
        if (Read(NameKey(k)) == menuText) {
            return k;
        }
    }
    return std::nullopt;
}

void ToolSlots::Define(int k, const QString& menuText, const QString& programPath) {
    ToolSlot& slot = slots_[static_cast<size_t>(k - 1)];
    // count_ rises only when an empty slot is filled; redefining a slot keeps it unchanged.
    if (!slot.defined) {
        ++count_;
    }
    slot = {true, menuText.left(kToolMenuTextLength), programPath.left(kToolPathLength)};
    Write(NameKey(k), slot.menuText);
    Write(PathKey(k), slot.programPath);
}

void ToolSlots::Clear(int k) {
    ToolSlot& slot = slots_[static_cast<size_t>(k - 1)];
    if (slot.defined) {
        --count_;
    }
    slot = ToolSlot{};
    // Clearing writes empty values, which Load and FreeSlot then read as a free slot.
    Write(NameKey(k), QString());
    Write(PathKey(k), QString());
}

int ToolCommand(int k) {
    // Slot 1 is the command right after the Add item, slot 2 the one after that.
    return kAddToolItem + k;
}

std::optional<int> ToolSlotOfCommand(int command) {
    if (command < kFirstToolItem || command > kLastToolItem) {
        return std::nullopt;
    }
    // This is the inverse of ToolCommand for commands within the tool range.
    return command - kAddToolItem;
}
