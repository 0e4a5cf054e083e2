#pragma once
// Help for the user, asked for the way the player asks for it: by help file name and context
// number. "PLAVONA.HLP" is the HTML help built into the program; it opens in one help window
// that stays until HELP_QUIT or the end of the program. Tests install a HelpScript that
// records every request and shows nothing.
#include <QString>
#include <vector>

class QWidget;
class HelpViewer;

enum HelpCommand : unsigned {
    HELP_CONTEXT = 0x0001,     // data: the context number
    HELP_QUIT = 0x0002,        // the program no longer needs the help file
    HELP_INDEX = 0x0003,       // the list of topics
    HELP_HELPONHELP = 0x0004,  // how to use help
};

// True when the topic asked for is shown (or, for HELP_QUIT, the help window is gone); false
// for an unknown file, command or context, which shows the index or a note instead.
bool WinHelp(QWidget* owner, const QString& file, unsigned command, unsigned long data);

// The open help window, or nullptr.
HelpViewer* OpenHelpViewer();

struct RecordedHelpCall {
    bool hasOwner = false;
    QString file;
    unsigned command = 0;
    unsigned long data = 0;
};

class HelpScript {
  public:
    HelpScript();
    ~HelpScript();
    HelpScript(const HelpScript&) = delete;
    HelpScript& operator=(const HelpScript&) = delete;

    std::vector<RecordedHelpCall> calls;

  private:
    HelpScript* previous_;
};
