#pragma once
// The user's five tools, slot 1 to 5, as PLAVONA.INI keeps them in [Plavona]: ToolkName (the
// menu text) and ToolkPath (the command line). A deleted tool leaves both keys with empty values.
// Slot k is the menu item kAddToolItem + k.
#include <QString>
#include <array>
#include <optional>

struct ToolSlot {
    bool defined = false;
    QString menuText;     // at most kToolMenuTextLength characters
    QString programPath;  // at most kToolPathLength characters
};

constexpr int kToolSlotCount = 5;
constexpr int kToolMenuTextLength = 18;
constexpr int kToolPathLength = 79;

class ToolSlots {
  public:
    // Reads the five slots. A name without a path is not loaded (yet its slot is taken, since the
    // free slot is looked for in the file).
    void Load();

    const ToolSlot& Slot(int k) const { return slots_[static_cast<size_t>(k - 1)]; }
    int Count() const { return count_; }

    // The first slot whose ToolkName in the file is empty.
    std::optional<int> FreeSlot() const;
    // The first slot whose ToolkName in the file is exactly `menuText`.
    std::optional<int> SlotNamed(const QString& menuText) const;

    // Fills slot k and writes it to the file.
    void Define(int k, const QString& menuText, const QString& programPath);
    // Empties slot k and writes both keys as empty texts.
    void Clear(int k);

  private:
    std::array<ToolSlot, kToolSlotCount> slots_;
    int count_ = 0;
};

// The menu command of slot k, and the slot of a command (nothing for other commands).
int ToolCommand(int k);
std::optional<int> ToolSlotOfCommand(int command);
