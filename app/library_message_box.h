#pragma once
// The library's messages shown as message boxes with no owner.
#include "library/library_messages.h"

class LibraryMessageBox : public LibraryMessages {
  public:
    void Show(const std::string& text, const std::string& caption, unsigned style) override;
    bool Ask(const std::string& text, const std::string& caption, unsigned style) override;
};
