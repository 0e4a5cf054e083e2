#pragma once
// Until the export to text exists, its command does nothing.
#include "tools/text_export.h"

class NoTextExport : public TextExport {
  public:
    void ExportToText() override {}
};
