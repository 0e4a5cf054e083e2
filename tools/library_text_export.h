#pragma once
// "E&xport to Text": the save kind of the file dialog names the file, then the open library is
// written to it as the library tool's export writes it. A file that cannot be written is reported
// in a message box; the export stops there and the program goes on.
#include <utility>

#include "tools/owner_window.h"
#include "tools/text_export.h"

class LibraryTextExport : public TextExport {
  public:
    explicit LibraryTextExport(OwnerWindow owner) : owner_(std::move(owner)) {}

    // Nothing while the library is closed, or when the dialog is cancelled.
    void ExportToText() override;

  private:
    OwnerWindow owner_;
};
