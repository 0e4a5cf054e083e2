#pragma once
// Where the library's messages go. The player shows each as a message box; the command-line tool
// prints it; tests record it. The library keeps no Qt, so the style is the Windows MB_* numbers.
#include <string>

constexpr unsigned kMessageOk = 0x0000;               // MB_OK
constexpr unsigned kMessageYesNo = 0x0004;            // MB_YESNO
constexpr unsigned kMessageIconQuestion = 0x0020;     // MB_ICONQUESTION
constexpr unsigned kMessageIconStop = 0x0010;         // MB_ICONSTOP
constexpr unsigned kMessageIconExclamation = 0x0030;  // MB_ICONEXCLAMATION
constexpr unsigned kMessageTaskModal = 0x2000;        // MB_TASKMODAL

// Every library message: no owner window, task-modal, an OK button.
constexpr unsigned kLibraryWarningStyle = kMessageOk | kMessageIconExclamation | kMessageTaskModal;
constexpr unsigned kLibraryStopStyle = kMessageOk | kMessageIconStop | kMessageTaskModal;
inline const std::string kLibraryMessageCaption = "Plavona Message";

class LibraryMessages {
  public:
    virtual ~LibraryMessages() = default;
    virtual void Show(const std::string& text, const std::string& caption, unsigned style) = 0;
    // A question with the buttons Yes and No; true for Yes. Where nobody is there to answer (a
    // script), the answer is No and nothing is changed.
    virtual bool Ask(const std::string& text, const std::string& caption, unsigned style) {
        (void)text;
        (void)caption;
        (void)style;
        return false;
    }
};
