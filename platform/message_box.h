#pragma once
// Message boxes with the Windows button sets, icons and modality flags. In the program a box is a
// QMessageBox run in its own event loop, so timers keep ticking while it is open. Tests install a
// MessageBoxScript that records every box and answers it without showing anything.
#include <QString>
#include <functional>
#include <vector>

class QWidget;

enum MessageBoxStyle : unsigned {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_ABORTRETRYIGNORE = 0x0002,
    MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004,
    MB_RETRYCANCEL = 0x0005,
    MB_ICONHAND = 0x0010,
    MB_ICONSTOP = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONASTERISK = 0x0040,
    MB_ICONINFORMATION = 0x0040,
    MB_APPLMODAL = 0x0000,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
    MB_TYPEMASK = 0x000F,
    MB_ICONMASK = 0x00F0,
};

enum MessageBoxAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7
};

struct RecordedMessageBox {
    QString text;
    QString caption;
    unsigned style = 0;     // MB_* flags as given
    bool hasOwner = false;  // an owner window was given
};

// The answers of the buttons that a box of this style shows, in the order Windows shows them.
std::vector<int> MessageBoxButtons(unsigned style);

// Shows a box and returns the button pressed (IDOK, IDYES, ...).
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style);

// While one exists, MessageBox records each box here and returns what `answer` says, showing
// nothing. The default answer is the box's first button (IDOK, IDYES, IDABORT or IDRETRY).
class MessageBoxScript {
  public:
    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    // Called for each box in turn; may run timer ticks to show that they go on inside a box.
    std::function<int(const RecordedMessageBox&)> answer;
    std::vector<RecordedMessageBox> shown;

  private:
    MessageBoxScript* previous_;  // scripts nest: the innermost one answers
};
