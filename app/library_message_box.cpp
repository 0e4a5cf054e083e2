/*
 * Shows the library's messages in message boxes with no owner window, converting text and caption
 * from Windows-1252 to UTF-8; Ask is true only for a Yes answer.
 */
#include "app/library_message_box.h"

#include <QString>

#include "library/windows1252.h"
#include "platform/message_box.h"

void LibraryMessageBox::Show(const std::string& text, const std::string& caption, unsigned style) {
    MessageBox(nullptr, QString::fromStdString(Windows1252ToUtf8(text)),
               QString::fromStdString(Windows1252ToUtf8(caption)), style);
}

bool LibraryMessageBox::Ask(const std::string& text, const std::string& caption, unsigned style) {
    return MessageBox(nullptr, QString::fromStdString(Windows1252ToUtf8(text)),
                      QString::fromStdString(Windows1252ToUtf8(caption)), style) == IDYES;
}
