/*
 * Takes the single-instance lock; a later copy shows a task-modal warning with no parent window
 * and returns false.
 */
#include "app/first_instance.h"

#include "platform/message_box.h"
#include "platform/single_instance.h"

bool IsFirstInstance(SingleInstance& instance) {
    if (instance.TryAcquire()) {
        return true;
    }
    MessageBox(nullptr, QStringLiteral("Plavona is already running!"),
               QStringLiteral("Plavona Message"), MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    return false;
}
