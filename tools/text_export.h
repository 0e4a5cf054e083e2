#pragma once
// What the player asks of the export to text ("E&xport to Text", 947): the save dialog, then the
// library written as text.
class TextExport {
  public:
    virtual ~TextExport() = default;

    virtual void ExportToText() = 0;
};
