#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace {

MessageBoxScript* activeScript = nullptr;

QMessageBox::StandardButton StandardButtonFor(int answer) {
    switch (answer) {
        case IDOK:
            return QMessageBox::Ok;
        case IDCANCEL:
            return QMessageBox::Cancel;
        case IDABORT:
            return QMessageBox::Abort;
        case IDRETRY:
            return QMessageBox::Retry;
        case IDIGNORE:
            return QMessageBox::Ignore;
        case IDYES:
            return QMessageBox::Yes;
        case IDNO:
            return QMessageBox::No;
        default:
            return QMessageBox::NoButton;
    }
}

QMessageBox::Icon IconFor(unsigned style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONSTOP:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// What closing the box without a button (Escape, the close box) answers: the answer that does
// least, that is Cancel or No where the box has one, else its last button.
int DismissAnswer(const std::vector<int>& buttons) {
    for (int safest : {IDCANCEL, IDNO}) {
        for (int button : buttons) {
            if (button == safest) {
                return safest;
            }
        }
    }
    return buttons.back();
}

}  // namespace

std::vector<int> MessageBoxButtons(unsigned style) {
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL:
            return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO:
            return {IDYES, IDNO};
        case MB_RETRYCANCEL:
            return {IDRETRY, IDCANCEL};
        default:  // MB_OK, and the styles this program never asks for
            return {IDOK};
    }
}

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style) {
    const std::vector<int> buttons = MessageBoxButtons(style);
    if (activeScript != nullptr) {
        RecordedMessageBox box{text, caption, style, owner != nullptr};
        activeScript->shown.push_back(box);
        return activeScript->answer ? activeScript->answer(box) : buttons.front();
    }

    QMessageBox box(IconFor(style), caption, text, QMessageBox::NoButton, owner);
    // A box without an owner still blocks the whole program, as a task-modal box does.
    box.setWindowModality(Qt::ApplicationModal);
    std::vector<std::pair<QPushButton*, int>> answers;
    for (int answer : buttons) {
        answers.emplace_back(box.addButton(StandardButtonFor(answer)), answer);
    }
    box.setDefaultButton(answers.front().first);
    const int dismiss = DismissAnswer(buttons);
    for (const auto& [button, answer] : answers) {
        if (answer == dismiss) {
            box.setEscapeButton(button);
        }
    }
    // exec() runs its own event loop: timer ticks and repaints go on while the box is open.
    box.exec();
    for (const auto& [button, answer] : answers) {
        if (box.clickedButton() == button) {
            return answer;
        }
    }
    return dismiss;
}

MessageBoxScript::MessageBoxScript() : previous_(std::exchange(activeScript, this)) {}

MessageBoxScript::~MessageBoxScript() {
    activeScript = previous_;
}
